// The hero rarity tables and enhancement rules.
#include "rules/hero_rarity_rules.h"

#include <algorithm>
#include <array>

#include "rules/number_rules.h"

namespace game {

namespace {

// Answers the hero rarity rules from one constant row per rarity, picked by RowOf, so tuning a
// rarity means editing its row. Simple getters return a field, while success rate, failure type,
// cost and sell price combine fields with the enhancement level. The safe level itself already
// counts as outside the protected range: from there on the lower rates apply and a failure may
// seal. Nothing is kept between calls; only the caller's random generator changes.
struct RarityRow {
    float statMultiplier;
    float attackSpeedBonus;
    int safeLevel;
    float rateBelowSafeStart;  // drops 0.03 per level, never below 0.5
    float rateFromSafeStart;
    float rateFromSafeDrop;  // per level above the safe level, never below 0.05
    float sealChance;        // of a failure from the safe level
    float costBase;
    float costGrowth;
    std::int64_t baseSellPrice;
    int sellMultiplier;
    int combatPowerBonus;
    int elementalResistBonus;
    engine::Color color;
    std::string_view description;
};

// A row carries no rarity of its own, so its position identifies it and the order matters. The
// descriptions repeat the row's multiplier, speed and resistance figures; change them together.
constexpr std::array<RarityRow, 4> kRows = {{
    {1.0f, 0.0f, 3, 0.85f, 0.50f, 0.06f, 0.30f, 1000.0f, 1.3f, 1, 1, 0, 0, {0.5f, 0.5f, 0.5f, 1.0f},
     "Common: no bonus"},
    {1.1f, 0.03f, 3, 0.75f, 0.40f, 0.07f, 0.40f, 3000.0f, 1.4f, 2, 2, 50, 3, {0.2f, 0.4f, 1.0f, 1.0f},
     "Rare: stats x1.1, attack speed +3%, elemental resistance +3"},
    {1.25f, 0.06f, 2, 0.65f, 0.30f, 0.08f, 0.50f, 10000.0f, 1.5f, 4, 4, 150, 6, {0.6f, 0.2f, 0.8f, 1.0f},
     "Legendary: stats x1.25, attack speed +6%, elemental resistance +6"},
    {1.4f, 0.10f, 1, 0.55f, 0.20f, 0.10f, 0.60f, 50000.0f, 1.6f, 8, 8, 300, 10, {1.0f, 0.5f, 0.0f, 1.0f},
     "Mythic: stats x1.4, attack speed +10%, elemental resistance +10"},
}};

// Common's rules with a white colour and the fallback description.
constexpr RarityRow kOtherRow = [] {
    // Starting from a copy of row 0 makes later changes to Common's numbers carry over here.
    RarityRow row = kRows[0];
    row.color = {1.0f, 1.0f, 1.0f, 1.0f};
    row.description = "Unknown rarity: no bonus";
    return row;
}();

const RarityRow& RowOf(HeroRarity rarity) { return ByKey(kRows, rarity, kOtherRow); }

}  // namespace

float HeroRarityRules::GetStatMultiplier(HeroRarity rarity) { return RowOf(rarity).statMultiplier; }
float HeroRarityRules::GetAttackSpeedBonus(HeroRarity rarity) { return RowOf(rarity).attackSpeedBonus; }
int HeroRarityRules::GetSafeEnhanceLevel(HeroRarity rarity) { return RowOf(rarity).safeLevel; }
engine::Color HeroRarityRules::GetRarityColor(HeroRarity rarity) { return RowOf(rarity).color; }
int HeroRarityRules::GetCombatPowerBonus(HeroRarity rarity) { return RowOf(rarity).combatPowerBonus; }
int HeroRarityRules::GetElementalResistBonus(HeroRarity rarity) { return RowOf(rarity).elementalResistBonus; }
std::int64_t HeroRarityRules::GetBaseSellPrice(HeroRarity rarity) { return RowOf(rarity).baseSellPrice; }
std::string_view HeroRarityRules::GetRarityBonusDescription(HeroRarity rarity) {
    return RowOf(rarity).description;
}

// Rare from level 2 gives 0.75 - 0.06 = 0.69, from level 3 it gives 0.40, and from level 5 it
// gives 0.40 - 0.14 = 0.26. With these rows the 0.5 floor is not reached for levels of 0 and up.
float HeroRarityRules::GetEnhanceSuccessRate(HeroRarity rarity, int enhanceLevel) {
    const RarityRow& row = RowOf(rarity);
    if (enhanceLevel < row.safeLevel) {
        return std::max(row.rateBelowSafeStart - 0.03f * static_cast<float>(enhanceLevel), 0.5f);
    }
    const auto levelsAbove = static_cast<float>(static_cast<std::int64_t>(enhanceLevel) - row.safeLevel);
    return std::max(row.rateFromSafeStart - row.rateFromSafeDrop * levelsAbove, 0.05f);
}

HeroRarityRules::EnhanceFailureType HeroRarityRules::GetEnhanceFailureType(HeroRarity rarity, int enhanceLevel,
                                                                           engine::Random& random) {
    const RarityRow& row = RowOf(rarity);
    // Returns before drawing, so the generator does not advance for a failure below the safe
    // level.
    if (enhanceLevel < row.safeLevel) return EnhanceFailureType::Decrease;
    return random.value() < row.sealChance ? EnhanceFailureType::Seal : EnhanceFailureType::Decrease;
}

std::int64_t HeroRarityRules::GetEnhanceCost(HeroRarity rarity, int enhanceLevel) {
    const RarityRow& row = RowOf(rarity);
    // Common from level 2 costs 1000 x 1.3 x 1.3 = 1690; from level 0 the cost is costBase.
    return R64(row.costBase * PowF(row.costGrowth, enhanceLevel));
}

std::int64_t HeroRarityRules::GetSellPrice(HeroRarity rarity, int enhanceLevel, bool /*isSealed*/) {
    // Uses sellMultiplier, not baseSellPrice, though both hold the same numbers. Mythic at level 5
    // sells for (1 + 1.0) x 8 = 16. The minimum of 1 takes effect only for negative levels.
    const float factor = static_cast<float>(enhanceLevel) * 0.2f + 1.0f;
    return std::max<std::int64_t>(1, R64(factor * static_cast<float>(RowOf(rarity).sellMultiplier)));
}

}  // namespace game
