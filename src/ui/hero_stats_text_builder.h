// The hero screen's stats: the hero's unit stats as the screen shows them (the attributes at
// its enhance level plus its equipment's, the rules' derived stats, the equipment's combat and
// special stats, its learned passives), their breakdown by source, and the stats text.
//
// The numbers are worked out by pure functions over HeroStatsInputs, which the builder gathers
// from the hero catalogue, the item manager (equipment totals fetched once per call) and the
// skill catalogue. Nothing here changes a hero, an item or the saved record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/equipment_stat_totals.h"
#include "platform/localization.h"
#include "rules/fwd.h"
#include "rules/stats.h"
#include "rules/unit_stats.h"
#include "ui/stat_breakdown.h"

namespace game {

struct HeroData;
class PassiveSkill;

// The class enhancement bonus of the shown hero, in display numbers (rates in percent points).
struct HeroEnhancementBonus {
    float critChance = 0.0f;
    float critDamage = 0.0f;
    float attackSpeed = 0.0f;
    float penetrationRate = 0.0f;
    float damageReduction = 0.0f;
    float cooldownReduction = 0.0f;
    float hpRegen = 0.0f;
    float mpRegen = 0.0f;
    std::int32_t magicResist = 0;
    std::int32_t maxHP = 0;

    friend bool operator==(const HeroEnhancementBonus&, const HeroEnhancementBonus&) = default;
};

// Everything the shown stats depend on, read from the managers once.
struct HeroStatsInputs {
    HeroClass heroClass{};
    HeroRarity rarity{};
    ElementType element{};
    std::int32_t enhanceLevel = 0;
    Stats levelAttributes;  // the kind's attributes at the enhance level
    Stats zeroAttributes;   // ... at level 0
    std::optional<EquipmentStatTotals> equipment;  // none without an item manager
    // The learned passives in the skill map's order, with their levels.
    std::vector<std::pair<std::shared_ptr<const PassiveSkill>, std::int32_t>> passives;
};

class HeroStatsTextBuilder {
public:
    StatBreakdown breakdown;
    HeroEnhancementBonus enhancementBonus;

    // The hero's shown stats; all zero without a hero catalogue, a data hub or the hero's kind.
    // With withBreakdown it also sets the passive parts and the special stats' equipment parts
    // and fills enhancementBonus.
    [[nodiscard]] UnitStats CalculateDisplayStats(std::int32_t heroIndex, const HeroData& heroData, bool withBreakdown);
    // The stats text, each line ended by LF; empty without a hero record, a hero catalogue, a
    // data hub or the hero's kind (the breakdown is then left as it was).
    [[nodiscard]] std::string CalculateStatsText(std::int32_t heroIndex, const HeroData* heroData);

    // The inputs of one hero, or none when the catalogue, the hub or the hero's kind is missing.
    [[nodiscard]] static std::optional<HeroStatsInputs> GatherInputs(std::int32_t heroIndex, const HeroData& heroData);

    // The pure steps over gathered inputs.
    [[nodiscard]] UnitStats DisplayStatsOf(const HeroStatsInputs& in, bool withBreakdown);
    // Resets the breakdown and fills every stat's four parts; returns the shown stats.
    UnitStats FillBreakdown(const HeroStatsInputs& in);

    // The enhance level at which the rules give no class enhancement bonus.
    [[nodiscard]] static std::int32_t GetReferenceEnhanceLevel(HeroRarity rarity, std::int32_t enhanceLevel);
    void ApplyEnhancementBonuses(const UnitStats& atLevel, const UnitStats& atReference, HeroClass heroClass,
                                 HeroRarity rarity, std::int32_t enhanceLevel);
    // The hero's learned passive skills, looked up in the skill catalogue.
    static void ApplyLearnedPassives(UnitStats& stats, const HeroData* heroData);
    // The equipment's part of a maximum: its flat bonus plus its percent of the final maximum
    // (after the passives), rounded half to even.
    [[nodiscard]] static float MaximumEquipmentPart(std::int32_t bonus, float percent, std::int32_t finalMaximum);
    [[nodiscard]] static UnitStats CloneStats(const UnitStats& stats) { return stats; }

    // The text of the filled breakdown for a hero of the inputs (no manager is read).
    struct TextHeader {
        std::string displayName;
        bool isSealed = false;
        std::int64_t combatPower = 0;
    };
    [[nodiscard]] std::string WriteStatsText(const HeroStatsInputs& in, const TextHeader& header,
                                             platform::TextLanguage language) const;
};

// The names the hero screens show, in the language; a value outside its enumeration reads as
// its number.
[[nodiscard]] std::string GetClassDisplayName(HeroClass heroClass, platform::TextLanguage language);
[[nodiscard]] std::string GetHeroRarityDisplayName(HeroRarity rarity, platform::TextLanguage language);
[[nodiscard]] std::string GetElementDisplayName(ElementType element, platform::TextLanguage language);
// The element's name in its colour ("<color=#RRGGBB>Fire</color>").
[[nodiscard]] std::string GetColoredElementName(ElementType element, platform::TextLanguage language);

}  // namespace game
