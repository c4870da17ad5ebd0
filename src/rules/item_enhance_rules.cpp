// Item enhancement and sale rules.
#include "rules/item_enhance_rules.h"

#include <algorithm>
#include <array>

#include "rules/item_data.h"
#include "rules/number_rules.h"

namespace game {

namespace {

// Settles item enhancement and sale from constant tables, one keyed by rarity for rates, costs and
// prices and one by item type for failure odds. GetEnhanceSuccessRate gives the odds of an
// attempt, GetFailureType picks the outcome of a failed one, and GetFailureMessage words it. Here
// the safe level belongs to the safe zone, unlike in the hero rules, and both the rate and the
// failure type depend on that boundary.
struct RarityRow {
    int safeLevel;
    float safeStart;
    float safeDrop;
    float aboveStart;  // the first level above the safe zone gets this rate itself
    float aboveDrop;
    float aboveFloor;
    float costBase;
    float costGrowth;
    int baseSellPrice;
    float sellGrowth;
};

// Indexed by ItemRarity.
constexpr std::array<RarityRow, 4> kRarityRows = {{
    {4, 0.85f, 0.04f, 0.50f, 0.08f, 0.10f, 500.0f, 1.3f, 1, 0.15f},
    {3, 0.75f, 0.05f, 0.40f, 0.09f, 0.08f, 2000.0f, 1.4f, 2, 0.20f},
    {2, 0.65f, 0.07f, 0.30f, 0.10f, 0.05f, 8000.0f, 1.6f, 4, 0.25f},
    {1, 0.55f, 0.10f, 0.20f, 0.12f, 0.03f, 30000.0f, 1.8f, 8, 0.30f},
}};
// An unlisted rarity has its own numbers and not Normal's. Its sellGrowth of 0 keeps the sell
// price at 1 for every level.
constexpr RarityRow kOtherRarity = {3, 0.80f, 0.04f, 0.45f, 0.08f, 0.12f, 1000.0f, 1.4f, 1, 0.0f};

const RarityRow& RowOf(ItemRarity rarity) { return ByKey(kRarityRows, rarity, kOtherRarity); }

// Indexed by ItemType.
constexpr std::array<ItemEnhanceRules::FailureChances, 3> kFailureChances = {{
    {0.7f, 0.3f},
    {0.3f, 0.7f},
    {0.2f, 0.5f},
}};
constexpr ItemEnhanceRules::FailureChances kOtherFailureChances = {0.3f, 0.7f};

// The position selects the text, so the order must follow the values of EnhanceFailureType.
constexpr std::array<std::string_view, 3> kFailureMessages = {
    "Enhancement failed: the level dropped by one",
    "Enhancement failed: the item was destroyed",
    "Enhancement failed: nothing changed",
};
constexpr std::string_view kUnknownFailureMessage = "Enhancement failed";

}  // namespace

int ItemEnhanceRules::GetSafeEnhanceLevel(ItemRarity rarity) { return RowOf(rarity).safeLevel; }

bool ItemEnhanceRules::IsInSafeZone(ItemRarity rarity, int enhanceLevel) {
    return enhanceLevel <= GetSafeEnhanceLevel(rarity);
}

float ItemEnhanceRules::GetEnhanceSuccessRate(ItemRarity rarity, int enhanceLevel) {
    const RarityRow& row = RowOf(rarity);
    // Normal gives 0.85 - 0.16 = 0.69 at level 4, 0.50 at level 5, 0.42 at level 6 and the floor
    // of 0.10 from level 10. The safe branch has no floor; for levels of 0 and up its lowest rate
    // in these rows is 0.45.
    if (enhanceLevel <= row.safeLevel) return row.safeStart - row.safeDrop * static_cast<float>(enhanceLevel);
    const auto levelsPastFirst = static_cast<float>(static_cast<std::int64_t>(enhanceLevel) - row.safeLevel - 1);
    return std::max(row.aboveStart - row.aboveDrop * levelsPastFirst, row.aboveFloor);
}

std::int64_t ItemEnhanceRules::GetEnhanceCost(ItemRarity rarity, int enhanceLevel) {
    const RarityRow& row = RowOf(rarity);
    return R64(row.costBase * PowF(row.costGrowth, enhanceLevel));
}

ItemEnhanceRules::FailureChances ItemEnhanceRules::GetFailureChances(ItemType itemType) {
    return ByKey(kFailureChances, itemType, kOtherFailureChances);
}

ItemEnhanceRules::EnhanceFailureType ItemEnhanceRules::GetFailureType(ItemRarity rarity, ItemType itemType,
                                                                      int enhanceLevel, engine::Random& random) {
    // No random number is drawn in the safe zone.
    if (IsInSafeZone(rarity, enhanceLevel)) return EnhanceFailureType::LevelDown;
    const FailureChances chances = GetFailureChances(itemType);
    // One draw is compared with stacked bands, destroy first and level loss above it, so the
    // second test needs the sum of both chances.
    const float u = random.value();
    if (u < chances.destroyChance) return EnhanceFailureType::Destroy;
    if (u < chances.destroyChance + chances.levelDownChance) return EnhanceFailureType::LevelDown;
    // Reached when the draw lies past both bands. The third row sums to 0.7 and leaves room for
    // this; in the others the chances sum to 1.
    return IsAccessory(itemType) ? EnhanceFailureType::NoChange : EnhanceFailureType::LevelDown;
}

std::string_view ItemEnhanceRules::GetFailureMessage(EnhanceFailureType failureType) {
    return ByKey(kFailureMessages, failureType, kUnknownFailureMessage);
}

int ItemEnhanceRules::GetBaseSellPrice(ItemRarity rarity) { return RowOf(rarity).baseSellPrice; }

int ItemEnhanceRules::GetEnhancedSellPrice(const ItemData* itemData, int enhanceLevel) {
    if (itemData == nullptr) return 0;
    const RarityRow& row = RowOf(itemData->rarity);
    // A third-row item at level 4 sells for 4 x (1 + 0.25 x 4) = 8.
    return R(static_cast<float>(row.baseSellPrice) * (1.0f + row.sellGrowth * static_cast<float>(enhanceLevel)));
}

// Expects a fraction such as GetEnhanceSuccessRate returns, not a percentage. The thresholds run
// from high to low, and a rate equal to one takes its colour.
std::string_view ItemEnhanceRules::GetSuccessRateColor(float rate) {
    if (rate >= 0.8f) return "#4CFF4C";
    if (rate >= 0.5f) return "#FFD84C";
    return "#FF4C4C";
}

}  // namespace game
