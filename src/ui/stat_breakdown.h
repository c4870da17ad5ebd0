// The hero screen's stat breakdown: for every shown stat, the part of its total due to the hero's
// base, its enhance level, its worn equipment and its learned passives, and the line writers of
// the stats text that show a total followed by its non-zero parts in their sources' colours.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rules/fwd.h"

namespace game {

class StatBonusInfo {
public:
    float baseValue = 0.0f;
    float enhancementBonus = 0.0f;
    float equipmentBonus = 0.0f;
    float passiveBonus = 0.0f;

    // Added in this order, in single precision.
    [[nodiscard]] float TotalValue() const { return baseValue + enhancementBonus + equipmentBonus + passiveBonus; }
    void Reset() { *this = StatBonusInfo{}; }
};

// The number formats of the stat lines: whole numbers (the gold counter's grouping of the total
// rounded half to even), A (critical damage, attack speed), B (the other fractional stats) and C
// (recognised by the writers, unused by the text).
enum class StatNumberFormat : std::uint8_t { Whole, A, B, C };

enum class StatPartSource : std::uint8_t { Enhancement, Equipment, Passive };

struct ShownPart {
    StatPartSource source;
    float value;
};

class StatBreakdown {
public:
    enum class StatType : std::uint8_t {
        STR, DEX, CON, INT, WIS,
        PhysicalAttack, MagicalAttack, Defense, CriticalChance, CriticalDamage, AttackSpeed, Accuracy,
        HitBonus, DamageBonus, MaxHP, MaxMP, HPRegen, MPRegen, Evasion, MagicResist, MoveSpeed,
        CooldownReduction, PenetrationRate, DamageReduction,
        FireResist, IceResist, LightningResist, ChaosResist,
    };
    static constexpr int kStatCount = 28;

    static constexpr std::string_view EnhancementColor = "#00FF00";
    static constexpr std::string_view EquipmentColor = "#00BFFF";
    static constexpr std::string_view PassiveColor = "#FF00FF";

    StatBreakdown();

    void SetStat(StatType stat, float baseValue, float enhancement, float equipment, float passive);
    void SetBaseValue(StatType stat, float value) { GetBonusInfo(stat).baseValue = value; }
    void SetEnhancementBonus(StatType stat, float value) { GetBonusInfo(stat).enhancementBonus = value; }
    void SetEquipmentBonus(StatType stat, float value) { GetBonusInfo(stat).equipmentBonus = value; }
    void SetPassiveBonus(StatType stat, float value) { GetBonusInfo(stat).passiveBonus = value; }

    // The stat's live entry: it stays the entry of that stat for the breakdown's whole life.
    [[nodiscard]] StatBonusInfo& GetBonusInfo(StatType stat) { return statBonuses.at(stat); }
    [[nodiscard]] const StatBonusInfo& GetBonusInfo(StatType stat) const { return statBonuses.at(stat); }

    // Every entry to zeros, in place.
    void Reset();

    // The passive parts: what the learned passives changed between `before` and `after`.
    void CalculatePassiveBonuses(const UnitStats& before, const UnitStats& after);

    // A combat-stat line: the label padded to column 13, the total, the suffix, then each part
    // whose magnitude is at least minValue, with its own sign, in its source's colour.
    [[nodiscard]] std::string FormatStat(StatType stat, std::string_view label, StatNumberFormat format,
                                         std::string_view suffix, float minValue) const;
    // An attribute line: the label, the total rounded half to even, then the parts above 0.
    [[nodiscard]] std::string FormatBaseStat(StatType stat, std::string_view label) const;

    // The label's width in display columns: a UTF-16 unit in the Hangul syllables counts 2.
    [[nodiscard]] static int GetLabelDisplayWidth(std::string_view label);
    // The spaces before a combat stat's value.
    [[nodiscard]] static int StatPadding(std::string_view label);
    [[nodiscard]] static std::string FormatBonusValue(float value, StatNumberFormat format);
    // The parts a combat-stat line shows (|part| >= minValue) and an attribute line shows
    // (part > 0), in the order enhancement, equipment, passive.
    [[nodiscard]] static std::vector<ShownPart> ShownStatParts(const StatBonusInfo& info, float minValue);
    [[nodiscard]] static std::vector<ShownPart> ShownBaseParts(const StatBonusInfo& info);

private:
    std::map<StatType, StatBonusInfo> statBonuses;
};

using ShownStat = StatBreakdown::StatType;

}  // namespace game
