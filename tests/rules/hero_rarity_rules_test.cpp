/*
 * Checks the rates, costs, failure outcomes, sell prices and fallbacks that depend on a hero's
 * rarity and enhancement level. Most tests run a table of rows through static functions of
 * HeroRarityRules, so no state passes from one row to the next. Failure outcomes also need a
 * random draw, which comes from a scripted engine::Random so that the exact limits can be tested.
 * Rarities cast from numbers outside the enumeration show which rules are used for unknown values.
 */
#include "rules/hero_rarity_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game {
namespace {

using enum HeroRarity;
using Failure = HeroRarityRules::EnhanceFailureType;

TEST(HeroRarityRules, EnhancementRatesAndCosts) {
    struct Row {
        HeroRarity rarity;
        int level;
        float rate;
        std::int64_t cost;
    };
    // For Rare the rate falls by 0.03 a level from 0.75, so level 2 has 0.69; from level 3 it
    // falls by 0.07 from 0.40. The cost ignores that break and multiplies by 1.4 throughout: 3000
    // x 1.4^3 = 8232.
    const Row rows[] = {
        {Rare, 0, 0.75f, 3000},
        {Rare, 2, 0.69f, 5880},
        {Rare, 3, 0.40f, 8232},  // the safe level starts the second rule
        {Rare, 9, 0.05f, 61983},  // 0.40 - 0.42 is raised to 0.05
        {Mythic, 0, 0.55f, 50000},
        {Mythic, 1, 0.20f, 80000},
        {Mythic, 10, 0.05f, 5497559},  // 50000 x 1.6^10 with the power in single precision
        {Common, 9, 0.14f, 10604},
        {Common, 10, 0.08f, 13786},
        {Legendary, 1, 0.62f, 15000},
        {static_cast<HeroRarity>(4), 9, 0.14f, 10604},  // Common's rules
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "rarity " << static_cast<int>(row.rarity) << " level " << row.level);
        // Rates come out of float subtraction and get a small tolerance; costs are whole numbers
        // and must match exactly.
        EXPECT_NEAR(row.rate, HeroRarityRules::GetEnhanceSuccessRate(row.rarity, row.level), 1e-6f);
        EXPECT_EQ(row.cost, HeroRarityRules::GetEnhanceCost(row.rarity, row.level));
    }
}

TEST(HeroRarityRules, FailureBelowTheSafeLevelLosesALevelWithoutADraw) {
    struct Row {
        HeroRarity rarity;
        int level;
        std::vector<double> draws;
        Failure expected;
    };
    // Rows without draws lie below the safe level, where the result is fixed. From the safe level
    // on, one draw decides: the largest float below 0.3 seals a Common hero, 0.3f itself does not.
    // Draws of 0.0 and 1.0 cover both ends.
    const Row rows[] = {
        {Common, 2, {}, Failure::Decrease},
        {Legendary, 1, {}, Failure::Decrease},
        {Mythic, 0, {}, Failure::Decrease},
        {Common, 3, {std::nextafter(0.3f, 0.0f)}, Failure::Seal},
        {Common, 3, {0.3f}, Failure::Decrease},  // a draw equal to the seal chance does not seal
        {Mythic, 1, {0.59}, Failure::Seal},
        {Mythic, 1, {0.6f}, Failure::Decrease},
        {Rare, 9, {0.0}, Failure::Seal},
        {Rare, 9, {1.0}, Failure::Decrease},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "rarity " << static_cast<int>(row.rarity) << " level " << row.level);
        engine::Random random;
        // The row is const, so its draws are copied before the extra value is appended. If the
        // rule took that -1.0, it would lie below every seal chance.
        random.Script([&] {
            auto draws = row.draws;
            draws.push_back(-1.0);  // a draw the rule must not take
            return draws;
        }());
        EXPECT_EQ(row.expected, HeroRarityRules::GetEnhanceFailureType(row.rarity, row.level, random));
        // Exactly one value left means that the rule took neither more nor fewer draws than the
        // row lists.
        EXPECT_EQ(random.ScriptRemaining(), 1u);
    }
}

TEST(HeroRarityRules, SellPriceIgnoresTheSeal) {
    struct Row {
        HeroRarity rarity;
        int level;
        std::int64_t price;
    };
    const Row rows[] = {
        {Common, 0, 1}, {Common, 10, 3}, {Mythic, 10, 24}, {Rare, 5, 4}, {Legendary, 3, 6},
        {Common, -10, 1},  // never below 1
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "rarity " << static_cast<int>(row.rarity) << " level " << row.level);
        EXPECT_EQ(row.price, HeroRarityRules::GetSellPrice(row.rarity, row.level, false));
        EXPECT_EQ(row.price, HeroRarityRules::GetSellPrice(row.rarity, row.level, true));
    }
}

TEST(HeroRarityRules, RarityOutsideTheTableIsCommonButWhite) {
    // The numeric rules treat an unknown rarity as Common, but its colour is white where Common is
    // grey, and its description differs too, so it stays visible as unknown on screen.
    const auto outside = static_cast<HeroRarity>(-2);
    EXPECT_EQ(HeroRarityRules::GetRarityColor(outside), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(HeroRarityRules::GetRarityColor(Common), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(HeroRarityRules::GetStatMultiplier(outside), 1.0f);
    EXPECT_EQ(HeroRarityRules::GetSafeEnhanceLevel(outside), 3);
    EXPECT_EQ(HeroRarityRules::GetCombatPowerBonus(outside), 0);
    EXPECT_NE(HeroRarityRules::GetRarityBonusDescription(outside), HeroRarityRules::GetRarityBonusDescription(Common));
    for (HeroRarity rarity : {Common, Rare, Legendary, Mythic}) {
        EXPECT_FALSE(HeroRarityRules::GetRarityBonusDescription(rarity).empty());
    }
}

}  // namespace
}  // namespace game
