// Auto-sell marks: their stored list, the events of each change, and the list a load hands over.
#include "persistence/auto_sell_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/roster_fixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::HeroJson;
using testing_support::PlayerNode;

// Starts each test with a loaded player and records two results side by side: the toggle events as
// text, and how often the stored list is reported as changed. The subscriptions are members so
// that they last beyond SetUp.
class AutoSellTest : public testing_support::RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        Load(PlayerNode({HeroJson(1)}));
        toggles = AutoSellManager::OnAutoSellToggled().Subscribe(
            [this](int id, bool marked) { events.push_back(std::to_string(id) + (marked ? " on" : " off")); });
        writes = backend.database.Watch(platform::database::Path::Parse(client.UserPath("autoSellItemIds")),
                                        [this](const auto&) { ++listWrites; });
    }
    std::vector<std::string> events;
    int listWrites = 0;
    engine::Subscription toggles;
    engine::Subscription writes;
};

TEST_F(AutoSellTest, EachChangeWritesTheWholeListAndAnnouncesItself) {
    AutoSell().ToggleAutoSell(301);
    AutoSell().EnableAutoSell(102);
    AutoSell().EnableAutoSell(102);   // already marked: nothing
    AutoSell().DisableAutoSell(999);  // not marked: nothing
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"301 on", "102 on"}));
    EXPECT_EQ(listWrites, 2);
    // The list is stored in ascending id order, not in marking order: 301 was marked first, yet it
    // takes index 1 behind 102.
    EXPECT_EQ(Stored("autoSellItemIds"), (json{{"0", 102}, {"1", 301}}));

    // Toggling a marked id removes its mark, so 102 and 201 are what the clear finds. The records
    // are emptied afterwards, leaving only the clear to be measured.
    AutoSell().ToggleAutoSell(301);
    AutoSell().EnableAutoSell(201);
    events.clear();
    listWrites = 0;
    AutoSell().ClearAllAutoSell();
    Step();
    // The whole clear costs one write, although each id that was still marked gets its own event.
    EXPECT_EQ(listWrites, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"102 off", "201 off"}));
    EXPECT_TRUE(Stored("autoSellItemIds").is_null()) << "an empty list leaves nothing stored";
}

TEST_F(AutoSellTest, ALoadedListReachesTheManagerOnceEachAndSellsEvenWhenThereIsRoom) {
    json node = PlayerNode({HeroJson(1)});
    node["autoSellItemIds"] = {102, 201, 102};
    Load(node);
    EXPECT_EQ(AutoSell().GetAutoSellItemIds(), (std::vector<int>{102, 201}));
    EXPECT_EQ(AutoSell().GetAutoSellCount(), 2);

    // Starting from -1 shows that a refusal sets the price to 0 rather than leaving the caller's
    // value in place.
    int price = -1;
    EXPECT_FALSE(AutoSell().TryAutoSell(103, price));
    EXPECT_EQ(price, 0);
    const std::int64_t gold = Gold();
    EXPECT_TRUE(AutoSell().TryAutoSell(201, price));
    EXPECT_GT(price, 0);
    EXPECT_EQ(Gold(), gold + price);
    EXPECT_EQ(Inventory().FreeSlots(), 5);
}

TEST_F(AutoSellTest, AMarkedIdTheCatalogueLacksIsNotSold) {
    AutoSell().EnableAutoSell(777);
    int price = -1;
    EXPECT_FALSE(AutoSell().TryAutoSell(777, price));
    EXPECT_EQ(price, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "777"), 1);
}

TEST_F(AutoSellTest, SigningOutForgetsTheMarksWithoutWriting) {
    AutoSell().EnableAutoSell(102);
    // Lets the mark's own write arrive before the count is reset; a write counted later could then
    // only follow from ClearData.
    Step();
    listWrites = 0;
    Hub().ClearData();
    EXPECT_EQ(AutoSell().GetAutoSellCount(), 0);
    Step();
    EXPECT_EQ(listWrites, 0);
    // Only the marks in memory are dropped. The stored list stays as it was, so the player's next
    // load can bring it back.
    EXPECT_EQ(Stored("autoSellItemIds"), (json{{"0", 102}}));
}

}  // namespace
}  // namespace game
