#include "persistence/resource_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "support/hub_fixture.h"

namespace game {
namespace {

using json = nlohmann::json;
using testing_support::SampleUserNode;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr std::int64_t kMaxGold = std::numeric_limits<std::int64_t>::max();

class ResourceManagerTest : public testing_support::HubTest {
protected:
    void SetUp() override {
        AddHub();
        client.LoadRecord(SampleUserNode());
        events.clear();
    }
    ResourceManager& Resources() const { return *Hub().ResourceManager(); }
    void SetBalances(std::int64_t gold, std::int32_t cash) {
        ResourceData& resources = *Hub().CurrentUserData()->resources;
        resources.gold = gold;
        resources.cash = cash;
        resources.totalCashConsumed = 0;
        Hub().DatabaseService()->DiscardPendingUpdates(client.userId, "resources");
        events.clear();
    }
    // The queued writes under resources, by key.
    [[nodiscard]] json Queued() const {
        json queued = json::object();
        for (const char* key : {"gold", "cash", "totalCashConsumed"}) {
            if (const json* value = Hub().DatabaseService()->pendingUpdates().Find(client.userId, std::string("resources/") + key)) {
                queued[key] = *value;
            }
        }
        return queued;
    }

    std::vector<std::string> events;
    engine::Subscription gold = ResourceManager::OnGoldChanged().Subscribe(
        [this](std::int64_t g) { events.push_back(fmt::format("gold {}", g)); });
    engine::Subscription cash = ResourceManager::OnCashChanged().Subscribe(
        [this](std::int32_t c) { events.push_back(fmt::format("cash {}", c)); });
    engine::Subscription both = ResourceManager::OnResourcesChanged().Subscribe(
        [this](std::int64_t g, std::int32_t c) { events.push_back(fmt::format("resources {} {}", g, c)); });
};

struct ChangeCase {
    const char* name;
    std::int64_t gold;
    std::int32_t cash;
    std::function<bool(ResourceManager&)> change;
    bool accepted;
    std::int64_t goldAfter;
    std::int32_t cashAfter;
    std::int64_t consumedAfter;
    json queued;
    std::vector<std::string> events;
};

TEST_F(ResourceManagerTest, BalancesNeverGoBelowZeroAndEveryChangeIsQueuedAndAnnounced) {
    const ChangeCase cases[] = {
        {"spend all the gold", 100, 0, [](ResourceManager& r) { return r.AddGold(-100); }, true, 0, 0, 0,
         {{"gold", 0}}, {"gold 0", "resources 0 0"}},
        {"one gold too many", 100, 0, [](ResourceManager& r) { return r.AddGold(-101); }, false, 100, 0, 0,
         json::object(), {}},
        {"gold past the 64-bit range", kMaxGold, 0, [](ResourceManager& r) { return r.AddGold(1); }, false, kMaxGold, 0, 0,
         json::object(), {}},
        {"spend cash", 0, 50, [](ResourceManager& r) { return r.AddCash(-30); }, true, 0, 20, 30,
         {{"cash", 20}, {"totalCashConsumed", 30}}, {"cash 20", "resources 0 20"}},
        {"earn cash", 0, 50, [](ResourceManager& r) { return r.AddCash(5); }, true, 0, 55, 0, {{"cash", 55}},
         {"cash 55", "resources 0 55"}},
        {"one cash too many", 0, 50, [](ResourceManager& r) { return r.AddCash(-51); }, false, 0, 50, 0, json::object(), {}},
        {"a free purchase", 100, 5, [](ResourceManager& r) { return r.TryPurchase(0, 0); }, true, 100, 5, 0,
         json::object(), {}},
        {"short of cash: nothing taken", 100, 4, [](ResourceManager& r) { return r.TryPurchase(100, 5); }, false, 100, 4, 0,
         json::object(), {}},
        {"gold then cash", 100, 5, [](ResourceManager& r) { return r.TryPurchase(60, 5); }, true, 40, 0, 5,
         {{"gold", 40}, {"cash", 0}, {"totalCashConsumed", 5}},
         {"gold 40", "resources 40 5", "cash 0", "resources 40 0"}},
        // The refund lowers the consumed total too: no cash counts as spent that was given back.
        {"a purchase refunded", 100, 5,
         [](ResourceManager& r) { return r.TryPurchase(60, 5) && r.RefundPurchase(60, 5); }, true, 100, 5, 0,
         {{"gold", 100}, {"cash", 5}, {"totalCashConsumed", 0}},
         {"gold 40", "resources 40 5", "cash 0", "resources 40 0", "gold 100", "resources 100 0", "cash 5",
          "resources 100 5"}},
        {"a cash refund past the consumed total", 0, 5, [](ResourceManager& r) { return r.RefundPurchase(0, 3); }, true,
         0, 8, 0, {{"cash", 8}, {"totalCashConsumed", 0}}, {"cash 8", "resources 0 8"}},
        {"a negative refund", 100, 5, [](ResourceManager& r) { return r.RefundPurchase(-1, 0); }, false, 100, 5, 0,
         json::object(), {}},
        {"a refund past the 64-bit range: nothing given", kMaxGold, 5,
         [](ResourceManager& r) { return r.RefundPurchase(1, 1); }, false, kMaxGold, 5, 0, json::object(), {}},
    };
    for (const ChangeCase& row : cases) {
        SCOPED_TRACE(row.name);
        SetBalances(row.gold, row.cash);
        EXPECT_EQ(row.change(Resources()), row.accepted);
        EXPECT_EQ(Resources().Gold(), row.goldAfter);
        EXPECT_EQ(Resources().Cash(), row.cashAfter);
        EXPECT_EQ(Resources().TotalCashConsumed(), row.consumedAfter);
        EXPECT_EQ(Queued(), row.queued);
        EXPECT_THAT(events, ElementsAreArray(row.events));
    }
}

TEST_F(ResourceManagerTest, AMixedPurchaseWhoseCashStepFailsGivesTheGoldBack) {
    SetBalances(100, 10);
    // Something spends the cash as soon as the gold is taken.
    bool drained = false;
    engine::Subscription drain = ResourceManager::OnGoldChanged().Subscribe([&](std::int64_t) {
        if (!drained) drained = Resources().AddCash(-10);
    });
    EXPECT_FALSE(Resources().TryPurchase(30, 10));
    EXPECT_EQ(Resources().Gold(), 100);
    EXPECT_EQ(Resources().Cash(), 0);
    EXPECT_THAT(events, ElementsAreArray({"gold 70", "cash 0", "resources 70 0", "resources 70 0", "gold 100",
                                          "resources 100 0"}));
}

TEST_F(ResourceManagerTest, WithoutARecordEveryChangeIsRefusedAndTheBalancesReadZero) {
    Resources().SetUserData(nullptr);
    EXPECT_THAT(events, ElementsAreArray({"resources 0 0", "gold 0", "cash 0"}));
    events.clear();
    EXPECT_FALSE(Resources().IsInitialized());
    EXPECT_FALSE(Resources().AddGold(1));
    EXPECT_FALSE(Resources().AddCash(1));
    EXPECT_TRUE(Resources().TryPurchase(0, 0));
    EXPECT_FALSE(Resources().TryPurchase(1, 0));
    EXPECT_EQ(Hub().Gold(), 0);
    EXPECT_THAT(events, IsEmpty());
}

TEST(ResourceManagerFormat, GoldAndCashAreWrittenWithGroupedDigits) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1'000, "1,000"}, {1'234'567, "1,234,567"}, {-5'000, "-5,000"},
        {-100, "-100"}, {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ResourceManager::FormatGold(value), text);
    }
    EXPECT_EQ(ResourceManager::FormatCash(2'147'483'647), "2,147,483,647");
}

}  // namespace
}  // namespace game
