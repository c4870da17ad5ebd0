// A hero's numbers on the field: current HP and MP, the combat stats built from its catalogue
// entry, enhancement, equipment, passive skills and item sets, the copy of those stats with its
// active buffs and debuffs that every attack reads (rebuilt only when a buff or a recalculation
// made it stale), and regeneration every 2 s of unstunned life.
//
// The local player's hero takes its HP and MP from the ratios the roster saved at each
// recalculation; every other hero is at full HP and MP after one.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "rules/fwd.h"
#include "rules/stats.h"
#include "rules/unit_stats.h"

namespace game {

class HeroCombatController;
class HeroProcessor;
class HeroStatusBar;
class ItemInstance;
class StatusEffectController;
struct EquipmentStatTotals;

class HeroStatsController : public engine::Component {
public:
    static constexpr float regenInterval = 2.0f;

    HeroStatsController() = default;

    // The state, in the order of the hero's data.
    std::optional<game::UnitStats> unitStats;    // without buffs; made when the object awakes
    std::optional<game::UnitStats> buffedStats;  // unitStats with the active buffs, made on first need
    bool buffedStatsDirty = true;
    int currentHP = 1;
    int currentMP = 1;
    Stats currentAttributes;  // attributes at the enhancement level plus equipment attributes
    float regenTimer = 0.0f;  // seconds since the last regeneration tick
    game::HeroClass heroClass = game::HeroClass::Hunter;
    game::HeroRarity heroRarity = game::HeroRarity::Common;
    bool preserveHPMP = false;  // the next recalculation keeps HP and MP instead of the saved ratios

    [[nodiscard]] int CurrentHP() const { return currentHP; }
    [[nodiscard]] int CurrentMP() const { return currentMP; }
    // 100 without stats.
    [[nodiscard]] int MaxHP() const { return unitStats ? unitStats->MaxHP : 100; }
    [[nodiscard]] int MaxMP() const { return unitStats ? unitStats->MaxMP : 100; }
    // The unbuffed stats, or null.
    [[nodiscard]] const game::UnitStats* UnitStats() const { return unitStats ? &*unitStats : nullptr; }
    [[nodiscard]] Stats CurrentStats() const { return currentAttributes; }
    [[nodiscard]] game::HeroClass HeroClass() const { return heroClass; }
    [[nodiscard]] game::HeroRarity HeroRarity() const { return heroRarity; }

    // Rebuilds the stats from the hero's latest record: catalogue attributes, class, rarity and
    // element; equipment; passive skills; HP and MP; clamps; set effects. Nothing without a root
    // or a record.
    void RecalculateStats();
    // The buffed stats, rebuilt first when stale; null without stats.
    [[nodiscard]] const game::UnitStats* GetBuffedUnitStats();
    // The hero's attributes at its enhancement level (10 each without a catalogue; a new Stats
    // without a record).
    [[nodiscard]] Stats GetBaseStats() const;
    // One frame of regeneration; the root calls it while the hero is alive and not stunned.
    void UpdateRegeneration();

    void TakeDamage(int damage);
    // Nothing for a dead hero or an amount of 0 or less.
    void Heal(int amount);
    // False, changing nothing, when the hero has less MP than `amount`.
    bool UseMP(int amount);
    // Nothing for an amount of 0 or less.
    void RecoverMP(int amount);
    // Clamped to 0..maximum (the value as it is without stats).
    void SetCurrentHP(int hp);
    void SetCurrentMP(int mp);
    void OnDeath();
    // Full HP and MP (the unbuffed maxima).
    void OnRevive();
    // A buff or debuff the buffed stats read was added, changed or removed.
    virtual void OnBuffStateChanged() { buffedStatsDirty = true; }
    void SetStatusBar(HeroStatusBar* bar);

    // The steps of a recalculation and of the buffed copy, on plain values.
    // Current HP and MP after a recalculation, from the new maxima.
    struct HPMP {
        int hp = 0;
        int mp = 0;
    };
    [[nodiscard]] static HPMP RestoredHPMP(bool isLocalPlayer, bool preserveHPMP, float lastHP, float lastMP,
                                           int maxHP, int maxMP, int currentHP, int currentMP);
    // The equipment's flat attacks, armour class (physical defence / 10, AC never below -200)
    // and magic resistance.
    static void AddEquipmentCombatValues(game::UnitStats& stats, const EquipmentStatTotals& totals);
    static void ClampStats(game::UnitStats& stats);
    // The three buff values on a copy of the stats; values of 0 or less change nothing.
    static void ApplyBuffs(game::UnitStats& stats, float evasionBuff, float attackSpeedBuff,
                           float defenseReductionDebuff);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeDefaultStats();
    void ApplyPassiveSkills();
    void ApplyItemSetBonuses();
    void RebuildBuffedStats();
    void HandleItemEquipped(const ItemInstance& item, int heroIndex);
    [[nodiscard]] bool IsDead() const;
    void UpdateBars();

    engine::Ref<HeroProcessor> hero;
    engine::Ref<HeroCombatController> combatController;
    engine::Ref<HeroStatusBar> statusBar;
    engine::Ref<StatusEffectController> statusEffects;
    engine::Subscription equippedSubscription;
    engine::Subscription unequippedSubscription;
};

}  // namespace game
