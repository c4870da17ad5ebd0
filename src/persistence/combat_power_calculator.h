// A hero's combat power: one integer rating of its combat values, its worn equipment and
// completed set tiers, its rarity, class, element and enhancement level. The hero unit rates
// itself from its live stats; the roster rates a saved hero from its record.
#pragma once

#include <map>
#include <string>

#include "persistence/equipment_stat_totals.h"
#include "persistence/user_data.h"
#include "rules/fwd.h"
#include "rules/unit_stats.h"

namespace game {

class HeroInfo;

class CombatPowerCalculator {
public:
    static constexpr int kEquipmentEnhanceBonus = 20;  // per enhancement level of a worn item
    static constexpr int kUnknownItemScore = 50;       // a worn item the catalogue lacks
    static constexpr int kSetTierScorePerPiece = 100;  // per piece a completed tier requires
    static constexpr int kElementBonus = 100;
    static constexpr int kEnhanceLevelBonus = 50;  // per level, not for a sealed hero
    // The most cool-down reduction a fighting hero has; the roster rating holds its sum of
    // equipment to it too, so the rating stays finite and never turns negative.
    static constexpr float kMaxCooldownReduction = 0.8f;

    // Worn items by score and level, plus completed set tiers. 0 for no map.
    [[nodiscard]] static int CalculateEquipmentScore(const std::map<std::string, EquipmentData>* equipment);
    // 0 when the record or the stats are absent.
    [[nodiscard]] static int CalculateCombatPower(const HeroData* heroData, const UnitStats* calculatedStats,
                                                  HeroClass heroClass, HeroRarity heroRarity, int totalEquipmentScore);
    // The live rating from a hero unit's stats; 0 when either is absent or the catalogue lacks
    // the hero.
    [[nodiscard]] static int CalculateByHeroData(const HeroData* heroData, const UnitStats* unitStats);
    // The rating of roster hero `heroIndex` from its saved record; 0 for an index outside the
    // roster, or without a roster or catalogue entry.
    [[nodiscard]] static int CalculateByHeroIndex(int heroIndex);
    // The stats the roster rating uses: the catalogue attributes at the hero's level (worn
    // attributes not added) and then the worn totals (`equipment`, none without an item
    // manager), flat HP before its percentage, cool-down reduction held to the cap.
    [[nodiscard]] static UnitStats CalculateRosterStats(const HeroData& heroData, const HeroInfo& hero,
                                                        const EquipmentStatTotals* equipment);

    [[nodiscard]] static int GetClassCombatPowerBonus(HeroClass heroClass);
    [[nodiscard]] static int GetEquipmentEnhanceBonus() { return kEquipmentEnhanceBonus; }
};

}  // namespace game
