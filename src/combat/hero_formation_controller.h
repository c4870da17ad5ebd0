// Keeps a hero apart from the heroes near it and chooses where it stands to attack, so that
// several heroes on one enemy spread around it instead of stacking on one side. The neighbour
// list is rebuilt five times a second; the per-frame push and the attack point work on it only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector3.h"

namespace game {

class HeroCombatController;
class HeroProcessor;

class HeroFormationController : public engine::Component {
public:
    HeroFormationController() = default;

    static constexpr float neighbourRefreshInterval = 0.2f;

    // Settings of the hero's template.
    float minDistanceBetweenHeroes = 0.5f;  // closer heroes push each other apart
    float avoidanceForce = 1.0f;            // length of the push vector
    float checkRadius = 2.0f;               // heroes within this distance are neighbours
    bool enableFormation = true;            // switches the per-frame work
    bool showDebugGizmos = false;           // editor drawing only; nothing to draw here

    // The point to walk to for a target at `targetPosition`, attacked from `attackRange` away.
    [[nodiscard]] virtual engine::Vector3 GetOptimalAttackPosition(const engine::Vector3& targetPosition,
                                                                   float attackRange);
    void SetFormationEnabled(bool enabled) { enableFormation = enabled; }

    [[nodiscard]] const engine::Vector3& SeparationForce() const { return separationForce; }
    [[nodiscard]] const std::vector<engine::Ref<HeroProcessor>>& NearbyHeroes() const { return nearbyHeroes; }
    // How often the neighbour list was rebuilt.
    [[nodiscard]] int NeighbourRefreshes() const { return neighbourRefreshes; }

    // The rules on plain positions.
    struct AttackPoint {
        engine::Vector3 position;
        float bestAngle = 0.0f;  // degrees
    };
    // The point at 90 % of `attackRange` around the target, in the direction of the twelve (every
    // 30 degrees from +x) whose point on the circle lies farthest from the neighbours crowding the
    // target (within attackRange + 2 of it), less a tenth of the walk from `self`; 0 degrees
    // unless some direction scores above 0.
    [[nodiscard]] static AttackPoint ChooseAttackPoint(const engine::Vector3& self, const engine::Vector3& targetPosition,
                                                       float attackRange, const std::vector<engine::Vector3>& neighbours);
    // The horizontal push of `self` away from the neighbours closer than `minDistance` (and
    // farther than 0.1), of length `force`; zero when none pushes.
    [[nodiscard]] static engine::Vector3 SeparationFrom(const engine::Vector3& self,
                                                        const std::vector<engine::Vector3>& neighbours,
                                                        float minDistance, float force);
    // Where `position` goes over one frame of `dt` under `push` at `moveSpeed`: half the speed
    // along the push, nothing for a push shorter than 0.1.
    [[nodiscard]] static engine::Vector3 Separated(const engine::Vector3& position, const engine::Vector3& push,
                                                   float moveSpeed, float dt);

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshNearbyHeroes();
    void ComputeSeparationForce();
    void ApplySeparation();
    // Positions of the neighbours still set, into `scratch`.
    const std::vector<engine::Vector3>& NeighbourPositions();

    engine::Ref<HeroProcessor> hero;
    engine::Ref<HeroCombatController> combatController;
    engine::Vector3 separationForce;
    std::vector<engine::Ref<HeroProcessor>> nearbyHeroes;
    float nextNeighbourRefreshTime = 0.0f;
    int neighbourRefreshes = 0;
    std::vector<engine::Vector3> scratch;
};

}  // namespace game
