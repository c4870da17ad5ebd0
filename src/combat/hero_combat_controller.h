// Makes every hero fight on its own, whoever owns it: it picks a target (its own, its party
// leader's, or the hero that hit it), walks to an attack point near it, turns to it and starts
// basic attacks at the pace of its attack speed; the animation driver calls PerformAttack at the
// attack's hit frame, which resolves and deals the hit. It also carries the party rules (members
// take their leader's target, a leader answers attacks on its members), the PvP rules (which
// heroes may be chosen) and the hostile highlight of other players' heroes.
//
// The hero root calls UpdateCombat each frame while the hero is alive, not stunned, not casting
// and in its locomotion state, whether or not this component is switched on; switching it off
// (the combat gate of other players' heroes) only defers its set-up step.
#pragma once

#include <optional>

#include "combat/field_units.h"
#include "engine/class_event.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector3.h"
#include "rules/combat_result.h"
#include "rules/hero_skill_data.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class BaseHeroMotion;
class HeroFormationController;
class HeroSkillController;
class ICombatFieldManager;

class HeroCombatController : public engine::Component {
    struct BasicAttackTag;
    using BasicAttackEvent =
        engine::ClassEvent<BasicAttackTag, const HeroProcessor&, const engine::GameObject&, const CombatResult&>;

public:
    // After each basic attack a hero dealt (hit or miss), with the attacker, the target and the
    // result; the target has taken it.
    static engine::Listenable<const HeroProcessor&, const engine::GameObject&, const CombatResult&>& OnBasicAttack() {
        return BasicAttackEvent::Get();
    }

    static constexpr float minAttackGap = 0.3f;       // least time between two attack or cast starts
    static constexpr float remoteStartDelay = 0.2f;   // before the first fight of every other hero
    static constexpr float localStartDelay = 1.0f;    // before the local player's first fight
    static constexpr float hostileHoldTime = 1.0f;    // the hostile highlight outlives a hero target
    static constexpr float reviveRetargetDelay = 0.5f;
    static constexpr float partyLocalChoiceDelay = 0.5f;  // the local player in a party waits longer
    static constexpr float pvpSearchRadius = 10.0f;

    HeroCombatController() = default;

    // Authored.
    float baseAttackCooldown = 1.0f;
    float chaseThresholdMultiplier = 0.7f;   // a chase goes on until within range x this
    float attackThresholdMultiplier = 1.2f;  // a chase starts beyond range x this

    // The combat step.
    virtual void UpdateCombat();
    // The hit frame of a basic attack: resolves and deals one attack on `target`.
    virtual void PerformAttack(engine::GameObject* target);
    // A member of this leader's party was hit by `attacker`, a hero.
    virtual void OnPartyMemberAttacked(engine::GameObject* attacker);
    virtual void OnPvPModeChanged(bool isPvPMode);
    virtual void OnDeath();
    virtual void OnRevive();
    // Takes the field's live lists, each only while still unset (the same list objects for the
    // field's life, so later joins and leaves show in them).
    void UpdateTargetLists();
    // Looks the hero's combat behaviour up in the catalogue (none without a record or entry).
    void InitializeCombatBehavior();
    // A skill cast started: no basic attack within the gap after it.
    void NoteCastStarted();
    // When the last basic attack or cast started (game time).
    [[nodiscard]] float LastAttackTime() const { return lastAttackTime; }

    [[nodiscard]] engine::GameObject* CurrentTarget() const { return currentTarget.Get(); }
    [[nodiscard]] bool IsTargetingHero() const { return isTargetingHero; }
    [[nodiscard]] bool IsChasing() const { return isChasing; }
    [[nodiscard]] float AttackCooldownRemaining() const { return attackCooldownRemaining; }
    [[nodiscard]] float CombatStartTime() const { return combatStartTime; }
    [[nodiscard]] int AttackMotionCount() const;
    [[nodiscard]] int SkillMotionCount() const;
    // The attack range: the behaviour's, else the default.
    [[nodiscard]] float AttackRange() const;
    // The field's lists once taken; null before, and once the field that holds them is gone.
    [[nodiscard]] FieldUnitList<HeroProcessor>* GetHeroListReference() const;
    [[nodiscard]] FieldUnitList<MonsterProcessor>* GetMonsterListReference() const;

    // Whether `target` is set, active and a living hero or monster (default: the current target).
    [[nodiscard]] bool IsTargetAlive(const engine::GameObject* target) const;
    [[nodiscard]] bool IsTargetAlive() const { return IsTargetAlive(currentTarget.Get()); }

protected:
    void Awake() override;
    void Start() override;

    // The steps of UpdateCombat, in order.
    void UpdateHostileHighlight();
    void SelectTargetAsLeader();
    void FollowLeaderTarget();
    [[nodiscard]] engine::GameObject* FindNearestTarget();
    // Walks toward the target when it is too far; true while walking.
    bool ChaseTarget();
    void TryAttack();

    void SetTarget(engine::GameObject* target);
    [[nodiscard]] bool IsLeaderOrSolo() const;
    [[nodiscard]] HeroProcessor* GetPartyLeader() const;
    [[nodiscard]] bool IsPvPTargeting() const;
    [[nodiscard]] bool IsAttackReadyState() const;
    [[nodiscard]] float DistanceTo(const engine::Vector3& point) const;
    void SetMoveSpeed(float speed);

    engine::Ref<HeroProcessor> hero;
    engine::Ref<engine::Animator> animator;
    engine::Ref<BaseHeroMotion> motion;
    engine::Ref<HeroSkillController> skillController;
    engine::Ref<HeroFormationController> formation;
    float attackCooldownRemaining = 0.0f;
    float lastAttackTime = 0.0f;
    engine::Ref<engine::GameObject> currentTarget;
    bool isTargetingHero = false;
    bool isChasing = false;
    float combatStartTime = 0.0f;
    // The field's own lists, valid while the field manager that holds them exists.
    engine::Ref<ICombatFieldManager> listOwner;
    FieldUnitList<MonsterProcessor>* monsterList = nullptr;
    FieldUnitList<HeroProcessor>* heroList = nullptr;
    std::optional<HeroCombatBehavior> combatBehavior;
    float lastHeroTargetTime = 0.0f;
};

}  // namespace game
