// The shop screen through the UI driver on the real hub: the sections at start and on a grade
// change, the gold hero's cool-down in its button's place on the server clock, the warning of
// each refused purchase in the popup, a language change noticed on opening, an empty rarity.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "platform/localization.h"
#include "ui/screen_texts.h"
#include "ui/shop_localization.h"
#include "ui/shop_world.h"
#include "ui/simple_confirm_popup.h"

namespace {

using engine::ui::UiDriver;
using game::ShopLocalization;
using game::ShopPaths;
using Paths = game::FieldScreenPaths;
using ShopScreen = testing_support::ShopTest;

// Drives the shop through widget paths, with the purchase service and the data managers behind it
// left real. A test loads ann's record, clicks the field's shop button, picks grades in the
// dropdowns and reads back texts, options and which controls are shown. A buy button leads to the
// shared confirm popup, and its confirm click makes the purchase, so balances are checked after
// that. Expected prices are written out as numbers, while sentences come from ShopLocalization in
// "ko" until a test switches the locale. OptionsOf keeps the dropdown's order, so comparing its
// result checks order and count as well as names.
std::vector<std::string> OptionsOf(std::string_view path) {
    std::vector<std::string> texts;
    for (const auto& option : UiDriver::Get<engine::ui::Dropdown>(path).options()) texts.push_back(option.text);
    return texts;
}

TEST_F(ShopScreen, OpensOnGradeZeroAndAGradeChangeRebuildsTheListAndThePrice) {
    Load(0, 1'234);
    EXPECT_FALSE(UiDriver::IsShown(ShopPaths::Canvas));
    UiDriver::Click(Paths::ShopButton);
    ASSERT_TRUE(UiDriver::IsShown(ShopPaths::Canvas));
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::CashText), "1,234");
    // Index 0 is Common, whose two heroes are listed in catalogue order. Knight is therefore the
    // selection that a purchase without further choice buys.
    EXPECT_EQ(OptionsOf(ShopPaths::HeroGoldSelection), (std::vector<std::string>{"Knight", "Squire"}));
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::HeroGoldPrice), "300,000");
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::HeroCashPrice), "800");
    EXPECT_EQ(OptionsOf(ShopPaths::EquipmentSelection), (std::vector<std::string>{"item 101", "item 102"}));
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::EquipmentPrice), "500");
    // The box has no list to choose from. Its section describes the payout range of the grade
    // instead.
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::LuckyGoldAmount), ShopLocalization::GetLuckyBoxDescription(0, "ko"));
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::LuckyGoldPrice), "100");
    EXPECT_TRUE(UiDriver::IsShown(ShopPaths::HeroGoldBuy));
    EXPECT_FALSE(UiDriver::IsShown(ShopPaths::HeroGoldCooldown));

    const struct {
        std::string_view grade, selection, price;
        // Position in the grade dropdown, counted from 0. It is also the grade the price tables
        // use: 2 is Legendary, so the gold list shrinks to Sage at 30,000,000.
        int index;
        std::vector<std::string> options;
        const char* shownPrice;
    } rows[] = {
        {ShopPaths::HeroGoldGrade, ShopPaths::HeroGoldSelection, ShopPaths::HeroGoldPrice, 2, {"Sage"}, "30,000,000"},
        {ShopPaths::HeroCashGrade, ShopPaths::HeroCashSelection, ShopPaths::HeroCashPrice, 1, {"Scout"}, "3,500"},
        {ShopPaths::EquipmentGrade, ShopPaths::EquipmentSelection, ShopPaths::EquipmentPrice, 2, {"item 301"}, "10,000"},
        {ShopPaths::LuckyGoldGrade, "", ShopPaths::LuckyGoldPrice, 4, {}, "20,000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.grade);
        UiDriver::ChooseOption(row.grade, row.index);
        // The box row names no selection dropdown, so only its price is compared here. Its
        // description is checked after the loop, while grade 4 is still chosen.
        if (!row.selection.empty()) {
            EXPECT_EQ(OptionsOf(row.selection), row.options);
        }
        EXPECT_EQ(UiDriver::VisibleText(row.price), row.shownPrice);
    }
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::LuckyGoldAmount), ShopLocalization::GetLuckyBoxDescription(4, "ko"));
    // The cash follows its changes while open.
    ASSERT_TRUE(Resources().AddCash(6));
    // 1,234 + 6 = 1,240. The test steps no frame in between, so the text has to follow the change
    // itself.
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::CashText), "1,240");
}

TEST_F(ShopScreen, ABoughtGoldHeroPutsItsCoolDownInTheButtonsPlaceUntilTheServerClockPassesIt) {
    // The clock must have the server's time before the purchase, because the service refuses a
    // gold hero with a SystemError without it.
    game::ServerTimeManager& clock = ReadyClock();
    Load(1'000'000, 0);
    UiDriver::Click(Paths::ShopButton);
    UiDriver::Click(ShopPaths::HeroGoldBuy);
    ASSERT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage), ShopLocalization::GetPurchaseMessage("Knight", "ko"));
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "300,000");
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    // 1,000,000 - 300,000 = 700,000. The payment is already visible when the confirm click
    // returns.
    EXPECT_EQ(Resources().Gold(), 700'000);
    EXPECT_FALSE(UiDriver::IsShown(ShopPaths::HeroGoldBuy));
    ASSERT_TRUE(UiDriver::IsShown(ShopPaths::HeroGoldCooldown));
    // A full day in milliseconds. The comparison is exact because the test lets no frame pass
    // between the purchase and this check.
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::HeroGoldCooldown), ShopLocalization::FormatCooldownTime(86'400'000, "ko"));

    // Another rarity shows its own state; Common's cool-down comes back with it.
    UiDriver::ChooseOption(ShopPaths::HeroGoldGrade, 1);
    // Cool-downs are kept under a key per grade, so Rare is still for sale while Common waits.
    EXPECT_TRUE(UiDriver::IsShown(ShopPaths::HeroGoldBuy));
    EXPECT_FALSE(UiDriver::IsShown(ShopPaths::HeroGoldCooldown));
    UiDriver::ChooseOption(ShopPaths::HeroGoldGrade, 0);
    EXPECT_FALSE(UiDriver::IsShown(ShopPaths::HeroGoldBuy));

    // Bought a day less one second ago: the button is back by itself a second later.
    Store().UpdateShopCooldown(std::string(game::ShopDataManager::kGeneralShopType),
                               game::ShopDataManager::GetHeroGoldCooldownKey(0), clock.ServerTimestamp() - 86'399'000);
    // The rewritten purchase time leaves 86,400,000 - 86,399,000 = 1,000 ms. One frame of 250 ms
    // brings that to the 750 ms expected below.
    Step();
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::HeroGoldCooldown), ShopLocalization::FormatCooldownTime(750, "ko"));
    // Four more frames add 1,000 ms, which is past the 750 ms left. No click or grade change
    // happens here, so the open screen has to notice the end of the cool-down on its own.
    Step(4);
    EXPECT_TRUE(UiDriver::IsShown(ShopPaths::HeroGoldBuy));
    EXPECT_FALSE(UiDriver::IsShown(ShopPaths::HeroGoldCooldown));
}

TEST_F(ShopScreen, ARefusedPurchaseWarnsInThePopupWhichStaysOpen) {
    // Needed for the gold hero rows. Without the server's time they would be refused for the clock
    // and not for gold or slots.
    ReadyClock();
    struct Row {
        const char* name;
        // Kept as a function and run inside the loop, since each Load replaces the state of the
        // one before. Loading while the table is built would leave the last row's record for all
        // rows.
        std::function<void()> load;
        std::string_view buy;
        std::string warning;  // empty: the popup shows no warning
    };
    // The short rows miss the price by exactly one: 299,999 of 300,000, 799 of 800, 499 of 500 and
    // 99 of 100. The full rows hold exactly the price, so space is the one thing missing: 4 heroes
    // in 4 slots, 2 in 2, or 3 items in a capacity of 3.
    const Row rows[] = {
        {"gold hero, gold short", [this] { Load(299'999, 0); }, ShopPaths::HeroGoldBuy,
         ShopLocalization::GetNotEnoughGoldMessage("ko")},
        {"gold hero, roster full", [this] { Load(300'000, 0, 4, 4); }, ShopPaths::HeroGoldBuy,
         ShopLocalization::GetSlotFullMessage("ko")},
        {"cash hero, cash short", [this] { Load(0, 799); }, ShopPaths::HeroCashBuy,
         ShopLocalization::GetNotEnoughCashMessage("ko")},
        {"cash hero, roster full", [this] { Load(0, 800, 2, 2); }, ShopPaths::HeroCashBuy,
         ShopLocalization::GetSlotFullMessage("ko")},
        {"item, cash short", [this] { Load(0, 499); }, ShopPaths::EquipmentBuy,
         ShopLocalization::GetNotEnoughCashMessage("ko")},
        {"item, inventory full", [this] { Load(0, 500, 1, 4, 3, 3); }, ShopPaths::EquipmentBuy,
         ShopLocalization::GetInventoryFullMessage("ko")},
        {"box, cash short", [this] { Load(0, 99); }, ShopPaths::LuckyGoldBuy,
         ShopLocalization::GetNotEnoughCashMessage("ko")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.load();
        UiDriver::Click(Paths::ShopButton);
        const std::string cost = UiDriver::VisibleText(Paths::SimplePopupAmount);
        UiDriver::Click(row.buy);
        UiDriver::Click(Paths::SimplePopupConfirm);
        EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
        EXPECT_TRUE(Popup().IsWarningShown());
        // The warning takes the place of the cost in the amount text, so the same path that showed
        // the price now holds the reason.
        EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), row.warning);
        // Both the popup and the shop are closed, so the next row opens them from the field again
        // with its own record.
        UiDriver::Click(Paths::SimplePopupCancel);
        UiDriver::Click(ShopPaths::CloseButton);
    }
}

TEST_F(ShopScreen, ALanguageChangeRenamesEverythingOnTheNextOpeningWithTheGradesKept) {
    Load(0, 0);
    UiDriver::Click(Paths::ShopButton);
    UiDriver::ChooseOption(ShopPaths::EquipmentGrade, 0);
    UiDriver::ChooseOption(ShopPaths::HeroCashGrade, 1);
    UiDriver::ChooseOption(ShopPaths::LuckyGoldGrade, 3);
    UiDriver::Click(ShopPaths::CloseButton);
    // The locale changes while the shop is closed. Nothing tells the screen directly in this test,
    // and the click below is what makes it rebuild its texts.
    platform::Localization::Current().SetSelectedLocale(std::string(platform::LocaleCodes::Japanese));
    UiDriver::Click(Paths::ShopButton);
    EXPECT_EQ(OptionsOf(ShopPaths::HeroGoldGrade), ShopLocalization::GetLocalizedHeroItemGrades("ja"));
    EXPECT_EQ(OptionsOf(ShopPaths::LuckyGoldGrade), ShopLocalization::GetLocalizedLuckyBoxGrades("ja"));
    EXPECT_EQ(UiDriver::Get<engine::ui::Dropdown>(ShopPaths::HeroCashGrade).value(), 1);
    EXPECT_EQ(UiDriver::Get<engine::ui::Dropdown>(ShopPaths::LuckyGoldGrade).value(), 3);
    // The kept index alone would not reveal a caption still in the old language, so the visible
    // text is compared too.
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::HeroCashGrade), ShopLocalization::GetLocalizedHeroItemGrades("ja")[1]);
    // The catalogue gives heroes a single display name, so Scout reads the same in Japanese. Items
    // carry a Japanese name and do change.
    EXPECT_EQ(OptionsOf(ShopPaths::HeroCashSelection), (std::vector<std::string>{"Scout"}));
    EXPECT_EQ(OptionsOf(ShopPaths::EquipmentSelection), (std::vector<std::string>{"アイテム101", "アイテム102"}));
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::LuckyGoldAmount), ShopLocalization::GetLuckyBoxDescription(3, "ja"));
    // The price of box grade 3, which shows that the kept grade drives the price as well as the
    // dropdown.
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::LuckyGoldPrice), "8,000");
    EXPECT_EQ(UiDriver::VisibleText(ShopPaths::HeroGoldBuy), ShopLocalization::GetConfirmText("ja"));
}

TEST_F(ShopScreen, ARarityWithoutOffersLeavesItsListEmptyAndItsButtonDoesNothing) {
    // More than any grade costs: 300,000,000 gold is the dearest gold hero and 35,000 the dearest
    // cash price. A missing popup can then not be put down to the balance.
    Load(1'000'000'000, 100'000);
    UiDriver::Click(Paths::ShopButton);
    // The box is left out because it has no selection list, and its grade 3 is an ordinary one
    // with a price and a payout.
    for (const auto& [grade, selection, buy] :
         {std::tuple{ShopPaths::HeroGoldGrade, ShopPaths::HeroGoldSelection, ShopPaths::HeroGoldBuy},
          std::tuple{ShopPaths::HeroCashGrade, ShopPaths::HeroCashSelection, ShopPaths::HeroCashBuy},
          std::tuple{ShopPaths::EquipmentGrade, ShopPaths::EquipmentSelection, ShopPaths::EquipmentBuy}}) {
        SCOPED_TRACE(grade);
        UiDriver::ChooseOption(grade, 3);  // Mythic: nothing on sale
        EXPECT_TRUE(OptionsOf(selection).empty());
        UiDriver::Click(buy);
        // With nothing selected the click ends before the popup opens, so there is no purchase to
        // confirm. The balances below confirm that nothing was charged.
        EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    }
    EXPECT_EQ(Resources().Gold(), 1'000'000'000);
    EXPECT_EQ(Resources().Cash(), 100'000);
}

}  // namespace
