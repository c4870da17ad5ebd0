/*
 * Checks the state of a newly made owned item and the identifier it receives. The catalogue id and
 * the instance id are separate: many instances may share the first, none the second.
 */
#include "rules/item_instance.h"

#include <gtest/gtest.h>

#include "engine/random.h"

#include <regex>
#include <set>

namespace game {
namespace {

TEST(ItemInstance, StartsUnwornUnlockedAtLevelZero) {
    const ItemInstance empty;
    EXPECT_EQ(empty.itemUniqueId, 0);
    EXPECT_EQ(empty.originalItemId, 0);
    // The single argument sets both item ids. The hero index uses -1 for unworn because 0 is a
    // valid index.
    const ItemInstance item(42);
    EXPECT_EQ(item.itemUniqueId, 42);
    EXPECT_EQ(item.originalItemId, 42);
    EXPECT_EQ(item.enhanceLevel, 0);
    EXPECT_EQ(item.equippedHeroIndex, -1);
    EXPECT_FALSE(item.IsEquipped());
    EXPECT_EQ(item.equippedSlot, ItemInstance::kNotEquippedSlot);
    EXPECT_FALSE(item.isLocked);
    EXPECT_EQ(item.totalEnhanceCost, 0);
    EXPECT_EQ(item.totalEnhanceAttempts, 0);
}

TEST(ItemInstance, EachGetsAFreshVersionFourId) {
    // The fixed 4 marks a random UUID and the [89ab] position its variant; only lower-case digits
    // match.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        const ItemInstance item(1);
        ASSERT_EQ(item.instanceId.size(), 36u);
        ASSERT_TRUE(std::regex_match(item.instanceId, uuid)) << item.instanceId;
        ids.insert(item.instanceId);
    }
    // A repeated id would collapse in the set and lower this count.
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(ItemInstance, IdsDoNotConsumeTheWorldsGameDraws) {
    engine::Random random;
    random.Script({0.25});
    const ItemInstance item;
    EXPECT_EQ(random.ScriptRemaining(), 1u);
}

}  // namespace
}  // namespace game
