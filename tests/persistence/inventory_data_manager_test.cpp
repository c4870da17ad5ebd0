// The inventory on the real hub: adding with auto-sell and the capacity rule, the full-inventory
// notice, announcements and acquisition logs, selling, enhancement with scripted draws,
// equipping, capacity purchases and a reload.
#include "persistence/inventory_data_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/user_data_parser.h"
#include "platform/database/path.h"
#include "rules/item_enhance_rules.h"
#include "support/roster_fixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::HeroJson;
using testing_support::ItemJson;
using testing_support::PlayerNode;

// The write counter stays at zero until a test calls CountInventoryWrites, so the writes made
// while the player is loaded can be left out of the count.
class InventoryTest : public testing_support::RosterTest {
protected:
    // Counts the writes that reach the inventory node from now on.
    void CountInventoryWrites() {
        // The callback captures this, so the subscription must not outlive the fixture. It is
        // declared after the counter and is therefore destroyed before it.
        inventoryWatch = backend.database.Watch(platform::database::Path::Parse(client.UserPath("inventory")),
                                                [this](const auto&...) { ++inventoryWrites; });
    }
    int inventoryWrites = 0;
    engine::Subscription inventoryWatch;
};

// The hero management screen with its detail panel on a child object.
class FakeHeroScreen final : public engine::Component, public IHeroManagementScreen {};
// A panel that records instead of drawing: refreshes gains the hero index at each SetHeroData
// call, so a test reads both how often and for whom the panel was refreshed. The initial shown of
// -1 matches no roster index.
class FakeDetailPanel final : public engine::Component, public IHeroDetailPanel {
public:
    int shown = -1;
    std::vector<int> refreshes;
    [[nodiscard]] int ShownHeroIndex() const override { return shown; }
    void SetHeroData(int heroIndex, const std::shared_ptr<HeroData>&) override { refreshes.push_back(heroIndex); }
};

// The parentheses matter: they pick the vector's count-and-value constructor. With braces, json's
// implicit conversions would give a two-element list holding the count and the item.
std::vector<json> Unworn(int count, int id = 102) { return std::vector<json>(static_cast<std::size_t>(count), ItemJson(id)); }

TEST_F(InventoryTest, OnlyUnwornItemsCountAgainstTheCapacity) {
    // Five loose items meet the capacity of 5 exactly. The sixth is worn by hero 0, so UsedSlots
    // must still answer 5, not 6.
    std::vector<json> items = Unworn(5);
    items.push_back(ItemJson(101, 0, 0, "MainWeapon"));
    Load(PlayerNode({HeroJson(1)}, 0, 4, items));
    EXPECT_EQ(Inventory().UsedSlots(), 5);
    EXPECT_TRUE(Inventory().IsInventoryFull());

    // Full: refused, with at most one notice per 10 s and none in the first 10 s of game time.
    EXPECT_FALSE(Inventory().AddItem(103, false, false, "drop"));
    // The refusal itself is still reported by the return value; just the chat line is held back
    // this early.
    EXPECT_TRUE(chatWindow->lines.empty());
    // At 10.5 s the opening quiet period is over. Two refusals at the same moment then leave one
    // line, because the second falls inside the interval started by the first.
    RunUntil(10.5);
    EXPECT_FALSE(Inventory().AddItem(103, false, false, "drop"));
    EXPECT_FALSE(Inventory().AddItem(103, false, false, "drop"));
    EXPECT_EQ(chatWindow->lines, std::vector<std::string>{InventoryDataManager::ResolveInventoryFullText()});
    // 21.0 s is 10.5 s after the last notice, so the interval has run out and a second line is
    // due.
    RunUntil(21.0);
    EXPECT_FALSE(Inventory().AddItem(103, false, false, "drop"));
    EXPECT_EQ(chatWindow->lines.size(), 2u);

    // Wearing one of the five frees its slot.
    ASSERT_TRUE(Inventory().EquipItem(ItemAt(0), 0, EquipmentSlot::Armor));
    // Equipping leaves four loose items, so this one becomes the fifth and fits. The list then
    // holds five loose and two worn items, seven in all, with the new one last at index 6 and the
    // capacity still 5.
    ASSERT_TRUE(Inventory().AddItem(103, false, false, "drop"));
    Step();
    EXPECT_EQ(Stored("inventory/items").size(), 7u);
    EXPECT_EQ(Stored("inventory/items/6/itemUniqueId"), 103);
    EXPECT_EQ(Stored("inventory/inventorySize"), 5);
}

TEST_F(InventoryTest, MarkedItemsAreSoldOnDropAtTheirLevelZeroPrice) {
    const int byRarity[] = {102, 201, 301, 401};
    for (int id : byRarity) {
        SCOPED_TRACE(id);
        // A fresh load for each id starts with an empty inventory, so the emptiness and size
        // checks below concern this id alone. The gold must be read after it, since the load
        // replaces the purse.
        Load(PlayerNode({HeroJson(1)}));
        AutoSell().EnableAutoSell(id);
        const std::int64_t gold = Gold();
        ASSERT_TRUE(ItemManager::Instance()->AddItem(id, "drop"));
        EXPECT_EQ(Gold(), gold + ItemEnhanceRules::GetEnhancedSellPrice(ItemManager::Instance()->GetItemData(id), 0));
        EXPECT_TRUE(Inventory().Inventory().empty()) << "a sold drop never takes a slot";
        EXPECT_TRUE(chat->announcements.empty());

        // The shop's purchase skips the auto-sell.
        ASSERT_TRUE(Inventory().AddItem(id, true, true, "shop"));
        EXPECT_EQ(Inventory().Inventory().size(), 1u);
        // The balance has not moved since the sale: AddItem takes no payment for the item, so
        // charging for it is left to the caller.
        EXPECT_EQ(Gold(), gold + ItemEnhanceRules::GetEnhancedSellPrice(ItemManager::Instance()->GetItemData(id), 0));
    }
    Step(2);
    // The loop made four automatic sales and four purchases, yet two logs result. A sold drop
    // therefore leaves no log, even for 301 and 401, and neither do the purchases of 102 and 201.
    EXPECT_EQ(backend.Peek("itemAcquisitionLogs").size(), 2u) << "the Legendary and the Mythic purchase";
}

TEST_F(InventoryTest, DropsAreAnnouncedAndLoggedByRarity) {
    Load(PlayerNode({HeroJson(1)}));
    ASSERT_TRUE(ItemManager::Instance()->AddItem(201, "drop"));  // Rare: no log
    ASSERT_TRUE(ItemManager::Instance()->AddItem(301, "boss"));  // Legendary, announced
    Step();
    // The second argument is false, so auto-sell may apply, while the third is true and silences
    // the announcement. The log is written regardless, which is why two logs stand against one
    // announcement.
    ASSERT_TRUE(Inventory().AddItem(301, false, true, "boss"));  // not announced again
    Step(2);
    ASSERT_EQ(chat->announcements.size(), 1u);
    EXPECT_EQ(chat->announcements[0].itemName, "item 301");
    EXPECT_EQ(chat->announcements[0].rarity, static_cast<int>(ItemRarity::Legendary));
    const json logs = backend.Peek("itemAcquisitionLogs");
    ASSERT_EQ(logs.size(), 2u) << logs.dump();
    // A json object is ordered by key, so begin() need not be the earlier log. The check holds
    // either way, because both items came from "boss".
    EXPECT_EQ(logs.begin()->value("source", ""), "boss");
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means the key begins with this text.
    EXPECT_EQ(logs.begin().key().rfind("item 301@", 0), 0u) << "the base name, not the localised one";
}

TEST_F(InventoryTest, SellingManyPaysOnceSavesOnceAndTakesWornItemsOff) {
    // Wearing is recorded on both sides, in the hero's equipments and in the item's own hero index
    // and slot. Test data for a worn item has to fill in both, with the same level.
    Load(PlayerNode({HeroJson(1, 0, {{"equipments", {{"Armor", {{"itemUniqueId", 201}, {"enhanceLevel", 2}}}}}})}, 0, 4,
                    {ItemJson(102, 3), ItemJson(201, 2, 0, "Armor"), ItemJson(103)}));
    // The ids are collected before the sale because ItemAt goes by position and positions shift
    // once items leave. The list mixes two real items with an unknown id and a repeat of the
    // first, so 2 is the right count: neither the unknown id nor the repeat is sold or paid.
    const std::vector<std::string> ids = {ItemAt(0), "missing", ItemAt(1), ItemAt(0)};
    int goldEvents = 0;
    engine::Subscription gold = ResourceManager::OnGoldChanged().Subscribe([&](std::int64_t) { ++goldEvents; });
    CountInventoryWrites();
    const std::int64_t before = Gold();
    const auto* armour = ItemManager::Instance()->GetItemData(201);
    const auto* plain = ItemManager::Instance()->GetItemData(102);

    EXPECT_EQ(Inventory().SellMultipleItems(ids), 2);
    EXPECT_EQ(Gold(), before + ItemEnhanceRules::GetEnhancedSellPrice(plain, 3) + ItemEnhanceRules::GetEnhancedSellPrice(armour, 2));
    // Subscribers hear of one combined payment, not one per item.
    EXPECT_EQ(goldEvents, 1);
    EXPECT_EQ(inventoryWrites, 1);
    EXPECT_TRUE(Roster().HeroAt(0)->equipments.empty()) << "the worn item came off its hero first";
    Step();
    EXPECT_TRUE(Stored("heroes/0/equipments").is_null());
    // Item 103 stood at index 2 and is now stored under "0". The list is renumbered without gaps,
    // and comparing the whole node shows that no entry remains under the old keys.
    EXPECT_EQ(Stored("inventory/items"), (json{{"0", ItemJson(103)}}));

    // An empty list sells nothing and also writes nothing, so the counter keeps its value from the
    // sale above.
    EXPECT_EQ(Inventory().SellMultipleItems({}), 0);
    EXPECT_EQ(inventoryWrites, 1);
}

TEST_F(InventoryTest, EnhancementWithScriptedDraws) {
    // Normal weapons and rings are safe up to +4; above, a failed weapon is destroyed below 0.7
    // and loses a level otherwise, a failed ring is destroyed below 0.2, loses a level below 0.7
    // and stays otherwise.
    struct Row {
        const char* name;
        int item;
        int level;
        bool worn;
        // The first draw decides success. A second is taken when an attempt above +4 fails, to
        // choose the outcome: for the weapon at 5, 0.1 is below 0.7 and destroys it; for the ring
        // at 5, 0.9 is not below 0.7, so it stays. At level 3 a failure needs no second draw and
        // gives level 2.
        std::vector<double> draws;
        EnhanceResult expected;
        bool gone;
    };
    const Row rows[] = {
        {"success of a worn item", 101, 0, true, {0.0}, EnhanceResult::Success(1), false},
        {"a lost level at 0 keeps the level", 101, 0, false, {1.0}, EnhanceResult::FailureLevelMaintained(0), false},
        {"a lost level of a worn item", 101, 3, true, {1.0}, EnhanceResult::FailureLevelDown(2), false},
        {"a worn weapon destroyed", 101, 5, true, {1.0, 0.1}, EnhanceResult::FailureDestroyed(), true},
        {"a ring that stays", 103, 5, false, {1.0, 0.9}, EnhanceResult::FailureLevelMaintained(5), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string slot = row.item == 101 ? "MainWeapon" : "Ring";
        json equipments = json::object();
        if (row.worn) equipments[slot] = {{"itemUniqueId", row.item}, {"enhanceLevel", row.level}};
        // An owner index of -1 with an empty slot name marks an item nobody wears.
        Load(PlayerNode({HeroJson(1, 0, {{"equipments", equipments}})}, 0, 4,
                        {ItemJson(row.item, row.level, row.worn ? 0 : -1, row.worn ? slot : "")}));
        const std::string id = ItemAt(0);
        const std::int64_t gold = Gold();
        // The cost is asked for before the attempt, while the item still exists at its old level.
        // After a destruction the id would no longer name an item.
        const std::int64_t cost = Inventory().GetEnhanceCost(id);
        client.world->random().Script(row.draws);

        EXPECT_EQ(Inventory().EnhanceItem(id), row.expected);
        // A leftover draw would mean the attempt took fewer random numbers than the row describes,
        // so this pins the number of draws as well as the outcome.
        EXPECT_EQ(DrawsLeft(), 0u);
        // The price is paid whatever the outcome, including a destroyed item and a level that did
        // not change.
        EXPECT_EQ(Gold(), gold - cost);
        Step();
        // Destroying a worn item must clear the hero's slot too, or the hero would keep wearing
        // something that no longer exists. Emptied nodes read back as null. The continue is needed
        // because the checks below reach for item 0, which is gone.
        if (row.gone) {
            EXPECT_TRUE(Inventory().Inventory().empty());
            EXPECT_TRUE(Stored("inventory/items").is_null());
            EXPECT_FALSE(Roster().HeroAt(0)->equipments.contains(slot));
            EXPECT_TRUE(Stored("heroes/0/equipments").is_null());
            continue;
        }
        const ItemInstance& item = Inventory().Inventory().at(0);
        EXPECT_EQ(item.enhanceLevel, row.expected.newLevel);
        // Failed attempts count as well as successful ones.
        EXPECT_EQ(item.totalEnhanceAttempts, 1);
        if (row.worn) {
            // The hero's slot holds its own copy of the level, so a change to a worn item has to
            // reach that copy in memory and in the database.
            EXPECT_EQ(Roster().HeroAt(0)->equipments.at(slot).enhanceLevel, row.expected.newLevel);
            EXPECT_EQ(Stored("heroes/0/equipments/" + slot + "/enhanceLevel"), row.expected.newLevel);
        }
        // Rows whose level stays put make no claim about the stored value.
        if (row.expected.newLevel != row.level) {
            EXPECT_EQ(Stored("inventory/items/0/enhanceLevel"), row.expected.newLevel);
        }
    }
}

TEST_F(InventoryTest, TheDetailPanelShowingTheWearerIsRefreshed) {
    Load(PlayerNode({HeroJson(1, 0, {{"equipments", {{"Ring", {{"itemUniqueId", 103}, {"enhanceLevel", 0}}}}}}), HeroJson(2)}, 0,
                    4, {ItemJson(103, 0, 0, "Ring"), ItemJson(102)}));
    engine::GameObject& screen = engine::GameObject::Create("HeroManagement");
    screen.AddComponent<FakeHeroScreen>();
    FakeDetailPanel& panel = engine::GameObject::Create("Detail", &screen.transform()).AddComponent<FakeDetailPanel>();

    // The ring is worn by hero 0 while the panel shows hero 1.
    panel.shown = 1;  // another hero: no refresh
    // One draw for each of the next two attempts; both succeed and start below +4.
    Script({0.0, 0.0});
    EXPECT_TRUE(Inventory().EnhanceItem(ItemAt(0)).success);
    EXPECT_TRUE(panel.refreshes.empty());
    panel.shown = 0;
    EXPECT_TRUE(Inventory().EnhanceItem(ItemAt(0)).success);
    EXPECT_EQ(panel.refreshes, std::vector<int>{0});
    // Deactivating the parent also makes the child panel inactive in the hierarchy. The panel
    // still shows hero 0, so the closed screen is the sole reason the next success adds no
    // refresh.
    screen.SetActive(false);  // a closed screen is not refreshed
    Script({0.0});
    EXPECT_TRUE(Inventory().EnhanceItem(ItemAt(0)).success);
    EXPECT_EQ(panel.refreshes.size(), 1u);
}

TEST_F(InventoryTest, EnhancementRefusalsTakeNothing) {
    // Item 501 stands at its highest level at 2. Item 101 could go further, but the purse is
    // empty.
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(501, 2), ItemJson(101)}, /*gold=*/0));
    const EnhanceResult atMax = Inventory().EnhanceItem(ItemAt(0));
    EXPECT_FALSE(atMax.success);
    EXPECT_FALSE(atMax.reason.empty());
    EXPECT_EQ(Inventory().EnhanceItem(ItemAt(1)), EnhanceResult::Error(InventoryDataManager::NotEnoughGoldText()));
    EXPECT_EQ(Inventory().EnhanceItem("missing").success, false);
    // A refusal is not an attempt, so the counter that also rises on failed rolls stays at 0.
    EXPECT_EQ(Inventory().Inventory()[1].totalEnhanceAttempts, 0);
}

// The roster and the inventory each announce their side of one move, in the order it happens:
// the old wearer's slot clears, the items come off, the new slot fills, the item goes on.
TEST_F(InventoryTest, EachSideAnnouncesItsPartOfAMoveInOrder) {
    Load(PlayerNode({HeroJson(1, 0, {{"equipments", {{"Armor", {{"itemUniqueId", 102}, {"enhanceLevel", 0}}}}}}),
                     HeroJson(2, 0, {{"equipments", {{"Armor", {{"itemUniqueId", 201}, {"enhanceLevel", 1}}}}}})},
                    0, 4, {ItemJson(102, 0, 0, "Armor"), ItemJson(201, 1, 1, "Armor")}));
    std::vector<std::string> events;
    engine::Subscription slots = HeroDataManager::OnEquipmentChanged().Subscribe(
        [&](const std::shared_ptr<HeroData>& hero, const std::string& slot, const EquipmentData* entry) {
            // A null entry stands for a slot that was emptied.
            events.push_back("hero " + std::to_string(hero->heroUniqueId) + " " + slot + " " +
                             (entry ? std::to_string(entry->itemUniqueId) : std::string("cleared")));
        });
    engine::Subscription off = InventoryDataManager::OnItemUnequipped().Subscribe(
        [&](const ItemInstance& item) { events.push_back(std::to_string(item.itemUniqueId) + " off"); });
    engine::Subscription on = InventoryDataManager::OnItemEquipped().Subscribe(
        [&](const ItemInstance& item, int hero, const std::string& slot) {
            events.push_back(std::to_string(item.itemUniqueId) + " on " + std::to_string(hero) + " " + slot);
        });
    ASSERT_TRUE(Inventory().EquipItem(ItemAt(1), 0, EquipmentSlot::Armor));
    // Roster events name heroes by unique id, item events by roster index, so "hero 1 Armor 201"
    // and "201 on 0 Armor" concern the same hero. Hero 1's slot goes straight from 102 to 201,
    // with no "cleared" event between; a listener must treat a filled slot as a replacement.
    EXPECT_EQ(events, (std::vector<std::string>{"hero 2 Armor cleared", "201 off", "102 off", "hero 1 Armor 201",
                                                "201 on 0 Armor"}));
    events.clear();
    ASSERT_TRUE(Inventory().UnequipItem(ItemAt(1)));
    EXPECT_EQ(events, (std::vector<std::string>{"hero 1 Armor cleared", "201 off"}));
}

// The inventory works on the record's own branch: the record never holds a stale copy, and a
// record without the branch is given the one its owner holds.
TEST_F(InventoryTest, TheRecordsInventoryBranchIsTheInventoryItself) {
    const std::shared_ptr<UserData> record = Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(102)}));
    ASSERT_TRUE(record->inventory);
    // Comparing addresses proves that both names lead to the same vector, not to two equal ones.
    // The changes below are then read through the record without a save or reload.
    EXPECT_EQ(&record->inventory->items, &Inventory().Inventory());
    ASSERT_TRUE(Inventory().AddItem(103, true, true, "shop"));
    ASSERT_TRUE(Inventory().ExpandInventory());
    ASSERT_TRUE(Inventory().EquipItem(ItemAt(1), 0, EquipmentSlot::Ring));
    ASSERT_EQ(record->inventory->items.size(), 2u);
    EXPECT_EQ(record->inventory->items[1].equippedHeroIndex, 0);
    EXPECT_EQ(record->inventory->inventorySize, 6);

    json bare = PlayerNode({HeroJson(1)});
    bare.erase("inventory");
    const std::shared_ptr<UserData> without = Load(bare);
    ASSERT_TRUE(without->inventory);
    // Comparing the shared pointers checks identity: the record received the manager's own branch,
    // here with the starting capacity of 5.
    EXPECT_EQ(without->inventory, Inventory().InventoryBranch());
    EXPECT_EQ(Inventory().CurrentInventorySize(), 5);
    ASSERT_TRUE(Inventory().AddItem(102, true, true, "shop"));
    EXPECT_EQ(without->inventory->items.size(), 1u);
}

TEST_F(InventoryTest, EquippingMovesItemsBetweenHeroesAndSlots) {
    Load(PlayerNode({HeroJson(1, 0, {{"equipments", {{"Armor", {{"itemUniqueId", 102}, {"enhanceLevel", 0}}}}}}),
                     HeroJson(2, 0, {{"equipments", {{"Armor", {{"itemUniqueId", 201}, {"enhanceLevel", 1}}}}}})},
                    0, 4, {ItemJson(102, 0, 0, "Armor"), ItemJson(201, 1, 1, "Armor"), ItemJson(103)}));
    int equippedEvents = 0;
    int equippedWithHeroEvents = 0;
    engine::Subscription equipped = ItemManager::OnItemEquipped().Subscribe(
        [&](const ItemInstance&, int, const std::string&) { ++equippedEvents; });
    engine::Subscription equippedWithHero = ItemManager::OnItemEquippedWithHero().Subscribe(
        [&](const ItemInstance&, int, const std::string&) { ++equippedWithHeroEvents; });
    std::vector<std::string> off;
    engine::Subscription unequipped = InventoryDataManager::OnItemUnequippedWithHero().Subscribe(
        [&](const ItemInstance& item, int hero) { off.push_back(std::to_string(item.itemUniqueId) + " off " + std::to_string(hero)); });

    // The Rare armour, worn by hero 1, goes to hero 0, whose own armour comes off.
    ASSERT_TRUE(Inventory().EquipItem(ItemAt(1), 0, EquipmentSlot::Armor));
    // The item being moved leaves its old wearer before the target's armour comes off. The index
    // reported is the hero who wore the item, although the item itself no longer refers to that
    // hero afterwards.
    EXPECT_EQ(off, (std::vector<std::string>{"201 off 1", "102 off 0"}));
    EXPECT_TRUE(Roster().HeroAt(1)->equipments.empty());
    EXPECT_EQ(Roster().HeroAt(0)->equipments.at("Armor").itemUniqueId, 201);
    Step();
    EXPECT_TRUE(Stored("heroes/1/equipments").is_null());
    // The enhancement level travels with the item into the new wearer's slot.
    EXPECT_EQ(Stored("heroes/0/equipments/Armor"), (json{{"itemUniqueId", 201}, {"enhanceLevel", 1}}));
    EXPECT_EQ(Stored("inventory/items/0/equippedHeroIndex"), -1);
    EXPECT_EQ(Stored("inventory/items/0/equippedSlot"), "");
    EXPECT_EQ(Stored("inventory/items/1/equippedHeroIndex"), 0);
    EXPECT_EQ(Stored("inventory/items/1/equippedSlot"), "Armor");

    // A hero index outside the roster is refused.
    EXPECT_FALSE(Inventory().EquipItem(ItemAt(2), 2, EquipmentSlot::Ring));
    EXPECT_FALSE(Inventory().Inventory()[2].IsEquipped());

    // The facade takes the slot from the catalogue; taking off clears the hero's slot.
    ASSERT_TRUE(ItemManager::Instance()->EquipItem(ItemAt(2), 1));
    EXPECT_EQ(Inventory().Inventory()[2].equippedSlot, "Ring");
    ASSERT_TRUE(Inventory().UnequipItem(ItemAt(2)));
    // The second call finds the item already off and reports false.
    EXPECT_FALSE(Inventory().UnequipItem(ItemAt(2)));
    // The two events are the armour move and the ring. They reach ItemManager's subscribers even
    // though the armour went through the inventory directly, and the refused equip raised none.
    EXPECT_EQ(equippedEvents, 2);
    EXPECT_EQ(equippedWithHeroEvents, 2);
    Step();
    EXPECT_TRUE(Stored("heroes/1/equipments").is_null());
}

TEST_F(InventoryTest, CapacityIsBoughtOneSlotAtATimeUpToOneHundred) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {}, /*gold=*/1000));
    EXPECT_EQ(Inventory().GetInventoryExpansionCost(), 1000);
    // Gold equal to the price is enough, which leaves 0 and makes the next purchase, at 1300,
    // fail.
    ASSERT_TRUE(Inventory().ExpandInventory());
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Inventory().CurrentInventorySize(), 6);
    EXPECT_EQ(Inventory().GetInventoryExpansionCost(), 1300);
    EXPECT_FALSE(Inventory().ExpandInventory()) << "not enough gold";
    Step();
    EXPECT_EQ(Stored("inventory/inventorySize"), 6);

    // The large purse rules out a lack of gold, so the refusal comes from the limit of 100. The
    // cost of -1 is a marker that nothing is for sale, not an amount to be paid.
    Load(PlayerNode({HeroJson(1)}, 0, 4, {}, 1'000'000'000, /*inventorySize=*/100));
    EXPECT_EQ(Inventory().GetInventoryExpansionCost(), -1);
    EXPECT_FALSE(Inventory().ExpandInventory());
    EXPECT_EQ(Inventory().CurrentInventorySize(), 100);
}

TEST_F(InventoryTest, AReloadGivesNewInstanceIdsAndEverythingElseAsSaved) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(102, 0, 0, "Armor"), ItemJson(103, 4)}));
    // Locking gives isLocked a value other than its default, so losing it on the way through the
    // database would show.
    Inventory().SetItemLocked(ItemAt(1), true);
    // This has to be a copy: the reload replaces the manager's list, and a reference would compare
    // the new items with themselves.
    const std::vector<ItemInstance> before = Inventory().Inventory();
    Step();
    Load(Stored());
    const std::vector<ItemInstance>& after = Inventory().Inventory();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        // Instance ids do not survive a reload, so an id kept from before must not be used to look
        // up an item afterwards. Position in the list is what pairs the old and new items here.
        EXPECT_NE(after[i].instanceId, before[i].instanceId);
        ItemInstance same = after[i];
        same.instanceId = before[i].instanceId;
        EXPECT_EQ(same.itemUniqueId, before[i].itemUniqueId);
        EXPECT_EQ(same.enhanceLevel, before[i].enhanceLevel);
        EXPECT_EQ(same.isLocked, before[i].isLocked);
        EXPECT_EQ(same.equippedHeroIndex, before[i].equippedHeroIndex);
        EXPECT_EQ(same.equippedSlot, before[i].equippedSlot);
    }
}

}  // namespace
}  // namespace game
