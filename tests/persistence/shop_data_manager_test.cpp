/*
 * Checks how shop cool-downs are keyed, stored, announced and counted down. The fixture loads a
 * record into a hub and turns both shop events into strings in one list, so a test can check their
 * kind, order and number together. A purchase goes in through UpdateShopCooldown as a time in
 * milliseconds, and the availability and remaining-time queries then measure it against the server
 * clock. A test that needs a known time must wait for that clock first, because a bought offer
 * counts as locked until then.
 */
#include "persistence/shop_data_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/data_manager.h"
#include "persistence/server_time_manager.h"
#include "support/hub_fixture.h"

namespace game {
namespace {

using json = nlohmann::json;
using testing_support::kHubStep;
using testing_support::SampleUserNode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kGeneral(ShopDataManager::kGeneralShopType);

class ShopDataManagerTest : public testing_support::HubTest {
protected:
    void SetUp() override {
        AddHub();
        client.LoadRecord(SampleUserNode());  // a record without a shop branch
    }
    ShopDataManager& Shop() const { return *Hub().ShopDataManager(); }
    // The world's server clock, once it has taken the server's time.
    ServerTimeManager& ReadyClock() {
        ServerTimeManager* clock = ServerTimeManager::Instance();
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a reference. If the clock never gets ready, the failure is
        // recorded and the test carries on.
        EXPECT_TRUE(testing_support::StepUntil(*client.world, [&] { return clock->IsServerTimeReady(); }, 40, kHubStep));
        return *clock;
    }

    // Declared ahead of the subscriptions: members are destroyed in reverse order, so the list
    // outlives the handlers' subscriptions that write to it.
    std::vector<std::string> events;
    // Subscribed while the fixture is constructed, before SetUp, so events raised during loading
    // would be collected too.
    engine::Subscription updated = ShopDataManager::OnShopCooldownUpdated().Subscribe(
        [this](const std::string& type, const std::string& key) { events.push_back(type + " " + key); });
    engine::Subscription failed = ShopDataManager::OnShopError().Subscribe(
        [this](const std::string& message) { events.push_back("error " + message); });
};

// Grades 1 to 3 lock for 7, 15 and 30 days; grades outside that range, here 0 and 4, share the
// plain key and one day. 30 days is 2,592,000,000 ms, more than a signed 32-bit integer holds,
// hence the 64-bit column.
TEST(ShopDataManagerOffers, EachGradeHasItsKeyAndCoolDown) {
    const struct {
        std::int32_t grade;
        const char* key;
        std::int64_t cooldown;
    } cases[] = {
        {1, "heroGold1", 604'800'000}, {2, "heroGold2", 1'296'000'000}, {3, "heroGold3", 2'592'000'000},
        {0, "heroGold", 86'400'000},   {4, "heroGold", 86'400'000},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.grade);
        EXPECT_EQ(ShopDataManager::GetHeroGoldCooldownKey(row.grade), row.key);
        EXPECT_EQ(ShopDataManager::GetHeroGoldCooldownMilliseconds(row.grade), row.cooldown);
    }
}

TEST_F(ShopDataManagerTest, APurchaseIsStoredAtOnceOnlyForTheGeneralShop) {
    // The branch must be missing at first, or the later check could not show that the update
    // created it.
    ASSERT_EQ(Hub().CurrentUserData()->shop, nullptr);
    Shop().UpdateShopCooldown("event", "heroGold1", 42);
    // The record gets its shop branch, yet nothing is stored or announced.
    ASSERT_NE(Hub().CurrentUserData()->shop, nullptr);
    EXPECT_TRUE(Shop().IsInitialized());
    EXPECT_TRUE(Shop().GeneralShopCooldowns().empty());
    EXPECT_EQ(Shop().GetShopCooldown("event", "heroGold1"), 0);
    EXPECT_THAT(events, IsEmpty());

    Shop().UpdateShopCooldown(kGeneral, "heroGold2", 1'700'000'000'000);
    // The outer parentheses stop the macro from splitting the braced value at its comma.
    EXPECT_EQ(Stored("shop/generalShopCooldowns"), (json{{"heroGold2", 1'700'000'000'000}}));  // immediate
    EXPECT_EQ(Hub().CurrentUserData()->shop->generalShopCooldowns.at("heroGold2"), 1'700'000'000'000);
    EXPECT_EQ(Shop().GetShopCooldown(kGeneral, "heroGold2"), 1'700'000'000'000);
    EXPECT_THAT(events, ElementsAre("general heroGold2"));

    // An offer key that is not one database key would be stored somewhere else.
    events.clear();
    Shop().UpdateShopCooldown(kGeneral, "heroGold2/x", 5);
    EXPECT_EQ(Shop().GetShopCooldown(kGeneral, "heroGold2/x"), 0);
    // The size is asserted first because the next check indexes the list.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0], ::testing::StartsWith("error "));

    // No signed-in user at the hub: an error, nothing stored.
    events.clear();
    Hub().SetUserId("");
    Shop().UpdateShopCooldown(kGeneral, "heroGold3", 7);
    EXPECT_EQ(Shop().GetShopCooldown(kGeneral, "heroGold3"), 0);
    // Matching the whole list also shows that no cool-down update was announced beside the error.
    EXPECT_THAT(events, ElementsAre(std::string("error ") + ShopDataManager::kNotSignedInError));
}

TEST_F(ShopDataManagerTest, ABoughtOfferStaysLockedUntilTheServerTimeIsKnown) {
    const std::int64_t day = ShopDataManager::kFallbackCooldown;
    EXPECT_TRUE(Shop().IsShopItemAvailable(kGeneral, "heroGold", day));  // never bought
    EXPECT_EQ(Shop().GetRemainingCooldown(kGeneral, "heroGold", day), 0);

    // Bought at 1 ms after the epoch, so by any present-day clock the day is long over; the lock
    // comes only from the server time being unknown.
    Shop().UpdateShopCooldown(kGeneral, "heroGold", 1);
    EXPECT_FALSE(Shop().IsShopItemAvailable(kGeneral, "heroGold", day));
    EXPECT_EQ(Shop().GetRemainingCooldown(kGeneral, "heroGold", day), day);
    // Two queries followed the purchase, yet the warning is logged once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "heroGold"), 1);
}

TEST_F(ShopDataManagerTest, AnOfferComesBackExactlyWhenItsCoolDownHasPassedOnTheServerClock) {
    const std::int64_t cooldown = ShopDataManager::GetHeroGoldCooldownMilliseconds(2);
    const std::string key = ShopDataManager::GetHeroGoldCooldownKey(2);
    // The device runs a day behind the server: only the server's clock counts.
    backend.database.SetClockSkewMillis(86'400'000);
    // Awaited only after the skew is set, so that the clock starts from the skewed server time.
    const ServerTimeManager& clock = ReadyClock();
    const struct {
        const char* name;
        std::int64_t boughtAgo;
        bool available;
        std::int64_t remaining;
    } cases[] = {
        {"1 ms short", cooldown - 1, false, 1},
        {"exactly the cool-down", cooldown, true, 0},
        {"long ago", 3 * cooldown, true, 0},
        {"just bought", 0, false, cooldown},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Read and asked within one frame, so the server time does not move in between.
        const std::int64_t now = clock.ServerTimestamp();
        // Rows reuse one key, so each purchase replaces the one before; the last row shows that
        // buying again locks an offer that was available.
        Shop().UpdateShopCooldown(kGeneral, key, now - row.boughtAgo);
        EXPECT_EQ(Shop().IsShopItemAvailable(kGeneral, key, cooldown), row.available);
        EXPECT_EQ(Shop().GetRemainingCooldown(kGeneral, key, cooldown), row.remaining);
    }
}

}  // namespace
}  // namespace game
