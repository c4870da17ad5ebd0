// A friendly skill that heals the caster and its allies inside a radius in timed ticks, choosing
// them afresh on every tick. A pooled effect object placed by the skill dispatch; it goes back to
// the pool on its own timer.
#pragma once

#include <memory>
#include <vector>

#include "combat/field_units.h"
#include "combat/poolable_object.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector3.h"
#include "rules/skill_types.h"

namespace game {

class HeroProcessor;
class ICombatFieldManager;
class SkillInstance;

class AreaHealSkillEffect : public engine::Component, public PoolableObject {
public:
    AreaHealSkillEffect() = default;

    // Authored.
    float initialDelay = 0.5f;  // seconds before the first tick
    float healInterval = 1.0f;
    int totalHeals = 5;
    float healRadius = 5.0f;
    bool includePartyOnly = true;  // false: other heroes too, unless they fight the caster
    int maxTargets = 0;            // 0 or less: no cap
    float additionalDuration = 1.0f;
    bool healHP = true;
    bool healMP = false;

    void Initialize(HeroProcessor& caster, const engine::Vector3& point, const SkillInstance& skill);
    // additionalDuration + initialDelay + healInterval × totalHeals.
    [[nodiscard]] float DespawnAfter() const;

    // The amounts one target of `maxHP` and `maxMP` gets from a skill value `v`: HP by the value
    // type (a share of the maximum, or v × the caster's magical attack), MP only for a share
    // (half the HP share). Rounded half to even; 0 for what is not healed.
    struct Amounts {
        int hp = 0;
        int mp = 0;
    };
    [[nodiscard]] Amounts AmountsFor(SkillValueType valueType, float v, int maxHP, int maxMP, int casterMagicalAttack) const;

    // The targets of the latest tick, in heal order.
    [[nodiscard]] const std::vector<engine::Ref<HeroProcessor>>& ChosenTargets() const { return chosen; }
    [[nodiscard]] HeroProcessor* Caster() const;

    void OnCreateInPool() override {}
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

protected:
    void OnDisable() override;

    // One tick's targets: the caster first, then the qualifying heroes in the radius, nearest
    // first, capped.
    void ChooseTargets();
    void HealTarget(HeroProcessor& target);
    // Whether `hero` is the caster's recent attacker (tests give it per hero).
    [[nodiscard]] virtual bool IsCastersRecentAttacker(const HeroProcessor& hero, const HeroProcessor* self) const;
    // Whether the caster is `hero`'s recent attacker.
    [[nodiscard]] virtual bool IsRecentAttackerOf(const HeroProcessor& hero, const HeroProcessor* self) const;

private:
    engine::Routine HealRoutine();
    void Despawn();
    [[nodiscard]] bool InPvP(const HeroProcessor& hero) const;
    [[nodiscard]] bool Qualifies(HeroProcessor& hero, HeroProcessor* self) const;
    void Clear();

    engine::Ref<HeroProcessor> caster;
    std::shared_ptr<const SkillData> skillData;
    int skillLevel = 1;
    engine::Ref<ICombatFieldManager> listOwner;
    FieldUnitList<HeroProcessor>* heroList = nullptr;
    std::vector<engine::Ref<HeroProcessor>> chosen;
};

}  // namespace game
