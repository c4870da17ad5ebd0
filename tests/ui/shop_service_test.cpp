// The shop purchase service on the real hub: the price and payout tables, the payout's both
// ends, grants refused after the payment (all given back, nothing announced, no cool-down), the
// balance stored at once, the cool-downs per grade, the time text and the texts' languages.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "persistence/inventory_data_manager.h"
#include "ui/screen_texts.h"
#include "ui/shop_localization.h"
#include "ui/shop_world.h"

namespace {

using game::HeroRarity;
using game::ItemRarity;
using game::PurchaseErrorType;
using game::ShopLocalization;
using game::ShopPurchaseService;
using ShopService = testing_support::ShopTest;

// Calls ShopPurchaseService directly, without the screen, and compares its results with the
// balances, the roster, the inventory and the stored record. Prices and payout ranges are static
// lookups by grade index, while purchases act on the record that Load put in place. Random payouts
// are fixed through Script, and the resource change event lets a test step in between payment and
// grant. Purchases of gold heroes need ReadyClock first. Values read through Stored are checked
// after one Step.
TEST(ShopPrices, EachGradeHasItsRowAndEveryOtherIndexTheFirst) {
    const struct {
        int grade;
        std::int64_t heroGold;
        // The payout range includes lowest and excludes bound. Grade 0 runs from 2,000 up to
        // 20,000, hence a bound of 20,001.
        std::int32_t heroCash, item, box, lowest, bound;
    } rows[] = {
        {0, 300'000, 800, 500, 100, 2'000, 20'001},
        {1, 3'000'000, 3'500, 2'500, 500, 15'000, 120'001},
        {2, 30'000'000, 12'000, 10'000, 2'000, 80'000, 600'001},
        {3, 300'000'000, 35'000, 30'000, 8'000, 400'000, 2'800'001},
        {4, 300'000, 800, 500, 20'000, 1'200'000, 8'000'001},  // only the box has a fifth grade
        {-1, 300'000, 800, 500, 100, 2'000, 20'001},
        {5, 300'000, 800, 500, 100, 2'000, 20'001},
    };
    // Grades -1 and 5 lie outside all the tables and get row 0 everywhere, for example 100 for the
    // box. Grade 4 splits: hero and item prices fall back to row 0, while the box uses its own
    // fifth row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.grade);
        EXPECT_EQ(ShopPurchaseService::GetHeroGoldPrice(row.grade), row.heroGold);
        EXPECT_EQ(ShopPurchaseService::GetHeroCashPrice(row.grade), row.heroCash);
        EXPECT_EQ(ShopPurchaseService::GetEquipmentCashPrice(row.grade), row.item);
        EXPECT_EQ(ShopPurchaseService::GetLuckyGoldBoxPrice(row.grade), row.box);
        EXPECT_EQ(ShopPurchaseService::GetLuckyGoldPayoutRange(row.grade).lowest, row.lowest);
        EXPECT_EQ(ShopPurchaseService::GetLuckyGoldPayoutRange(row.grade).bound, row.bound);
    }
}

TEST_F(ShopService, TheBoxPaysBothEndsOfItsRangeAndTheUnscriptedDrawStaysInside) {
    const struct {
        int grade;
        // The value the random generator is made to return. For the upper end it is bound - 1,
        // such as 20,000 for a bound of 20,001.
        double draw;
        std::int64_t paid;
    } rows[] = {{0, 2'000, 2'000}, {0, 20'000, 20'000}, {4, 1'200'000, 1'200'000}, {4, 8'000'000, 8'000'000}};
    // Enough cash for the whole test: two boxes at 100, two at 20,000 and 200 more at 100 come to
    // 60,200 of the 100,000.
    Load(0, 100'000);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.paid);
        // Payouts add up over the rows on one record, so each is measured as a difference from the
        // gold just before it.
        const std::int64_t gold = Resources().Gold();
        Script({row.draw});
        ShopPurchaseService service;
        EXPECT_TRUE(service.ProcessLuckyGoldPurchase(row.grade).Success);
        EXPECT_EQ(Resources().Gold() - gold, row.paid);
    }
    // The generator's own draws: the bound itself is never paid.
    client.world->random().InitState(7);
    // ASSERT is used inside the loop so that the first payout outside the range ends the test,
    // without up to 200 repeated failures.
    for (int i = 0; i < 200; ++i) {
        const std::int64_t gold = Resources().Gold();
        ASSERT_TRUE(ShopPurchaseService{}.ProcessLuckyGoldPurchase(0).Success);
        const std::int64_t paid = Resources().Gold() - gold;
        ASSERT_GE(paid, 2'000);
        ASSERT_LE(paid, 20'000);
    }
}

TEST_F(ShopService, AGrantRefusedAfterThePaymentGivesEverythingBack) {
    struct Row {
        const char* name;
        std::int64_t gold;
        std::int32_t cash;
        std::function<game::ShopPurchaseResult(ShopPurchaseService&)> buy;
        std::function<void()> refuseGrant;  // runs as the payment is taken
    };
    // Something fills the roster, or the inventory, the moment the price is paid.
    const auto fillRoster = [this] { Hub().CurrentUserData()->heroSlotCount = Roster().HeroCount(); };
    // Capacity is lowered to what is already used, so the space check made before the payment has
    // passed and the grant then finds no room. With the empty inventory loaded here, the size
    // becomes 0.
    const auto fillInventory = [this] { Hub().CurrentUserData()->inventory->inventorySize = Inventory().UsedSlots(); };
    // The box needs no interference. Gold starts 10 below the 64-bit maximum and the smallest
    // payout of grade 0 is 2,000, so adding it would overflow and the grant is refused.
    const Row rows[] = {
        {"hero for gold", 1'000'000, 0, [](ShopPurchaseService& s) { return s.ProcessHeroGoldPurchase(HeroRarity::Common, 0, "en"); },
         fillRoster},
        {"hero for cash", 0, 1'000, [](ShopPurchaseService& s) { return s.ProcessHeroCashPurchase(HeroRarity::Common, 0, "en"); },
         fillRoster},
        {"item for cash", 0, 1'000, [](ShopPurchaseService& s) { return s.ProcessEquipmentPurchase(ItemRarity::Normal, 0, "en"); },
         fillInventory},
        // The payout would carry the gold past its range.
        {"lucky box", std::numeric_limits<std::int64_t>::max() - 10, 1'000,
         [](ShopPurchaseService& s) { return s.ProcessLuckyGoldPurchase(0); }, [] {}},
    };
    ReadyClock();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh record for each row also restores the 4 hero slots and the capacity of 5 that
        // the previous row may have cut down.
        Load(row.gold, row.cash);
        const int heroes = Roster().HeroCount();
        const int items = Inventory().UsedSlots();
        bool refused = false;
        // Subscribed after Load, so the first change it hears is the payment. Giving the price
        // back changes the balance again, and the flag keeps that second event from running the
        // refusal twice.
        engine::Subscription paid = game::ResourceManager::OnResourcesChanged().Subscribe([&](std::int64_t, std::int32_t) {
            if (!refused) row.refuseGrant();
            refused = true;
        });
        ShopPurchaseService service;
        std::vector<std::string> announced;
        engine::Subscription success = service.OnPurchaseSuccess().Subscribe([&](const std::string& t) { announced.push_back(t); });
        const game::ShopPurchaseResult result = row.buy(service);
        paid.Unsubscribe();
        EXPECT_FALSE(result.Success);
        // TransactionFailed sets this case apart from a purchase turned down before any payment,
        // such as one for lack of gold.
        EXPECT_EQ(result.ErrorType, PurchaseErrorType::TransactionFailed);
        EXPECT_EQ(Resources().Gold(), row.gold);
        EXPECT_EQ(Resources().Cash(), row.cash);
        // The refund has to undo the consumption counter too. Merely adding the cash back would
        // leave the price counted as spent.
        EXPECT_EQ(Resources().TotalCashConsumed(), 0);
        EXPECT_EQ(Roster().HeroCount(), heroes);
        EXPECT_EQ(Inventory().UsedSlots(), items);
        // A cool-down recorded before the grant was known to succeed would show up here and lock
        // the grade without a hero to show for it.
        EXPECT_TRUE(Store().GeneralShopCooldowns().empty());
        EXPECT_TRUE(announced.empty());
        // The balance given back is what the database holds, without waiting for the auto-save.
        Step();
        EXPECT_EQ(Stored("resources/gold"), row.gold);
        EXPECT_EQ(Stored("resources/cash"), row.cash);
    }
}

TEST_F(ShopService, APurchaseStoresTheNewBalanceAtOnceAndAnnouncesItself) {
    ReadyClock();
    // One hero at 300,000 gold and one item at 500 cash leave 100,000 and 400, the values expected
    // in the database at the end.
    Load(400'000, 900);
    ShopPurchaseService service;
    std::vector<std::string> announced;
    engine::Subscription success = service.OnPurchaseSuccess().Subscribe([&](const std::string& t) { announced.push_back(t); });
    // The second argument is the position within the grade's offers, not an id. Position 1 of
    // Common is Squire, whose id is 2.
    const game::ShopPurchaseResult gold = service.ProcessHeroGoldPurchase(HeroRarity::Common, 1, "en");
    EXPECT_TRUE(gold.Success);
    EXPECT_EQ(gold.ItemName, "Squire");
    EXPECT_EQ(gold.ItemId, 2);
    const game::ShopPurchaseResult item = service.ProcessEquipmentPurchase(ItemRarity::Normal, 1, "en");
    EXPECT_TRUE(item.Success);
    EXPECT_EQ(item.ItemName, "item 102") << "no English name: the default one";
    // Announcements arrive in the order of the purchases, and each uses the name already resolved
    // for the language.
    EXPECT_EQ(announced, (std::vector<std::string>{ShopLocalization::FormatHeroGoldSuccess("Squire", "en"),
                                                   ShopLocalization::FormatItemSuccess("item 102", "en")}));
    Step();
    EXPECT_EQ(Stored("resources/gold"), 100'000);
    EXPECT_EQ(Stored("resources/cash"), 400);
    // Only the 500 cash counts as consumed. The 300,000 gold does not enter this total.
    EXPECT_EQ(Stored("resources/totalCashConsumed"), 500);
}

TEST_F(ShopService, ACommonGoldHeroStartsTheCoolDownCommonSharesWithEveryOutOfRangeGrade) {
    ReadyClock();
    // After the 300,000 for the first hero, 9,700,000 remain. That covers the 3,000,000 of the
    // Rare attempt at the end, so its refusal cannot come from the price.
    Load(10'000'000, 0);
    ShopPurchaseService service;
    ASSERT_TRUE(service.ProcessHeroGoldPurchase(HeroRarity::Common, 0, "en").Success);
    const struct {
        int grade;
        bool coolingDown;
    } rows[] = {{0, true}, {5, true}, {-1, true}, {1, false}, {2, false}, {3, false}};
    // Grades 5 and -1 share Common's key, just as they share its price, so an index out of range
    // cannot be used to get around the wait. Availability and remaining time must agree for each
    // grade.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.grade);
        EXPECT_EQ(service.IsItemAvailable(row.grade), !row.coolingDown);
        EXPECT_EQ(service.GetRemainingCooldown(row.grade) > 0, row.coolingDown);
    }
    // No frame has passed since the purchase, so the whole cool-down is still left.
    EXPECT_EQ(service.GetRemainingCooldown(0), game::ShopDataManager::kFallbackCooldown);
    // The clock loses the server's time: the stored purchase counts as the whole cool-down.
    game::ServerTimeManager::Instance()->ResetForNewUser();
    EXPECT_EQ(service.GetRemainingCooldown(0), game::ShopDataManager::kFallbackCooldown);
    EXPECT_FALSE(service.IsItemAvailable(0));
    // Rare has no cool-down of its own and the gold suffices. The missing server time alone stops
    // the purchase, and it is reported as a SystemError.
    EXPECT_EQ(service.ProcessHeroGoldPurchase(HeroRarity::Rare, 0, "en").ErrorType, PurchaseErrorType::SystemError);
}

TEST(ShopTexts, TheCoolDownIsWrittenInItsLargestUnits) {
    const struct {
        std::int64_t ms;
        ShopLocalization::CooldownForm form;
        // The two largest units, cut off and never rounded up. 90,061,000 ms is 25 h 1 min 1 s,
        // which gives 1 day and 1 hour. 86,399,999 ms is one short of a day and stays at 23 hours
        // 59 minutes. In the Seconds form the second value is 0.
        std::int64_t first, second;
    } rows[] = {
        {86'400'000, ShopLocalization::CooldownForm::DaysHours, 1, 0},
        {86'399'999, ShopLocalization::CooldownForm::HoursMinutes, 23, 59},
        {90'061'000, ShopLocalization::CooldownForm::DaysHours, 1, 1},
        {3'725'000, ShopLocalization::CooldownForm::HoursMinutes, 1, 2},
        {61'999, ShopLocalization::CooldownForm::MinutesSeconds, 1, 1},
        {59'999, ShopLocalization::CooldownForm::Seconds, 59, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ms);
        const ShopLocalization::CooldownParts parts = ShopLocalization::SplitCooldown(row.ms);
        EXPECT_EQ(parts.form, row.form);
        EXPECT_EQ(parts.first, row.first);
        EXPECT_EQ(parts.second, row.second);
    }
    // The one minute and one second left over from the day and hour are dropped from the text.
    EXPECT_EQ(ShopLocalization::FormatCooldownTime(90'061'000, "en"), "Available in 1d 1h");
    EXPECT_EQ(ShopLocalization::FormatCooldownTime(59'999, "ja"), "59秒後に購入可能");
    EXPECT_EQ(ShopLocalization::FormatCooldownTime(3'725'000, "ko"), "1시간 2분 후 구매 가능");
    EXPECT_EQ(ShopLocalization::FormatCooldownTime(61'999, "fr"), "1분 1초 후 구매 가능") << "any other code: the default language";
}

TEST(ShopTexts, TheQuestionAndTheBoxFollowTheirLanguage) {
    EXPECT_EQ(ShopLocalization::GetPurchaseMessage("Knight", "en"), "Buy Knight?");
    EXPECT_EQ(ShopLocalization::GetPurchaseMessage("Knight", "ja"), "Knightを購入しますか？");
    EXPECT_EQ(ShopLocalization::GetLuckyBoxName("Gold", "en"), "Lucky Gold Box (Gold)");
    // The text names the highest amount that can really be paid, 8,000,000, and not the exclusive
    // bound of 8,000,001.
    EXPECT_EQ(ShopLocalization::GetLuckyBoxDescription(4, "en"), "Gold inside (1,200,000 ~ 8,000,000)");
    // Grade 7 does not exist and is described as grade 0, in line with the price and range
    // lookups.
    EXPECT_EQ(ShopLocalization::GetLuckyBoxDescription(7, "en"), ShopLocalization::GetLuckyBoxDescription(0, "en"));
    EXPECT_EQ(ShopLocalization::GetNotEnoughGoldMessage("en"), game::screen_texts::NotEnoughGold.english);
    // Heroes and items share four grade names, while the box list goes on to a further one,
    // Diamond.
    EXPECT_EQ(ShopLocalization::GetLocalizedHeroItemGrades("ja").size(), 4u);
    EXPECT_EQ(ShopLocalization::GetLocalizedLuckyBoxGrades("en").back(), "Diamond");
}

}  // namespace
