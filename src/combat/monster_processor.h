// A monster on the field: a pooled object made from one of the field's monster templates. Each
// frame it regenerates, picks the nearest live hero in its search radius, chases it and, in
// range, starts its attack, which lands at the attack animation's hit frame (Attack1TimingOn).
// It takes damage from heroes and skills, counts how much came from the local player's team, and
// on death pays experience (through the user-data hub) and drops (through the field's drop
// system) at a rate set by who killed it and by that share; 3 s after death it goes back to the
// pool. Its stats are made once per spawn: buffs and debuffs do not touch it, a stun pauses it and
// damage over time hurts it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "combat/damageable.h"
#include "combat/monster_attack_type.h"
#include "combat/poolable_object.h"
#include "combat/status_effect_type.h"
#include "engine/animation/animator.h"
#include "engine/class_event.h"
#include "engine/component.h"
#include "engine/quaternion.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector3.h"
#include "rules/combat_result.h"
#include "rules/unit_stats.h"

namespace game {

class HeroProcessor;
class StatusEffectController;

class MonsterProcessor : public engine::Component,
                         public IDamageable,
                         public PoolableObject,
                         public engine::AnimationEventReceiver {
    struct DiedTag;
    struct AttackTag;
    using DiedEvent = engine::ClassEvent<DiedTag, const MonsterProcessor&, engine::GameObject*>;
    using AttackEvent = engine::ClassEvent<AttackTag, const MonsterProcessor&, const HeroProcessor&, const CombatResult&>;

public:
    // A monster died, with its killer (none for a death without one); its reward, when it had a
    // killer, is LastKillReward.
    static engine::Listenable<const MonsterProcessor&, engine::GameObject*>& OnMonsterDied() { return DiedEvent::Get(); }
    // After each attack a monster landed or missed, with the hero it aimed at and the result.
    static engine::Listenable<const MonsterProcessor&, const HeroProcessor&, const CombatResult&>& OnMonsterAttack() {
        return AttackEvent::Get();
    }

    static constexpr float regenInterval = 2.0f;
    static constexpr float despawnDelay = 3.0f;

    MonsterProcessor() = default;

    // Authored.
    int monsterLevel = 1;
    ElementType monsterElement = ElementType::None;
    MonsterAttackType attackType = MonsterAttackType::Physical;
    std::array<int, 5> resistanceModifiers{};  // added to the resistances by ElementType at spawn
    float baseMoveSpeed = 4.0f;
    float damageNumberYOffset = 0.0f;
    float attackRange = 1.5f;   // attacks at or within it
    float searchRadius = 15.0f; // 0 or less: the whole field
    float baseAttackCooldown = 1.0f;

    // The numbers of this life (made at each spawn).
    game::UnitStats unitStats;
    int currentHP = 0;
    float regenTimer = 0.0f;  // gathered toward the next regeneration step

    // The kill reward for one death, as GrantKillRewards works it out.
    struct KillReward {
        float share = 0.0f;       // local-team damage / total damage
        bool rewarded = false;    // false: nothing is paid at all
        float rate = 0.0f;
        std::int64_t exp = 0;     // before the rate
        std::int64_t paidExperience = 0;  // trunc(rate x exp) in single precision
    };
    // The reward of a kill by `killerIsLocalTeam` after these damage totals, for a player of
    // `playerLevel`.
    [[nodiscard]] static KillReward WorkOutKillReward(float localTeamDamage, float totalDamage, bool killerIsLocalTeam,
                                                      int monsterLevel, int playerLevel);

    // --- State. ---
    [[nodiscard]] bool IsDead() const override { return isDead; }
    [[nodiscard]] int Level() const { return monsterLevel; }
    [[nodiscard]] ElementType Element() const { return monsterElement; }
    [[nodiscard]] MonsterAttackType AttackType() const { return attackType; }
    [[nodiscard]] bool IsStunned() const;
    [[nodiscard]] const game::UnitStats& GetUnitStats() const { return unitStats; }
    [[nodiscard]] int CurrentHP() const { return currentHP; }
    [[nodiscard]] float GetHealthPercentage() const;
    [[nodiscard]] float CurrentHPRatio() const override { return GetHealthPercentage(); }
    [[nodiscard]] float GetDamageNumberYOffset() const { return damageNumberYOffset; }
    [[nodiscard]] HeroProcessor* Target() const { return target.Get(); }
    [[nodiscard]] float LocalTeamDamage() const { return localTeamDamage; }
    [[nodiscard]] float TotalDamage() const { return totalDamage; }
    [[nodiscard]] float AttackCooldownTimer() const { return attackCooldownTimer; }
    // The reward of the last death with a killer (none before one).
    [[nodiscard]] const std::optional<KillReward>& LastKillReward() const { return lastKillReward; }
    [[nodiscard]] engine::Transform& Placement() const override;
    [[nodiscard]] engine::GameObject& SceneObject() const override;

    // --- Damage. ---
    // A resolved basic attack of a hero.
    void TakeDamage(const CombatResult& result, engine::GameObject* attacker);
    // Damage worked out by the caller: skills and damage over time.
    void TakeDamage(int damage, engine::GameObject* attacker, game::DamageType damageType, bool isCritical,
                    bool isDoT) override;
    void ApplyDamage(int damage, engine::GameObject* attacker, bool isCritical, game::DamageType damageType, bool isDoT);
    void ApplyStatusEffect(StatusEffectType effectType, float duration, engine::GameObject* source);

    // The attack animation's hit frame.
    void Attack1TimingOn();
    bool OnAnimationEvent(const engine::AnimationEvent& event) override;

    // --- The pool. ---
    void OnCreateInPool() override {}
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

    // One regeneration step of `deltaTime` (the frame's own step).
    void RegenerateHP(float deltaTime);
    // The nearest live hero of the field within the search radius, or null.
    [[nodiscard]] HeroProcessor* FindNearestHero() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Die(engine::GameObject* killer);
    void GrantKillRewards(engine::GameObject* killer);
    void SetMoveSpeed(float speed);
    engine::Routine MonsterDespawnDelayRoutine(float delay);

    engine::Ref<engine::Animator> animator;
    engine::Ref<StatusEffectController> statusController;
    bool isDead = false;
    float attackCooldownTimer = 0.0f;
    engine::Ref<HeroProcessor> target;
    engine::Vector3 initialScale = engine::Vector3::one();
    engine::Quaternion initialRotation = engine::Quaternion::identity();
    float localTeamDamage = 0.0f;
    float totalDamage = 0.0f;
    bool behaviourOn = false;  // from a spawn to the return to the pool
    std::optional<KillReward> lastKillReward;
};

}  // namespace game
