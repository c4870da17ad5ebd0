// Lookups by hero rarity: the bonuses a rarity gives a hero's stats, the rules of hero
// enhancement (safe level, success rate, what a failure does, gold cost), sell prices, and the
// rarity's colour and description. A value outside the four rarities takes the Common values,
// except that its colour is white and its description is the fallback text.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/random.h"
#include "engine/color.h"
#include "rules/fwd.h"

namespace game {

class HeroRarityRules {
public:
    // What a failed hero enhancement does.
    enum class EnhanceFailureType : std::int32_t {
        Maintain = 0,  // the level stays
        Decrease = 1,  // the level drops by one
        Seal = 2,      // the hero is sealed and its level returns to 0
    };

    [[nodiscard]] static float GetStatMultiplier(HeroRarity rarity);
    [[nodiscard]] static float GetAttackSpeedBonus(HeroRarity rarity);
    [[nodiscard]] static int GetSafeEnhanceLevel(HeroRarity rarity);
    [[nodiscard]] static engine::Color GetRarityColor(HeroRarity rarity);
    [[nodiscard]] static int GetCombatPowerBonus(HeroRarity rarity);
    [[nodiscard]] static int GetElementalResistBonus(HeroRarity rarity);
    [[nodiscard]] static std::int64_t GetBaseSellPrice(HeroRarity rarity);
    [[nodiscard]] static std::string_view GetRarityBonusDescription(HeroRarity rarity);

    // Probability 0..1 that the enhancement from `enhanceLevel` to the next level succeeds.
    [[nodiscard]] static float GetEnhanceSuccessRate(HeroRarity rarity, int enhanceLevel);
    // What a failed attempt from `enhanceLevel` does. Below the safe level it always loses a
    // level; from it, one draw of `random` decides between a seal and a lost level. Never
    // Maintain.
    [[nodiscard]] static EnhanceFailureType GetEnhanceFailureType(HeroRarity rarity, int enhanceLevel,
                                                                  engine::Random& random);
    // Gold for one attempt from `enhanceLevel`.
    [[nodiscard]] static std::int64_t GetEnhanceCost(HeroRarity rarity, int enhanceLevel);
    // The sealed flag does not change the price.
    [[nodiscard]] static std::int64_t GetSellPrice(HeroRarity rarity, int enhanceLevel, bool isSealed);
};

}  // namespace game
