// The inventory screen driven through the UI driver on the real hub: the grid's order and size,
// taps, the double tap and the hold on game time, the selection across refreshes, the action
// buttons, opening for a hero's slot, and the four confirmations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_driver.h"
#include "persistence/item_manager.h"
#include "platform/localization.h"
#include "rules/enum_names.h"
#include "rules/equipment_slot_helper.h"
#include "rules/item_enhance_rules.h"
#include "ui/enhance_confirm_popup.h"
#include "ui/inventory_world.h"
#include "ui/screen_texts.h"
#include "ui/simple_confirm_popup.h"

namespace {

using engine::ui::UiDriver;
using game::EquipmentSlot;
using game::InventoryPaths;
using Paths = game::FieldScreenPaths;
using nlohmann::json;
using testing_support::HeroJson;
using testing_support::ItemJson;
using testing_support::PlayerNode;
namespace texts = game::screen_texts;

using InventoryScreen = testing_support::InventoryScreenTest;

// Gives the name under which a slot is stored. Heroes' equipment and items' equippedSlot both take
// it from here, so the two sides of a loaded save agree. The index must be below the number of
// slots.
std::string SlotName(std::size_t i) { return game::ToString(game::EquipmentSlotHelper::GetAllSlots()[i]); }

// A hero wearing item 101 in each of the first `count` slots.
json HeroWearing(int kind, int count) {
    // Starts as an empty object, because a default json value is null and would be stored as such
    // for a hero who wears nothing.
    json equipments = json::object();
    for (int i = 0; i < count; ++i) equipments[SlotName(static_cast<std::size_t>(i))] = {{"itemUniqueId", 101}, {"enhanceLevel", 0}};
    return HeroJson(kind, 0, {{"equipments", equipments}});
}

TEST_F(InventoryScreen, TheGridListsTheShownHerosItemsSlotBySlotThenTheUnwornOnesWithinTheCapacity) {
    // Expected cells are the capacity plus the shown hero's worn items, up to 100: 20 + 7 = 27, 30
    // + 3 = 33, and 100 + 13 cut to 100. The counter leaves worn items out, so the second row
    // reads 10 although 17 items are loaded.
    struct Row {
        int capacity, wornShown, unworn, wornOthers;
        int cellsShown, filled;
        std::string counter;
    };
    const Row rows[] = {
        {20, 7, 12, 0, 27, 19, "12 / 20"},
        {30, 3, 10, 4, 33, 13, "10 / 30"},
        {100, 13, 100, 0, 100, 100, "100 / 100"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.capacity);
        // Worn items stored in reverse slot order, so the slot-by-slot order shows.
        std::vector<json> items;
        for (int i = row.wornShown - 1; i >= 0; --i) items.push_back(ItemJson(101, 0, 0, SlotName(static_cast<std::size_t>(i))));
        // Kinds and enhancement levels vary, so a grid that sorted the unworn items by either
        // would break the order checked below.
        for (int i = 0; i < row.unworn; ++i) items.push_back(ItemJson(i % 2 == 0 ? 102 : 103, i % 5));
        // These go into the same slots as the shown hero's items but belong to hero index 1, so
        // the owner is what must keep them out of the grid.
        for (int i = 0; i < row.wornOthers; ++i) items.push_back(ItemJson(101, 0, 1, SlotName(static_cast<std::size_t>(i))));
        Load(PlayerNode({HeroWearing(1, row.wornShown), HeroWearing(2, row.wornOthers)}, 0, 4, items, 100000, row.capacity));
        Open();

        int shown = 0;
        int filled = 0;
        for (int i = 0; i < game::InventoryUI::kSlotCount; ++i) {
            if (Cell(i).gameObject().activeSelf()) ++shown;
            if (Cell(i).GetItem() != nullptr) ++filled;
        }
        EXPECT_EQ(shown, row.cellsShown);
        EXPECT_EQ(filled, row.filled);
        EXPECT_EQ(UiDriver::VisibleText(InventoryPaths::SlotCountText), row.counter);
        for (int i = 0; i < row.wornShown; ++i) {
            // Cell i holds slot i although the items were loaded in reverse, so the grid follows
            // the slot order and not the inventory's.
            EXPECT_EQ(Cell(i).GetItem()->equippedSlot, SlotName(static_cast<std::size_t>(i))) << "cell " << i;
        }
        // Then the unworn items in inventory order; the last ones past cell 100 have none.
        const auto& inventory = Inventory().Inventory();
        // Cell and inventory indexes agree from here on, because the shown hero's items were
        // loaded first and fill as many cells as they take places in the inventory. Loading the
        // other hero's items earlier would break this comparison.
        const int firstUnworn = row.wornShown;
        for (int i = firstUnworn; i < row.filled; ++i) {
            EXPECT_EQ(Cell(i).GetItem()->instanceId, inventory[static_cast<std::size_t>(i)].instanceId) << "cell " << i;
        }
        if (row.capacity == 100) {
            // 113 items for 100 cells leave the last 13 without one. This row has no items worn by
            // others, so all of those are unworn.
            for (std::size_t j = inventory.size() - 13; j < inventory.size(); ++j) EXPECT_EQ(CellOf(inventory[j].instanceId), -1);
        }
        for (int i = 0; i < game::InventoryUI::kSlotCount; ++i) {
            const game::ItemInstance* item = Cell(i).GetItem();
            if (item != nullptr) {
                EXPECT_NE(item->equippedHeroIndex, 1) << "another hero's item in cell " << i;
            }
        }
        Ui().CloseInventory();
    }
}

TEST_F(InventoryScreen, TwoTapsWithinThreeTenthsOfASecondEquipAndSelectNothingSlowerOnesSelectTwice) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(102)}));
    Open();
    RunUntil(10.0);
    // Kept as an id, because equipping can move an item to another cell while its id stays the
    // same.
    const std::string id = ItemAt(0);

    Tap(0);
    EXPECT_EQ(SelectedId(), id);
    EXPECT_TRUE(Tooltip().IsShown());
    // Just inside the 0.3 s window, so the next tap completes a double tap and equips. The 0.31 s
    // further down is just outside it.
    Wait(0.29f);
    Tap(0);
    EXPECT_TRUE(Find(id)->IsEquipped());
    EXPECT_EQ(Find(id)->equippedSlot, "Armor");
    // The first tap had selected the item and opened its tooltip; the double tap has to undo both.
    EXPECT_EQ(Ui().SelectedSlot(), nullptr);
    EXPECT_FALSE(Tooltip().IsShown());

    // Long enough that the next tap starts afresh instead of pairing with the double tap before
    // it.
    Wait(1.0f);
    Tap(0);
    Wait(0.31f);
    Tap(0);
    // Had the slow pair counted as a double tap, the worn item would have been taken off.
    EXPECT_TRUE(Find(id)->IsEquipped()) << "no second double tap";
    EXPECT_EQ(SelectedId(), id);
    EXPECT_TRUE(Tooltip().IsShown());
    EXPECT_EQ(Tooltip().CurrentItem()->instanceId, id);

    // A double tap on a worn item takes it off.
    Wait(0.1f);
    // Pairs with the slow second tap 0.1 s earlier. A tap that came too late to complete a double
    // tap can therefore still begin the next one.
    Tap(0);
    EXPECT_FALSE(Find(id)->IsEquipped());
    EXPECT_EQ(Ui().SelectedSlot(), nullptr);
}

TEST_F(InventoryScreen, HoldingAFreeItemOffersTheBulkSaleOnceAndItsClosingClickDoesNothing) {
    Load(PlayerNode({HeroWearing(1, 0)}, 0, 4, {ItemJson(201, 1), ItemJson(102), ItemJson(202, 0)}));
    Open();
    RunUntil(10.0);
    const std::string pressed = ItemAt(0);
    const std::string path = InventoryPaths::Slot(CellOf(pressed));

    UiDriver::Press(path);
    // A step is 0.25 s of game time, so five stay below the hold's length and the sixth reaches
    // it.
    Step(5);  // 1.25 s
    EXPECT_FALSE(Simple().IsShown());
    Step();  // 1.5 s
    ASSERT_TRUE(Simple().IsShown());
    // Two items are offered, 201 and 202. Both are of the pressed item's rarity, while 102 is not.
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage), texts::FormatBulkSellMessage(platform::TextLanguage::Default, "희귀", 2));
    Simple().Hide();
    // Longer than the first hold, with the pointer still down: a timer that started again after
    // the offer would show the popup a second time.
    Step(8);  // held 2 s more: offered once
    EXPECT_FALSE(Simple().IsShown());
    UiDriver::Release(path);
    EXPECT_EQ(Ui().SelectedSlot(), nullptr) << "the click that ends the hold neither selects";
    EXPECT_FALSE(Find(pressed)->IsEquipped()) << "nor equips";

    // Within the double-tap window of the release. Had the click that ended the hold been
    // remembered as a tap, this one would equip the item instead of selecting it.
    Wait(0.1f);
    Tap(CellOf(pressed));
    EXPECT_EQ(SelectedId(), pressed) << "the next tap works normally";
}

TEST_F(InventoryScreen, ALockedOrWornItemIsNeverOfferedForTheBulkSale) {
    json locked = ItemJson(201);
    locked["isLocked"] = true;
    json equipments = {{"Armor", {{"itemUniqueId", 201}, {"enhanceLevel", 0}}}};
    // The worn item appears on both sides, in the hero's equipment and in the item's own slot, so
    // the loaded data is consistent.
    Load(PlayerNode({HeroJson(1, 0, {{"equipments", equipments}})}, 0, 4, {locked, ItemJson(201, 0, 0, "Armor")}));
    Open();
    RunUntil(10.0);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::string path = InventoryPaths::Slot(CellOf(ItemAt(i)));
        UiDriver::Press(path);
        // 2.5 s, well past the 1.5 s at which a free item brings up the popup.
        Step(10);
        EXPECT_FALSE(Simple().IsShown());
        UiDriver::Release(path);
        Wait(1.0f);
    }
}

TEST_F(InventoryScreen, TheSelectionFollowsItsItemToAnotherCell) {
    Load(PlayerNode({HeroJson(1), HeroJson(2)}, 0, 4, {ItemJson(102), ItemJson(103), ItemJson(101)}));
    Open();
    RunUntil(10.0);
    const std::string selected = ItemAt(1);
    Tap(1);
    ASSERT_EQ(SelectedId(), selected);
    // Equipping the last item puts it first: every unworn cell moves one on.
    ASSERT_TRUE(game::ItemManager::Instance()->EquipItem(ItemAt(2), 0));
    EXPECT_EQ(CellOf(selected), 2);
    EXPECT_EQ(SelectedId(), selected);
    EXPECT_TRUE(Cell(2).IsSelected());
    // The old cell must drop its mark, or two cells would look selected.
    EXPECT_FALSE(Cell(1).IsSelected());

    // Worn by another hero, the item leaves the list and takes the selection with it: the item
    // that moves into its cell is not what the action buttons act on.
    ASSERT_TRUE(game::ItemManager::Instance()->EquipItem(selected, 1));
    // Hero index 1 is not the one shown, so its worn items have no cell.
    EXPECT_EQ(CellOf(selected), -1);
    EXPECT_EQ(Ui().SelectedSlot(), nullptr);
    EXPECT_FALSE(UiDriver::IsShown(InventoryPaths::SellButton));
}

TEST_F(InventoryScreen, TheActionButtonsFollowTheSelectedItem) {
    json locked = ItemJson(102);
    locked["isLocked"] = true;
    json equipments = {{"MainWeapon", {{"itemUniqueId", 101}, {"enhanceLevel", 0}}}};
    // The four items are listed in the order of the rows below, whose item field is an index into
    // this inventory and not a cell number.
    Load(PlayerNode({HeroJson(1, 0, {{"equipments", equipments}})}, 0, 4,
                    {ItemJson(101, 0, 0, "MainWeapon"), ItemJson(103, 3), locked, ItemJson(501, 2)}));
    Open();
    RunUntil(10.0);
    struct Row {
        const char* name;
        std::size_t item;
        bool enhance;
        bool sell;
        const game::LocalizedText* label;
    };
    // A worn item can be enhanced but not sold, a locked one neither, and one at its maximum level
    // sold but not enhanced. The lock button stays in all four cases; its label alone changes.
    const Row rows[] = {
        {"worn", 0, true, false, &texts::LockLabel},
        {"free", 1, true, true, &texts::LockLabel},
        {"locked", 2, false, false, &texts::UnlockLabel},
        {"at its maximum level", 3, false, true, &texts::LockLabel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The item is looked up through its id, so the row does not depend on where the grid
        // places it.
        Tap(CellOf(ItemAt(row.item)));
        EXPECT_TRUE(UiDriver::IsShown(InventoryPaths::LockButton));
        EXPECT_EQ(UiDriver::VisibleText(InventoryPaths::LockButtonText), texts::Show(*row.label));
        EXPECT_EQ(UiDriver::IsShown(InventoryPaths::EnhanceButton), row.enhance);
        EXPECT_EQ(UiDriver::IsShown(InventoryPaths::SellButton), row.sell);
        Wait(1.0f);
    }
    // A tap on the empty area behind the grid clears the selection: every button hides.
    UiDriver::ClickAt(UiDriver::ScreenPointOf(InventoryPaths::Background, {0.5f, 0.02f}));
    EXPECT_EQ(Ui().SelectedSlot(), nullptr);
    EXPECT_FALSE(UiDriver::IsShown(InventoryPaths::LockButton));
    EXPECT_FALSE(UiDriver::IsShown(InventoryPaths::EnhanceButton));
    EXPECT_FALSE(UiDriver::IsShown(InventoryPaths::SellButton));

    // The lock button flips the lock, saves it and shows the mark.
    Tap(CellOf(ItemAt(1)));
    UiDriver::Click(InventoryPaths::LockButton);
    EXPECT_TRUE(Find(ItemAt(1))->isLocked);
    EXPECT_EQ(UiDriver::VisibleText(InventoryPaths::LockButtonText), texts::Show(texts::UnlockLabel));
    // Locking takes the sell button away at once, without a new tap on the item.
    EXPECT_FALSE(UiDriver::IsShown(InventoryPaths::SellButton));
    EXPECT_TRUE(Ui().SelectedSlot()->lockedIndicator->activeSelf());
    // The lock shows in memory straight away, but the stored copy is read after a step, once the
    // save has been written.
    Step();
    EXPECT_EQ(Stored("inventory/items/1/isLocked"), true);
}

TEST_F(InventoryScreen, OpeningForAHerosSlotSelectsItsItemAndShowsItsTooltip) {
    json equipments = {{"Armor", {{"itemUniqueId", 201}, {"enhanceLevel", 0}}}};
    Load(PlayerNode({HeroJson(1), HeroJson(2, 0, {{"equipments", equipments}})}, 0, 4,
                    {ItemJson(102), ItemJson(201, 4, 1, "Armor")}));
    // Hero index 1 is shown instead of the last used hero, which is why an item stored second
    // comes up in cell 0.
    Ui().OpenInventoryForHero(1, "Armor");
    EXPECT_TRUE(Ui().IsOpen());
    EXPECT_EQ(SelectedId(), ItemAt(1));
    EXPECT_EQ(CellOf(ItemAt(1)), 0) << "hero 1's worn items come first";
    ASSERT_TRUE(Tooltip().IsShown());
    EXPECT_EQ(Tooltip().CurrentItem()->instanceId, ItemAt(1));
    EXPECT_TRUE(UiDriver::IsShown(InventoryPaths::LockButton));

    UiDriver::Click(InventoryPaths::CloseButton);
    EXPECT_FALSE(Ui().IsOpen());
    EXPECT_FALSE(Tooltip().IsShown());
    // Closing clears the selection as well, so the next opening cannot start with an old item
    // selected.
    EXPECT_EQ(Ui().SelectedSlot(), nullptr);

    Ui().OpenInventoryForHero(1, "Ring");  // an empty slot selects nothing
    EXPECT_EQ(Ui().SelectedSlot(), nullptr);
    EXPECT_FALSE(Tooltip().IsShown());
    Ui().CloseInventory();
    Open();
    // -1 means that no particular hero was asked for. The hero from the previous opening must not
    // linger, so the armour worn by hero index 1 has no cell any more.
    EXPECT_EQ(Ui().DisplayHeroIndex(), -1);
    EXPECT_EQ(CellOf(ItemAt(1)), -1) << "opened from the field: the last used hero's items";
}

TEST_F(InventoryScreen, ATapOnTheTooltipHidesItAndClearsTheSelection) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(102)}));
    Open();
    Tap(0);
    ASSERT_TRUE(Tooltip().IsShown());
    // The click aims at the panel's place on the screen, which is not final until these steps have
    // run.
    Step(2);  // laid out and placed
    UiDriver::Click(InventoryPaths::TooltipPanel);
    EXPECT_FALSE(Tooltip().IsShown());
    EXPECT_EQ(Ui().SelectedSlot(), nullptr);
    EXPECT_FALSE(UiDriver::IsShown(InventoryPaths::LockButton));
}

// --- Confirmations. ---

TEST_F(InventoryScreen, AnEnhancementOneGoldShortKeepsThePopupWithTheWarningAndChangesNothing) {
    // The price comes from the rules, so the test stays one gold short even if the costs are
    // rebalanced.
    const std::int64_t cost = game::ItemEnhanceRules::GetEnhanceCost(game::ItemRarity::Normal, 0);
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(101)}, cost - 1));
    Open();
    Tap(0);
    UiDriver::Click(InventoryPaths::EnhanceButton);
    ASSERT_TRUE(Enhance().IsShown());
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupAmount), texts::FormatAmount(cost));
    UiDriver::Click(Paths::EnhancePopupConfirm);
    EXPECT_TRUE(Enhance().IsShown());
    // The warning takes the place of the cost on the amount line, and the popup stays up for the
    // player to cancel.
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupAmount), texts::Show(texts::NotEnoughGold));
    EXPECT_EQ(Find(ItemAt(0))->enhanceLevel, 0);
    // A refused try must not count as an attempt either, apart from leaving level and gold alone.
    EXPECT_EQ(Find(ItemAt(0))->totalEnhanceAttempts, 0);
    EXPECT_EQ(Gold(), cost - 1);
    EXPECT_EQ(client.world->random().ScriptRemaining(), 0u);
}

TEST_F(InventoryScreen, ADestroyedItemClosesTooltipAndPopupWithNothingSelected) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(101, 5), ItemJson(102)}));
    Open();
    Tap(CellOf(ItemAt(0)));
    UiDriver::Click(InventoryPaths::EnhanceButton);
    // Two draws are scripted: 1.0 misses the success, and 0.1 then falls within the chance of
    // destruction at level 5.
    Script({1.0, 0.1});
    UiDriver::Click(Paths::EnhancePopupConfirm);
    EXPECT_FALSE(Enhance().IsShown());
    EXPECT_FALSE(Tooltip().IsShown());
    EXPECT_EQ(Ui().SelectedSlot(), nullptr);
    EXPECT_FALSE(UiDriver::IsShown(InventoryPaths::LockButton));
    // The item is gone from the inventory at once; the cells are checked after a step, since the
    // grid answers removals in the next frame.
    ASSERT_EQ(Inventory().Inventory().size(), 1u);
    Step();
    EXPECT_EQ(Cell(0).GetItem()->itemUniqueId, 102);
    EXPECT_EQ(Cell(1).GetItem(), nullptr);
}

TEST_F(InventoryScreen, ASuccessfulEnhancementRefreshesTheOpenTooltip) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(101)}));
    Open();
    Tap(0);
    EXPECT_EQ(UiDriver::VisibleText(InventoryPaths::TooltipName), "item 101");
    UiDriver::Click(InventoryPaths::EnhanceButton);
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupWarning), texts::Show(texts::SafeLevelNoticeZero));
    // The lowest possible draw makes the enhancement succeed, and no second draw is needed.
    Script({0.0});
    UiDriver::Click(Paths::EnhancePopupConfirm);
    EXPECT_FALSE(Enhance().IsShown());
    ASSERT_TRUE(Tooltip().IsShown());
    // The tooltip was opened at level 0 and not tapped again, so the new level and the "+1" in the
    // name come from the refresh.
    EXPECT_EQ(Tooltip().CurrentItem()->enhanceLevel, 1);
    EXPECT_EQ(UiDriver::VisibleText(InventoryPaths::TooltipName), "+1 item 101");
    EXPECT_EQ(SelectedId(), ItemAt(0));
}

TEST_F(InventoryScreen, TheBulkSaleOffersTheFreeItemsOfTheRarityAndSellsWhatCanStillBeSold) {
    json locked = ItemJson(201);
    locked["isLocked"] = true;
    json equipments = {{"Armor", {{"itemUniqueId", 201}, {"enhanceLevel", 0}}}};
    // Rare: free at 0, 3, 6, 7 and 8; locked; worn. Other rarities: Normal, Legendary.
    Load(PlayerNode({HeroJson(1, 0, {{"equipments", equipments}})}, 0, 4,
                    {ItemJson(201), locked, ItemJson(201, 0, 0, "Armor"), ItemJson(202, 3), ItemJson(102),
                     ItemJson(301), ItemJson(202, 6), ItemJson(202, 1), ItemJson(202, 2)},
                    100000, 20));
    Open();
    // Reads the inventory by index at the moment of the call. The prices have to be taken before
    // anything is sold, since a sale shifts the items behind it.
    const auto price = [&](std::size_t i) {
        const game::ItemInstance& item = Inventory().Inventory().at(i);
        return game::ItemEnhanceRules::GetEnhancedSellPrice(game::ItemManager::Instance()->GetItemData(item.itemUniqueId),
                                                            item.enhanceLevel);
    };
    const std::string free[] = {ItemAt(0), ItemAt(3), ItemAt(6), ItemAt(7), ItemAt(8)};
    // The two items that will still be free when the player confirms. The total below covers all
    // five and is what the popup shows.
    const std::int64_t sold = price(0) + price(3);
    const std::int64_t total = sold + price(6) + price(7) + price(8);
    // Given the second free item rather than the first: the offer depends on its rarity and covers
    // all free items of that rarity.
    Ui().ShowBulkSellConfirm(*Find(free[1]));
    ASSERT_TRUE(Simple().IsShown());
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), texts::FormatAmount(total));
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage),
              texts::FormatBulkSellMessage(platform::TextLanguage::Default, "희귀", 5));

    // Locked, sold or worn while the popup is open: left out, and the gold is what the rest fetches.
    game::ItemManager::Instance()->SetItemLocked(free[2], true);
    ASSERT_TRUE(game::ItemManager::Instance()->SellItem(free[3]));
    ASSERT_TRUE(game::ItemManager::Instance()->EquipItem(free[4], 0));
    // Taken after the separate sale above, so that its price does not mix with the gain from the
    // bulk sale.
    const std::int64_t gold = Gold();
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_FALSE(Simple().IsShown());
    EXPECT_EQ(Gold(), gold + sold);
    EXPECT_EQ(Find(free[0]), nullptr);
    EXPECT_EQ(Find(free[1]), nullptr);
    ASSERT_NE(Find(free[2]), nullptr);
    ASSERT_NE(Find(free[4]), nullptr);
    EXPECT_TRUE(Find(free[4])->IsEquipped());
    // Nine items were loaded; one was sold separately and two in bulk, which leaves 6. Two of
    // those are worn, so the counter further down shows 4.
    EXPECT_EQ(Inventory().Inventory().size(), 6u) << "the locked, the worn, the Normal and the Legendary stay";
    Step();
    EXPECT_EQ(UiDriver::VisibleText(InventoryPaths::SlotCountText), "4 / 20");
}

TEST_F(InventoryScreen, ExpansionAtNinetyNineAsksForOneHundredThenOffersNothing) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {}, 100'000'000, 99));
    Open();
    // Read before confirming, while the size is still 99, so it is the price of this very step.
    const std::int64_t cost = Inventory().GetInventoryExpansionCost();
    UiDriver::Click(InventoryPaths::ExpandButton);
    ASSERT_TRUE(Simple().IsShown());
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage),
              texts::FormatExpansionQuestion(platform::TextLanguage::Default, 99, 100));
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), texts::FormatAmount(cost));
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_FALSE(Simple().IsShown());
    EXPECT_EQ(Inventory().CurrentInventorySize(), 100);
    EXPECT_EQ(Gold(), 100'000'000 - cost);
    EXPECT_EQ(UiDriver::VisibleText(InventoryPaths::SlotCountText), "0 / 100");

    // At the largest size: the message on the warning line, nothing to confirm.
    UiDriver::Click(InventoryPaths::ExpandButton);
    EXPECT_TRUE(Simple().IsShown());
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), texts::Show(texts::InventoryMaxSize));
    // Confirming here must neither enlarge the inventory nor charge again: the gold stays exactly
    // one cost below the start.
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_EQ(Inventory().CurrentInventorySize(), 100);
    EXPECT_EQ(Gold(), 100'000'000 - cost);
}

TEST_F(InventoryScreen, AnExpansionWithoutTheGoldWarnsAndStaysOpen) {
    // 10 gold does not cover the expansion from size 5, so the confirmation is refused.
    Load(PlayerNode({HeroJson(1)}, 0, 4, {}, 10, 5));
    Open();
    UiDriver::Click(InventoryPaths::ExpandButton);
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_TRUE(Simple().IsShown());
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), texts::Show(texts::NotEnoughGold));
    EXPECT_EQ(Inventory().CurrentInventorySize(), 5);
}

TEST_F(InventoryScreen, TheSingleSaleSpeaksTheDefaultLanguageUnderEnglish) {
    // Chosen before the screen opens, so texts that followed the selected language would appear in
    // English below.
    platform::Localization::Current().SetSelectedLocale(std::string(platform::LocaleCodes::English));
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(101, 2), ItemJson(102)}));
    Open();
    const std::string sold = ItemAt(0);
    Tap(CellOf(sold));
    UiDriver::Click(InventoryPaths::SellButton);
    ASSERT_TRUE(Simple().IsShown());
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage), "+2 item 101" + std::string(texts::SaleQuestion));
    // The button's label is its child named Text; the path is built as a std::string because two C
    // strings cannot be added.
    EXPECT_EQ(UiDriver::VisibleText(std::string(Paths::SimplePopupConfirm) + "/Text"), texts::SaleSellLabel);
    EXPECT_EQ(UiDriver::VisibleText(std::string(Paths::SimplePopupCancel) + "/Text"), texts::SaleCancelLabel);
    // The price depends on the enhancement level, so it is worked out for level 2, the level of
    // the item sold.
    const int price = game::ItemEnhanceRules::GetEnhancedSellPrice(game::ItemManager::Instance()->GetItemData(101), 2);
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), texts::FormatAmount(price));
    const std::int64_t gold = Gold();
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_FALSE(Simple().IsShown());
    EXPECT_FALSE(Tooltip().IsShown());
    EXPECT_EQ(Ui().SelectedSlot(), nullptr);
    EXPECT_EQ(Find(sold), nullptr);
    EXPECT_EQ(Gold(), gold + price);
    Step();
    EXPECT_EQ(Cell(0).GetItem()->itemUniqueId, 102);
}

TEST_F(InventoryScreen, RemovalsOfOneFrameAreAnsweredByOneRefreshInTheNextFrame) {
    std::vector<json> items(10, ItemJson(102));
    Load(PlayerNode({HeroJson(1)}, 0, 4, items, 1000, 20));
    Open();
    std::vector<std::string> ids;
    // The ids are collected before the sale, because ItemAt could not find the items afterwards.
    for (std::size_t i = 0; i < 10; ++i) ids.push_back(ItemAt(i));
    const int before = Ui().RefreshCount();
    ASSERT_EQ(game::ItemManager::Instance()->SellMultipleItems(ids), 10);
    // Two sources of refreshes are told apart: the change event answers within the call, while the
    // removals wait for the next frame and are answered together. Ten items thus cost two
    // refreshes and not eleven.
    EXPECT_EQ(Ui().RefreshCount(), before + 1) << "the change event, at once";
    Step();
    EXPECT_EQ(Ui().RefreshCount(), before + 2) << "one refresh for the ten removals";
    EXPECT_EQ(UiDriver::VisibleText(InventoryPaths::SlotCountText), "0 / 20");
    Ui().CloseInventory();
    // The sale emptied the grid, so an item in cell 0 can come from this call alone, made while
    // the screen is closed.
    ASSERT_TRUE(game::ItemManager::Instance()->AddItem(102, "drop"));
    EXPECT_NE(Cell(0).GetItem(), nullptr) << "closed, it still follows the inventory";
}

}  // namespace
