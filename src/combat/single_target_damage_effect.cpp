// The hits of a single-target damage skill.
#include "combat/single_target_damage_effect.h"

#include "combat/auto_object_pool_manager.h"
#include "combat/damageable.h"
#include "combat/effect_particle_settings.h"
#include "combat/hero_processor.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "rules/number_rules.h"
#include "rules/skill_instance.h"

namespace game {

int SingleTargetDamageEffect::HitCountFor(const SkillData& skill, int level) {
    const float value = skill.GetLevelEffectValue(SkillLevelEffectType::MultiHitCount, level);
    return value > 0.0f ? R(value) : 1;
}

// Counted from Initialize, with hitDelay left out: at the default delays 3 hits give 2.0 + 0.1 x 2
// = 2.2 s, while the last hit falls at 0.3 + 0.1 x 2 = 0.5 s.
float SingleTargetDamageEffect::DespawnAfter() const {
    return despawnDelay + multiHitDelay * static_cast<float>(hitCount - 1);
}

// Cast, target and hit count must be set before ScheduleNextHit, which strikes inside this call
// when hitDelay is 0 or less, and before DespawnAfter, which reads hitCount. The despawn timer
// runs apart from the hits, so a sequence that ends early still gives the object back.
void SingleTargetDamageEffect::Initialize(HeroProcessor& hero, IDamageable& struck, const SkillInstance& skill) {
    SetCast(hero, skill);
    target = &struck;
    hitCount = skillData != nullptr ? HitCountFor(*skillData, skillLevel) : 1;
    hitsDone = 0;
    EffectParticleSettings::ControlParticlesBySettings(&gameObject());
    ScheduleNextHit();
    Invoke([this] { DespawnNow(); }, DespawnAfter());
}

void SingleTargetDamageEffect::ScheduleNextHit() {
    if (hitsDone >= hitCount) return;
    if (hitsDone == 0 && hitDelay <= 0.0f) {
        ApplyDamage();
        return;
    }
    Invoke([this] { ApplyDamage(); }, hitsDone == 0 ? hitDelay : multiHitDelay);
}

void SingleTargetDamageEffect::ApplyDamage() {
    IDamageable* struck = target.Get();
    if (struck == nullptr || struck->IsDead()) return;
    // The caster's object is the attacker of every hit: once it is gone the sequence ends.
    if (caster.Get() == nullptr) return;
    // Must rise before ScheduleNextHit runs again, which then waits multiHitDelay instead of
    // hitDelay and stops at hitCount.
    ++hitsDone;
    const Strike strike = StrikeTarget(*struck, damageType);
    if (!strike.isHit) return;
    if (applyStun && !struck->IsDead() && !StunTarget(*struck)) return;
    if (hitsDone < hitCount) ScheduleNextHit();
}

void SingleTargetDamageEffect::DespawnNow() { AutoObjectPoolManager::Instance().Despawn(&gameObject()); }

// Cancels the pending hit and the despawn timer together, so neither fires in the object's next
// life. Initialize has to follow the spawn, since this would wipe its cast.
void SingleTargetDamageEffect::Reset() {
    CancelInvokes();
    ClearCast();
    target.Reset();
    hitCount = 1;
    hitsDone = 0;
}

void SingleTargetDamageEffect::OnSpawnFromPool() { Reset(); }

void SingleTargetDamageEffect::OnReturnToPool() {
    Reset();
    transform().SetLocalScale(engine::Vector3::one());
    transform().SetRotation(engine::Quaternion::identity());
}

void SingleTargetDamageEffect::OnDisable() { CancelInvokes(); }

}  // namespace game
