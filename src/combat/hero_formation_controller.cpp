// Push apart and attack-point choice among the heroes near this one.
#include "combat/hero_formation_controller.h"

#include <cmath>
#include <limits>

#include "combat/field_services.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "rules/unit_stats.h"

namespace game {

using engine::Vector3;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kMinPushLength = 0.1f;    // a shorter push moves nothing
constexpr float kSameSpotDistance = 0.1f;  // heroes this close do not push each other
constexpr float kCrowdMargin = 2.0f;       // heroes this far beyond the circle still crowd it
constexpr float kDefaultMoveSpeed = 3.0f;  // without unit stats

// cos and sin of the float argument, worked in double and rounded once.
float Cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
float Sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }

}  // namespace

void HeroFormationController::Awake() {
    hero = GetComponent<HeroProcessor>();
    combatController = GetComponent<HeroCombatController>();
}

// The steps feed one another: the neighbour list, then the push worked out from it, then the move.
// The next refresh time starts at 0, so the first update builds the list at once. While formation
// is switched off the list is not rebuilt, yet GetOptimalAttackPosition still reads it as it was
// left.
void HeroFormationController::Update() {
    if (!enableFormation || hero.Get() == nullptr) return;
    const float now = engine::Time::time();
    if (now >= nextNeighbourRefreshTime) {
        RefreshNearbyHeroes();
        nextNeighbourRefreshTime = now + neighbourRefreshInterval;
    }
    ComputeSeparationForce();
    ApplySeparation();
}

void HeroFormationController::RefreshNearbyHeroes() {
    ++neighbourRefreshes;
    // Cleared before the field is asked for, so a hero without a field has no neighbours and is
    // not pushed by stale ones.
    nearbyHeroes.clear();
    ICombatFieldManager* field = ICombatFieldManager::Instance();
    if (field == nullptr) return;
    HeroProcessor* self = hero.Get();
    const Vector3 position = transform().position();
    const auto consider = [&](HeroProcessor* candidate) {
        if (candidate == nullptr || candidate == self) return;
        if (Vector3::Distance(position, candidate->transform().position()) <= checkRadius) {
            nearbyHeroes.emplace_back(candidate);
        }
    };
    consider(field->GetPlayerHero());
    field->VisitOtherPlayerHeroes([this, &consider](engine::GameObject& object) {
        if (&object != &gameObject()) consider(object.GetComponent<HeroProcessor>());
    });
}

const std::vector<Vector3>& HeroFormationController::NeighbourPositions() {
    // The list may be up to one refresh interval old, but positions are read live here and heroes
    // gone since are skipped. The result is the shared scratch buffer, so it holds only until the
    // next call.
    scratch.clear();
    for (const engine::Ref<HeroProcessor>& entry : nearbyHeroes) {
        if (const HeroProcessor* other = entry.Get()) scratch.push_back(other->transform().position());
    }
    return scratch;
}

void HeroFormationController::ComputeSeparationForce() {
    // Reset first, so the push of an earlier frame does not go on once the neighbours have left.
    separationForce = Vector3::zero();
    if (nearbyHeroes.empty()) return;
    separationForce =
        SeparationFrom(transform().position(), NeighbourPositions(), minDistanceBetweenHeroes, avoidanceForce);
}

void HeroFormationController::ApplySeparation() {
    if (separationForce == Vector3::zero()) return;
    HeroProcessor* self = hero.Get();
    const UnitStats* stats = self != nullptr ? self->GetUnitStats() : nullptr;
    const float speed = stats != nullptr ? stats->MoveSpeed : kDefaultMoveSpeed;
    transform().SetPosition(Separated(transform().position(), separationForce, speed, engine::Time::deltaTime()));
}

Vector3 HeroFormationController::GetOptimalAttackPosition(const Vector3& targetPosition, float attackRange) {
    return ChooseAttackPoint(transform().position(), targetPosition, attackRange, NeighbourPositions()).position;
}

// With range 2, the target at the origin, this hero at x = 5 and one neighbour at x = 2, the
// direction at 0 degrees scores 0 - 0.1 * 3 = -0.3 and the one at 180 degrees scores 4 - 0.1 * 7 =
// 3.3. The latter wins, and the hero walks to x = -1.8, opposite its neighbour.
HeroFormationController::AttackPoint HeroFormationController::ChooseAttackPoint(const Vector3& self,
                                                                                const Vector3& targetPosition,
                                                                                float attackRange,
                                                                                const std::vector<Vector3>& neighbours) {
    const float crowdRadius = attackRange + kCrowdMargin;
    float bestAngle = 0.0f;
    float bestScore = 0.0f;
    for (int step = 0; step < 12; ++step) {
        const float angle = static_cast<float>(step * 30);
        const float radians = angle * kDegreesToRadians;
        const Vector3 candidate(targetPosition.x + attackRange * Cos(radians), targetPosition.y,
                                targetPosition.z + attackRange * Sin(radians));
        // Stays at this huge value when nobody crowds the target. The walk term is then lost in
        // float rounding, all twelve directions tie, and the strict comparison below keeps the
        // first, 0 degrees.
        float nearest = std::numeric_limits<float>::max();
        for (const Vector3& p : neighbours) {
            if (Vector3::Distance(p, targetPosition) > crowdRadius) continue;  // not crowding this target
            const float d = Vector3::Distance(candidate, p);
            if (d < nearest) nearest = d;
        }
        const float score = nearest - 0.1f * Vector3::Distance(self, candidate);
        if (score > bestScore) {
            bestScore = score;
            bestAngle = angle;
        }
    }
    const float radians = bestAngle * kDegreesToRadians;
    // Standing a tenth inside the range leaves slack, so a small push or a small step of the
    // target does not at once put it out of reach.
    const float reach = 0.9f * attackRange;
    return {Vector3(targetPosition.x + reach * Cos(radians), targetPosition.y, targetPosition.z + reach * Sin(radians)),
            bestAngle};
}

// Closeness decides the direction, not the strength. With minDistance 0.5, a neighbour 0.25 away
// on +x weighs 1 - 0.25 / 0.5 = 0.5 and gives (-0.5, 0, 0), which is then brought to length force.
Vector3 HeroFormationController::SeparationFrom(const Vector3& self, const std::vector<Vector3>& neighbours,
                                                float minDistance, float force) {
    Vector3 push = Vector3::zero();
    for (const Vector3& other : neighbours) {
        const float d = Vector3::Distance(self, other);
        // The lower bound also keeps the division below away from zero.
        if (!(d > kSameSpotDistance && d < minDistance)) continue;
        const Vector3 dir = (other - self) / d;
        const float weight = 1.0f - d / minDistance;
        push.x -= weight * dir.x;
        push.z -= weight * dir.z;
    }
    // A zero push has no direction to normalise; it also arises when neighbours on opposite sides
    // cancel out.
    if (push == Vector3::zero()) return push;
    return push.normalized() * force;
}

Vector3 HeroFormationController::Separated(const Vector3& position, const Vector3& push, float moveSpeed, float dt) {
    // The push built by SeparationFrom has the length avoidanceForce, so a setting below this
    // bound stops the shift altogether. With length 1, speed 3 and dt 0.02 the hero moves 1 * 3 *
    // 0.02 * 0.5 = 0.03.
    if (push.magnitude() < kMinPushLength) return position;
    return position + push * moveSpeed * dt * 0.5f;
}

}  // namespace game
