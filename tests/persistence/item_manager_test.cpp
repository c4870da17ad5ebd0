// The item catalogue as the game looks it up: its registration in the world, the installed
// content, pouch templates, and equipment totals of worn pieces with their levels and sets.
#include "persistence/item_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/object_template.h"
#include "rules/game_content.h"
#include "support/language_world.h"

namespace game {
namespace {

// Sets only the id, name, rarity and slot; stats keep the defaults of ItemData, so a test that
// needs STR or critical chance sets it on the returned copy. The name is built from the id, for
// example "item 5".
ItemData Item(int id, ItemRarity rarity, EquipmentSlot slot = EquipmentSlot::Armor) {
    ItemData item;
    item.itemUniqueId = id;
    item.itemName = "item " + std::to_string(id);
    item.rarity = rarity;
    item.equipmentSlot = slot;
    return item;
}

// A set tier whose bonus is STR alone, so a single number in the totals tells which tiers applied.
ItemSetBonus Tier(int pieces, int bonusSTR) {
    ItemSetBonus tier;
    tier.requiredPieces = pieces;
    tier.bonusSTR = bonusSTR;
    return tier;
}

class ItemManagerTest : public testing::Test {
protected:
    // Builds a manager on a fresh game object from the given lists. In a world that already has a
    // manager, the new one destroys its own object, so a reference returned by a second call must
    // not be kept past the next step.
    ItemManager& Catalogue(std::vector<ItemData> items, std::vector<ItemSetData> sets = {},
                           std::vector<std::string> pouches = {}) {
        return engine::GameObject::Create("items").AddComponent<ItemManager>(std::move(items), std::move(sets),
                                                                             std::move(pouches));
    }

    testing_support::LanguageWorld world;
};

// The second manager neither replaces the first nor adds its items to it: id 1 is still found
// through Instance() and id 2 is not. The step comes before the checks so that the destroyed
// object is gone when the managers are counted.
TEST_F(ItemManagerTest, TheFirstManagerOfAWorldStaysInCharge) {
    ItemManager& first = Catalogue({Item(1, ItemRarity::Normal)});
    Catalogue({Item(2, ItemRarity::Normal)});  // destroys its own object
    world.world.Step(0.1f);

    EXPECT_EQ(ItemManager::Instance(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<ItemManager>().size(), 1u);
    EXPECT_NE(ItemManager::Instance()->GetItemData(1), nullptr);
    EXPECT_EQ(ItemManager::Instance()->GetItemData(2), nullptr);
}

// Covers the constructor without arguments, where items and sets both come from the installed
// GameContent. The lookups then have to work on that content: by id, by set membership, by slot
// and by rarity.
TEST_F(ItemManagerTest, AManagerWithoutListsTakesTheInstalledContent) {
    auto content = std::make_shared<GameContent>();
    content->items = {Item(5, ItemRarity::Rare, EquipmentSlot::Ring), Item(6, ItemRarity::Rare)};
    ItemSetData set;
    set.setType = ItemSetType::Novice;
    set.itemIds = {5};
    content->itemSets = {set};
    // The content has to be installed before the component is added below, since the manager is
    // given no lists of its own.
    GameContent::Install(world.world, content);

    const ItemManager& items = engine::GameObject::Create("items").AddComponent<ItemManager>();
    EXPECT_NE(items.GetItemData(6), nullptr);
    EXPECT_EQ(items.GetItemSetType(5), ItemSetType::Novice);
    ASSERT_EQ(items.GetItemsBySlot(EquipmentSlot::Ring).size(), 1u);
    EXPECT_EQ(items.GetItemsBySlot(EquipmentSlot::Ring)[0]->itemUniqueId, 5);
    EXPECT_EQ(items.GetItemsByRarity(ItemRarity::Rare).size(), 2u);
}

TEST_F(ItemManagerTest, PouchTemplatesByRarity) {
    // Only "pouch_rare" is put in the library, while the catalogue below names two pouches. That
    // separates a name without a template from an index without a name.
    engine::TemplateLibrary::Of(world.world)
        .Add(std::make_shared<engine::Template>(engine::Template::Parse(nlohmann::json::object(), "pouch_rare", "test")));
    std::vector<engine::LogRecord> log;
    const auto capture = world.CaptureLog(log);
    const ItemManager& items = Catalogue({}, {}, {"pouch_normal", "pouch_rare"});

    // The argument is the rarity as an index into the list of pouch names, so 1 leads to
    // "pouch_rare". Index 2 lies just past the list and -1 before it; both give null instead of
    // reading outside it.
    EXPECT_NE(items.GetItemPouchPrefab(1), nullptr);
    EXPECT_EQ(items.GetItemPouchPrefab(0), nullptr) << "a named template the library lacks";
    EXPECT_EQ(items.GetItemPouchPrefab(2), nullptr);
    EXPECT_EQ(items.GetItemPouchPrefab(-1), nullptr);
    // One record each for 0, 2 and -1. The capture starts before the catalogue is built, so the
    // count also shows that building it with an unknown template name logs nothing.
    EXPECT_EQ(log.size(), 3u) << "each missing pouch is logged";
}

// The three stats are chosen so that each scaled value ends in exactly one half, where rounding
// modes differ. Rounding half up would give 11, 8 and 5, and cutting off would give 10, 7 and 4;
// only half to even gives 10, 8 and 4.
TEST_F(ItemManagerTest, WholeNumberStatsScaleWithTheLevelAndRoundHalfToEven) {
    ItemData rare = Item(1, ItemRarity::Rare);  // 0.1 per level: f = 1.5 at +5
    rare.STR = 7;
    rare.DEX = 5;
    rare.CON = 3;
    rare.criticalChance = 0.0f;
    ItemData crit = Item(2, ItemRarity::Rare);
    crit.criticalChance = 2.0f;
    const ItemManager& items = Catalogue({rare, crit});

    const EquipmentStatTotals atFive = items.CalculateEquipmentStats({{1, 5}});
    EXPECT_EQ(atFive.BaseStats, Stats(10, 8, 4, 0, 0)) << "10.5 -> 10, 7.5 -> 8, 4.5 -> 4";
    EXPECT_EQ(atFive.SpecialStats.CriticalChance, 0.0f) << "an item without critical chance adds none at any level";
    // At level 0 the factor is 1, so the item's own stats come through unchanged.
    EXPECT_EQ(items.CalculateEquipmentStats({{1, 0}}).BaseStats, Stats(7, 5, 3, 0, 0));
    // Only growth is checked here: critical chance is a fraction, so the whole-number rounding
    // above is no guide to its exact value.
    EXPECT_GT(items.CalculateEquipmentStats({{2, 3}}).SpecialStats.CriticalChance, 2.0f);
}

// Tiers add up instead of the highest replacing the lower ones: four pieces meet both the 2-piece
// and the 4-piece tier, so STR is 1 + 10 = 11. Three pieces still meet only the first.
TEST_F(ItemManagerTest, EveryMetSetTierApplies) {
    std::vector<ItemData> pieces;
    for (int id = 1; id <= 4; ++id) pieces.push_back(Item(id, ItemRarity::Normal));
    // Item 9 is in the catalogue but not in the set's ids, so wearing it must not raise the piece
    // count.
    pieces.push_back(Item(9, ItemRarity::Normal));
    ItemSetData set;
    set.setType = ItemSetType::ThunderGod;
    set.itemIds = {1, 2, 3, 4};
    set.setBonuses = {Tier(2, 1), Tier(4, 10)};
    const ItemManager& items = Catalogue(pieces, {set});

    // Each worn piece is an item id with its level. The pieces bring no STR of their own, as the
    // first row shows, so the expected number is the set bonus alone.
    struct Row {
        const char* name;
        std::vector<ItemManager::Piece> worn;
        int str;
    };
    const Row rows[] = {
        {"one piece", {{1, 0}}, 0},
        {"two pieces: the first tier", {{1, 0}, {2, 0}}, 1},
        {"three pieces and one of no set", {{1, 0}, {2, 0}, {3, 0}, {9, 0}}, 1},
        {"four pieces: both tiers", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 11},
        {"an id the catalogue lacks counts for no set", {{1, 0}, {77, 0}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(items.CalculateEquipmentStats(row.worn).BaseStats.STR, row.str);
    }
}

// A null map is valid input and means nothing is worn. The second check is needed because
// comparing with a default EquipmentStatTotals alone would also pass if both held the 10s of a new
// Stats record.
TEST_F(ItemManagerTest, NoEquipmentMapGivesAllZeroTotals) {
    const ItemManager& items = Catalogue({Item(1, ItemRarity::Mythic)});
    const EquipmentStatTotals totals = items.CalculateAllEquipmentStatsFromDictionary(nullptr);
    EXPECT_EQ(totals, EquipmentStatTotals{});
    EXPECT_EQ(totals.BaseStats, Stats(0, 0, 0, 0, 0)) << "not a new Stats record's 10";
}

// This world has no inventory behind the manager, so each call has to answer by itself: an empty
// list, 5 slots that are all free, -1 as the expansion cost, and refusals for equipping, enhancing
// and adding.
TEST_F(ItemManagerTest, TheFacadeWithoutAnInventoryGivesItsDefaults) {
    std::vector<engine::LogRecord> log;
    const auto capture = world.CaptureLog(log);
    ItemManager& items = Catalogue({Item(1, ItemRarity::Normal)});
    EXPECT_TRUE(items.Inventory().empty());
    EXPECT_EQ(items.CurrentInventorySize(), 5);
    EXPECT_EQ(items.FreeSlots(), 5);
    EXPECT_FALSE(items.IsInventoryFull());
    EXPECT_EQ(items.GetInventoryExpansionCost(), -1);
    EXPECT_FALSE(items.EquipItem("none", 0));
    EXPECT_FALSE(items.EnhanceItem("none").reason.empty());
    EXPECT_FALSE(items.AddItem(1, "drop"));
    // The count is taken after all the calls, so it also shows that the refused equip and enhance
    // stay out of the log.
    ASSERT_EQ(log.size(), 1u) << "only a lost item is logged";
    EXPECT_EQ(log[0].level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace game
