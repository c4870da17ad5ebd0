/*
 * Sends one hero and two items through a round trip: the writer turns the records into nodes, the
 * service stores them in one call, and the parser rebuilds a record from the loaded snapshot. The
 * values are picked to show where the stored form loses precision, so three floats are checked
 * against rounded results while the other checked fields must come back unchanged. Loading is a
 * task, so the world is stepped until it completes before its result is read.
 */
#include "persistence/user_data_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "persistence/database_keys.h"
#include "persistence/user_data_parser.h"
#include "support/player_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

using UserDataWriterTest = testing_support::PlayerTest;

// What the writers store, the reader reads back as the same records.
TEST_F(UserDataWriterTest, WrittenHeroesAndItemsReadBackAlike) {
    HeroData hero;
    hero.heroUniqueId = 12;
    hero.originalHeroId = 12;
    hero.isLocked = true;
    // Ring refers to item 205, which is not in the item list written below; both slots must still
    // come back, so reading a hero does not depend on its items being present.
    hero.equipments = {{"MainWeapon", {101, 3}}, {"Ring", {205, 0}}};
    hero.skills = {{3, 2}, {11, 1}};
    hero.skillAutoUse = {{3, false}, {11, true}};
    // Listed as 11 then 3, against numeric order, so sorting the list on either side would fail
    // the comparison.
    hero.originalSkills = std::vector<std::int32_t>{11, 3};
    hero.enhanceLevel = 7;
    hero.isSealed = true;
    hero.totalEnhanceCost = 9'000'000'000LL;
    hero.totalEnhanceAttempts = 40;
    hero.lastHP = 0.5749f;  // kept with two decimals
    hero.lastMP = 0.125f;   // half to even
    // Cool-downs keep one decimal: 2.25 is an exact tie and goes to the even digit, giving 2.2.
    hero.skillCooldowns = {{3, 2.25f}};
    hero.skillEnhanceCosts = std::map<std::int32_t, std::int64_t>{{3, 1500}};
    hero.skillEnhanceAttempts = std::map<std::int32_t, std::int32_t>{{3, 2}};

    ItemInstanceData worn{101, 101, 3, true, 0, "MainWeapon", 700, 4};
    ItemInstanceData loose{33, 33, 0, false, -1, "", 0, 0};

    service.UpdateMultipleData(userId,
                               {{JoinPath({DatabaseKeys::Heroes, "0"}), UserDataWriter::HeroNode(hero)},
                                {JoinPath({DatabaseKeys::Inventory, DatabaseKeys::Items}), UserDataWriter::ItemsNode({worn, loose})}},
                               true);
    engine::Task<std::optional<platform::database::Snapshot>> load = service.LoadUserData(userId);
    ASSERT_TRUE(testing_support::StepUntilCompleted(*world, load));
    const std::shared_ptr<UserData> record = UserDataParser::ParseUserData(load.Result());
    ASSERT_TRUE(record);

    // The size is asserted first because the next line dereferences element 0.
    ASSERT_EQ(record->heroes.size(), 1u);
    const HeroData& read = *record->heroes[0];
    EXPECT_EQ(read.heroUniqueId, 12);
    EXPECT_EQ(read.originalHeroId, 12);
    EXPECT_TRUE(read.isLocked);
    ASSERT_EQ(read.equipments.size(), 2u);
    EXPECT_EQ(read.equipments.at("MainWeapon").itemUniqueId, 101);
    EXPECT_EQ(read.equipments.at("MainWeapon").enhanceLevel, 3);
    EXPECT_EQ(read.equipments.at("Ring").itemUniqueId, 205);
    EXPECT_EQ(read.skills, hero.skills);
    EXPECT_EQ(read.skillAutoUse, hero.skillAutoUse);
    EXPECT_EQ(read.originalSkills, hero.originalSkills);
    EXPECT_EQ(read.enhanceLevel, 7);
    EXPECT_TRUE(read.isSealed);
    EXPECT_EQ(read.totalEnhanceCost, 9'000'000'000LL);
    EXPECT_EQ(read.totalEnhanceAttempts, 40);
    EXPECT_EQ(read.lastHP, 0.57f);
    EXPECT_EQ(read.lastMP, 0.12f);
    EXPECT_THAT(read.skillCooldowns, ElementsAre(Pair(3, 2.2f)));
    EXPECT_EQ(read.skillEnhanceCosts, hero.skillEnhanceCosts);
    EXPECT_EQ(read.skillEnhanceAttempts, hero.skillEnhanceAttempts);

    ASSERT_TRUE(record->inventory);
    ASSERT_EQ(record->inventory->items.size(), 2u);
    // Items are matched by position, so the list must also keep its order.
    for (std::size_t i = 0; i < 2; ++i) {
        const ItemInstanceData& expected = i == 0 ? worn : loose;
        const ItemInstanceData& item = record->inventory->items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.itemUniqueId, expected.itemUniqueId);
        EXPECT_EQ(item.originalItemId, expected.originalItemId);
        EXPECT_EQ(item.enhanceLevel, expected.enhanceLevel);
        EXPECT_EQ(item.isLocked, expected.isLocked);
        EXPECT_EQ(item.equippedHeroIndex, expected.equippedHeroIndex);
        EXPECT_EQ(item.equippedSlot, expected.equippedSlot);
        EXPECT_EQ(item.totalEnhanceCost, expected.totalEnhanceCost);
        EXPECT_EQ(item.totalEnhanceAttempts, expected.totalEnhanceAttempts);
    }
}

}  // namespace
}  // namespace game
