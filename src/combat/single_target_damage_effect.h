// A damage skill that strikes one enemy one or more times: the first hit after `hitDelay`, each
// further one `multiHitDelay` later, as many as the skill's MultiHitCount at its level (1 when it
// has none). A miss, the target's death, a stun error or the loss of the caster's object ends
// the sequence. A pooled effect object; it goes back to the pool on its own timer.
#pragma once

#include "combat/skill_damage_effect.h"
#include "engine/ref.h"

namespace game {

class SingleTargetDamageEffect : public SkillDamageEffect {
public:
    SingleTargetDamageEffect() = default;

    // Authored.
    float hitDelay = 0.3f;       // seconds before the first hit
    float multiHitDelay = 0.1f;  // seconds between further hits
    float despawnDelay = 2.0f;
    game::DamageType damageType = game::DamageType::Normal;
    bool applyStun = false;

    void Initialize(HeroProcessor& hero, IDamageable& target, const SkillInstance& skill);
    // One hit, then the next one scheduled while the sequence goes on.
    void ApplyDamage();
    // Gives the object back to the pool.
    void DespawnNow();

    // R(MultiHitCount at the level) when that is above 0, else 1.
    [[nodiscard]] static int HitCountFor(const SkillData& skill, int level);
    // despawnDelay + multiHitDelay × (hitCount − 1).
    [[nodiscard]] float DespawnAfter() const;
    [[nodiscard]] IDamageable* Target() const { return target.Get(); }
    [[nodiscard]] int HitCount() const { return hitCount; }
    [[nodiscard]] int HitsDone() const { return hitsDone; }

    void OnCreateInPool() override {}
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

protected:
    void OnDisable() override;

private:
    void ScheduleNextHit();
    void Reset();

    engine::Ref<IDamageable> target;
    int hitCount = 1;
    int hitsDone = 0;
};

}  // namespace game
