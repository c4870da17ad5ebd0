// The rules of enhancing and selling items, by rarity and item type: the safe level, the success
// rate of the next attempt, its gold cost, what a failed attempt does and the sell price at an
// enhancement level. A rarity outside the four takes its own fallback values.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/random.h"
#include "rules/fwd.h"

namespace game {

class ItemEnhanceRules {
public:
    // What a failed item enhancement does.
    enum class EnhanceFailureType : std::int32_t { LevelDown = 0, Destroy = 1, NoChange = 2 };

    // Above the safe zone, the chances of a failure destroying the item and of it losing a
    // level; what remains is no change for an accessory and a lost level for anything else.
    struct FailureChances {
        float destroyChance = 0.0f;
        float levelDownChance = 0.0f;
        friend bool operator==(const FailureChances&, const FailureChances&) = default;
    };

    [[nodiscard]] static int GetSafeEnhanceLevel(ItemRarity rarity);
    // Levels up to the safe level are the safe zone: a failure there only loses a level.
    [[nodiscard]] static bool IsInSafeZone(ItemRarity rarity, int enhanceLevel);
    [[nodiscard]] static float GetEnhanceSuccessRate(ItemRarity rarity, int enhanceLevel);
    // Gold for one attempt from `enhanceLevel`. 64-bit: an authored maximum level above 10 can
    // pass the 32-bit range (saturates at the 64-bit range).
    [[nodiscard]] static std::int64_t GetEnhanceCost(ItemRarity rarity, int enhanceLevel);
    [[nodiscard]] static FailureChances GetFailureChances(ItemType itemType);
    // In the safe zone a failure always loses a level; above it one draw of `random` decides.
    [[nodiscard]] static EnhanceFailureType GetFailureType(ItemRarity rarity, ItemType itemType, int enhanceLevel,
                                                           engine::Random& random);
    [[nodiscard]] static std::string_view GetFailureMessage(EnhanceFailureType failureType);
    [[nodiscard]] static int GetBaseSellPrice(ItemRarity rarity);
    // 0 for an absent item definition (null).
    [[nodiscard]] static int GetEnhancedSellPrice(const ItemData* itemData, int enhanceLevel);
    // A rich-text colour code for a success rate: one for 0.8 and above, one for 0.5 and above,
    // one for lower rates.
    [[nodiscard]] static std::string_view GetSuccessRateColor(float rate);

    [[nodiscard]] static bool IsWeapon(ItemType itemType) { return itemType == ItemType::Weapon; }
    [[nodiscard]] static bool IsArmor(ItemType itemType) { return itemType == ItemType::Armor; }
    [[nodiscard]] static bool IsAccessory(ItemType itemType) { return itemType == ItemType::Accessory; }
};

}  // namespace game
