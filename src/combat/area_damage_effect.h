// A damage skill that strikes the enemies inside a radius in timed waves: the targets are chosen
// at the first wave (nearest first, capped) and struck again on every later wave while they
// live, each hit able to add a stun, damage over time and a defence reduction. A pooled effect
// object: the dispatch (or a critical proc) places it and calls Initialize; it goes back to the
// pool on its own timer.
#pragma once

#include <vector>

#include "combat/field_units.h"
#include "combat/skill_damage_effect.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector3.h"

namespace game {

class ICombatFieldManager;

class AreaDamageEffect : public SkillDamageEffect {
public:
    AreaDamageEffect() = default;

    // Authored.
    float initialDelay = 0.5f;  // seconds before the first wave
    float hitInterval = 0.3f;   // seconds between waves
    int totalHits = 5;          // waves
    float damageRadius = 5.0f;
    bool affectMultipleTargets = true;  // false: the nearest enemy only
    int maxTargets = 10;                // 0 or less: no cap
    float additionalDuration = 1.0f;    // life after the wave time
    bool applyStun = false;
    game::DamageType damageType = game::DamageType::Normal;  // of every hit and of the damage over time
    bool applyDoT = false;
    int dotEffectIndex = -1;  // negative: the skill's hit effect
    bool applyDefenseReduction = false;
    int debuffEffectIndex = -1;   // negative: the skill's hit effect
    float effectInterval = 1.0f;  // replay interval of the debuff's visual

    // Starts the cast at `point`: particles by the display setting, the waves and the return.
    void Initialize(HeroProcessor& hero, const engine::Vector3& point, const SkillInstance& skill);
    // additionalDuration + initialDelay + hitInterval × totalHits.
    [[nodiscard]] float DespawnAfter() const;

    // The cast's targets once chosen (empty before the first wave).
    [[nodiscard]] const std::vector<engine::Ref<IDamageable>>& SelectedTargets() const { return selectedTargets; }
    [[nodiscard]] bool HasSelected() const { return hasSelected; }

    void OnCreateInPool() override {}
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

protected:
    void OnDisable() override;

    // One wave's targets: chosen at the first, afterwards the chosen ones still alive.
    void SelectTargets();
    // The strike on one target and, after a hit on a target still alive, stun, damage over time
    // and defence reduction in that order.
    void AreaHit(IDamageable& target);
    // Whether `hero` is the one that last hit the caster (tests give it per hero).
    [[nodiscard]] virtual bool IsCastersRecentAttacker(const HeroProcessor& hero, const HeroProcessor& self) const;

private:
    engine::Routine WaveRoutine();
    void TakeFieldLists();
    void Despawn();
    // Whether another hero is an enemy of the caster for this skill.
    [[nodiscard]] bool IsEnemyHero(HeroProcessor& hero, HeroProcessor& self) const;

    engine::Ref<ICombatFieldManager> listOwner;
    FieldUnitList<HeroProcessor>* heroList = nullptr;
    FieldUnitList<MonsterProcessor>* monsterList = nullptr;
    std::vector<engine::Ref<IDamageable>> selectedTargets;
    bool hasSelected = false;
};

}  // namespace game
