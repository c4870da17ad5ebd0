/*
 * Checks the rules for enhancing items: success rate, cost, the outcome of a failure, sell price
 * and the texts shown, together with the factories of EnhanceResult. The rules are static
 * functions of rarity, level and, for failures, item type, so each row stands alone. A safe zone
 * of low levels runs through the rates and the failures: inside it the outcome of a failure is
 * fixed, above it one random draw decides. That draw is scripted, which lets rows sit exactly on a
 * limit.
 */
#include "rules/item_enhance_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "rules/enhance_result.h"
#include "rules/item_data.h"

namespace game {
namespace {

using enum ItemRarity;
using Failure = ItemEnhanceRules::EnhanceFailureType;

TEST(ItemEnhanceRules, SuccessRatesInAndAboveTheSafeZone) {
    struct Row {
        ItemRarity rarity;
        int level;
        float rate;
    };
    // Normal falls by 0.04 a level through level 4, restarts at 0.50 on level 5 and falls by 0.08
    // to its floor of 0.10. Mythic would reach 0.20 - 2 x 0.12 = -0.04 on level 4 and is raised to
    // 0.03. The safe level itself still belongs to the safe zone here, whereas in the hero rules
    // it already starts the second rule.
    const Row rows[] = {
        {Normal, 0, 0.85f}, {Normal, 1, 0.81f}, {Normal, 2, 0.77f}, {Normal, 3, 0.73f}, {Normal, 4, 0.69f},
        {Normal, 5, 0.50f},  // the first level above the safe zone gets the start value itself
        {Normal, 6, 0.42f}, {Normal, 10, 0.10f}, {Normal, 15, 0.10f},
        {Mythic, 0, 0.55f}, {Mythic, 1, 0.45f}, {Mythic, 2, 0.20f}, {Mythic, 3, 0.08f}, {Mythic, 4, 0.03f},
        {Mythic, 9, 0.03f},
        {static_cast<ItemRarity>(4), 3, 0.68f}, {static_cast<ItemRarity>(4), 4, 0.45f},
        {static_cast<ItemRarity>(4), 10, 0.12f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "rarity " << static_cast<int>(row.rarity) << " level " << row.level);
        EXPECT_NEAR(row.rate, ItemEnhanceRules::GetEnhanceSuccessRate(row.rarity, row.level), 1e-6f);
        // Ties the two functions together: the zone includes the safe level, so a change to one
        // without the other fails on the row at the limit.
        EXPECT_EQ(row.level <= ItemEnhanceRules::GetSafeEnhanceLevel(row.rarity),
                  ItemEnhanceRules::IsInSafeZone(row.rarity, row.level));
    }
}

TEST(ItemEnhanceRules, CostsNeverOverflow) {
    struct Row {
        ItemRarity rarity;
        int level;
        std::int64_t cost;
    };
    // Mythic multiplies 30000 by 1.8 a level, so level 3 costs 174960. Level 19 still fits a
    // signed 32-bit integer, whose maximum is 2147483647, and level 20 does not. At level 1000 the
    // power is beyond the range of float, so the limit has to be applied before the conversion:
    // converting an out-of-range float to an integer is undefined in C++.
    const Row rows[] = {
        {Normal, 0, 500},
        {Mythic, 3, 174960},
        {Mythic, 9, 5950777},  // 30000 x 1.8^9 in single precision (5950779 in double)
        {static_cast<ItemRarity>(9), 2, 1960},
        // An authored maximum level above 10 passes the 32-bit range.
        {Mythic, 19, 2124705024},
        {Mythic, 20, 3824468992},
        {Mythic, 1000, std::numeric_limits<std::int64_t>::max()},  // saturates
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "rarity " << static_cast<int>(row.rarity) << " level " << row.level);
        EXPECT_EQ(row.cost, ItemEnhanceRules::GetEnhanceCost(row.rarity, row.level));
    }
}

TEST(ItemEnhanceRules, FailureOutcomesByTypeAndDraw) {
    struct Row {
        const char* name;
        ItemRarity rarity;
        ItemType type;
        int level;
        std::vector<double> draws;
        Failure expected;
    };
    // A type outside the named ones, to reach the fallback chances.
    const auto otherType = static_cast<ItemType>(3);
    // In the safe zone a level is lost whatever the type, and no draw is taken. Above it an
    // accessory's single draw falls into one of three bands: 0.19 destroys, 0.69 costs a level,
    // and 0.7f or more changes nothing. Weapons and armour have two bands, so even a draw of 1.0
    // costs a weapon a level. A draw equal to a limit belongs to the band above it.
    const Row rows[] = {
        {"safe zone weapon", Normal, ItemType::Weapon, 4, {}, Failure::LevelDown},
        {"safe zone accessory", Rare, ItemType::Accessory, 3, {}, Failure::LevelDown},
        {"weapon destroyed", Normal, ItemType::Weapon, 5, {std::nextafter(0.7f, 0.0f)}, Failure::Destroy},
        {"weapon at the destroy chance", Normal, ItemType::Weapon, 5, {0.7f}, Failure::LevelDown},
        {"weapon at the top", Normal, ItemType::Weapon, 5, {1.0}, Failure::LevelDown},
        {"armour destroyed", Mythic, ItemType::Armor, 2, {0.29}, Failure::Destroy},
        {"armour loses a level", Mythic, ItemType::Armor, 2, {0.3f}, Failure::LevelDown},
        {"accessory destroyed", Legendary, ItemType::Accessory, 3, {0.19}, Failure::Destroy},
        {"accessory loses a level", Legendary, ItemType::Accessory, 3, {0.69}, Failure::LevelDown},
        {"accessory unchanged", Legendary, ItemType::Accessory, 3, {0.7f}, Failure::NoChange},
        {"accessory unchanged at the top", Legendary, ItemType::Accessory, 3, {1.0}, Failure::NoChange},
        {"other type loses a level", static_cast<ItemRarity>(4), otherType, 4, {0.999}, Failure::LevelDown},
        {"other type destroyed", static_cast<ItemRarity>(4), otherType, 4, {0.1}, Failure::Destroy},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Copied because the row is const. The appended -1.0 would count as a destroying draw if
        // it were taken, and the check on the remaining script also catches a rule that takes too
        // few.
        std::vector<double> draws = row.draws;
        draws.push_back(-1.0);  // a draw the rule must not take
        engine::Random random;
        random.Script(draws);
        EXPECT_EQ(row.expected, ItemEnhanceRules::GetFailureType(row.rarity, row.type, row.level, random));
        EXPECT_EQ(random.ScriptRemaining(), 1u);
    }
}

TEST(ItemEnhanceRules, SellPrices) {
    struct Row {
        ItemRarity rarity;
        int level;
        int price;
    };
    // The unknown rarity does not follow Normal here: at level 10 it sells for 1, where Normal
    // sells for 2.
    const Row rows[] = {
        {Normal, 0, 1}, {Legendary, 4, 8}, {Rare, 5, 4}, {Mythic, 10, 32},
        {Normal, 10, 2},  // 1 x 2.5 rounds to even
        {static_cast<ItemRarity>(7), 10, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "rarity " << static_cast<int>(row.rarity) << " level " << row.level);
        ItemData item;
        item.rarity = row.rarity;
        EXPECT_EQ(row.price, ItemEnhanceRules::GetEnhancedSellPrice(&item, row.level));
    }
    // Without an item the price is 0, below the 1 that the cheapest rows give.
    EXPECT_EQ(ItemEnhanceRules::GetEnhancedSellPrice(nullptr, 5), 0);
}

TEST(ItemEnhanceRules, TextsAndColours) {
    // Both limits are inclusive: 0.8 and 0.5 belong to the better colour, and the next float below
    // each drops to the one beneath. The test fixes only that the three colours differ, not what
    // they are.
    const std::string high(ItemEnhanceRules::GetSuccessRateColor(0.8f));
    const std::string mid(ItemEnhanceRules::GetSuccessRateColor(0.5f));
    const std::string low(ItemEnhanceRules::GetSuccessRateColor(std::nextafter(0.5f, 0.0f)));
    EXPECT_EQ(std::set<std::string>({high, mid, low}).size(), 3u);
    EXPECT_EQ(ItemEnhanceRules::GetSuccessRateColor(std::nextafter(0.8f, 0.0f)), mid);
    EXPECT_EQ(ItemEnhanceRules::GetSuccessRateColor(1.0f), high);

    std::set<std::string_view> messages;
    // Types 0 to 2 are the three outcomes, and 3 is outside them and reaches the fallback text.
    // The set keeps only views, so the messages must outlive the calls that return them.
    for (int type = 0; type <= 3; ++type) {
        messages.insert(ItemEnhanceRules::GetFailureMessage(static_cast<Failure>(type)));
    }
    EXPECT_EQ(messages.size(), 4u) << "one text per failure type and a fallback";
}

TEST(EnhanceResult, Factories) {
    struct Row {
        const char* name;
        EnhanceResult result;
        bool success;
        int newLevel;
        bool destroyed;
    };
    // The level passed in is handed on unchanged. Destruction and errors both report level 0, so a
    // reader must look at success and destroyed before using newLevel: after an error, 0 says
    // nothing about the item.
    const Row rows[] = {
        {"success", EnhanceResult::Success(6), true, 6, false},
        {"destroyed", EnhanceResult::FailureDestroyed(), false, 0, true},
        {"level down", EnhanceResult::FailureLevelDown(4), false, 4, false},
        {"level kept", EnhanceResult::FailureLevelMaintained(5), false, 5, false},
        {"error", EnhanceResult::Error("no such item"), false, 0, false},
    };
    // Five results must give five different texts, so a player can tell the outcomes apart. For an
    // error the text is the one the caller supplied.
    std::set<std::string> reasons;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.success, row.result.success);
        EXPECT_EQ(row.newLevel, row.result.newLevel);
        EXPECT_EQ(row.destroyed, row.result.destroyed);
        EXPECT_FALSE(row.result.reason.empty());
        reasons.insert(row.result.reason);
    }
    EXPECT_EQ(reasons.size(), 5u);
    EXPECT_EQ(EnhanceResult::Error("no such item").reason, "no such item");
}

}  // namespace
}  // namespace game
