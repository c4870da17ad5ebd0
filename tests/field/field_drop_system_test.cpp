// The kill reward with scripted draws: gold after the rate and the level bonus, the drop
// thresholds, what an automatic sale and a full inventory change, no table no reward, the
// re-seed; and the gold-rate meter's windows across a pause.
#include "field/field_drop_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/random.h"
#include "engine/time.h"
#include "field/drop_world.h"
#include "persistence/auto_sell_manager.h"
#include "persistence/inventory_data_manager.h"
#include "rules/item_enhance_rules.h"
#include "support/log_capture.h"
#include "support/roster_fixture.h"

namespace game {
namespace {

using testing_support::DropWorld;
using testing_support::DropWorldOptions;

// These ids are looked up in the shipped item catalogue, as no world in these tests brings its
// own.
constexpr int kIronSword = 101;       // Normal
constexpr int kMithrilSword = 201;    // Rare
constexpr int kCelestialSword = 401;  // Mythic

// Replaces the sample's whole inventory, so it starts without items and with 20 slots, and a drop
// is not refused for lack of room. The sample's gold stays, which is why the tests compare gold
// before and after.
nlohmann::json NodeAtLevel(int level) {
    nlohmann::json node = testing_support::SampleUserNode();
    node["profile"]["level"] = level;
    node["inventory"] = {{"inventorySize", 20}};
    return node;
}

TEST(FieldDropSystem, GoldIsCutByTheRateThenByTheLevelBonusAndReachesResourcesMeterAndIdleCounters) {
    // The fraction is cut off twice, once after the rate and once after the bonus. The bonus is
    // one percent per level: at level 20, 7 × 0.8 = 5.6 is cut to 5, and 5 × 1.2 pays 6.
    const struct {
        int level;
        int rolled;
        float rate;
        std::int64_t paid;
    } cases[] = {
        {50, 10, 1.0f, 15},    // 10 × 1.5
        {99, 3, 1.0f, 5},      // 3 × 1.99 = 5.97
        {1, 10, 0.25f, 2},     // 2.5 → 2, then 2 × 1.01 = 2.02 → 2
        {20, 7, 0.8f, 6},      // 5.6 → 5, then 5 × 1.2 = 6
        {50, 1, 0.15f, 0},     // 0.15 → 0: nothing paid, no bonus
        {1, 0, 1.0f, 0},       // a roll of 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", rolled " << c.rolled << ", rate " << c.rate);
        // A new world for each row, so the meter, the announcements and the idle counters start
        // empty.
        DropWorld w(DropWorldOptions{.userNode = NodeAtLevel(c.level)});
        w.drops->SetFieldDropData(DropWorld::Table(0, 100));
        const std::int64_t before = w.Gold();
        // The table has no item entries, so the gold roll is the one draw to script.
        w.Kill({static_cast<double>(c.rolled)}, c.rate);
        EXPECT_EQ(w.Gold() - before, c.paid);
        EXPECT_EQ(w.tracker->WindowGold(), static_cast<float>(c.paid));
        ASSERT_EQ(w.rewards.size(), 1u) << "every kill that finds a table is announced";
        EXPECT_EQ(w.rewards[0].gold, c.paid);
        // A payment of 0 must not reach the idle counters at all: the list stays empty and does
        // not hold a 0.
        EXPECT_EQ(w.idle->gold, c.paid > 0 ? std::vector<std::int32_t>{static_cast<std::int32_t>(c.paid)}
                                           : std::vector<std::int32_t>{});
    }
}

// With no record there is no hub, and w.hub stays null. Gold() reads through it, so this test
// looks at the announcement and the meter instead.
TEST(FieldDropSystem, WithoutAHubTheGoldIsStillCountedAndTheItemsRefused) {
    DropWorld w(DropWorldOptions{.userNode = std::nullopt});
    w.drops->SetFieldDropData(DropWorld::Table(0, 100, {{kIronSword, 1.0f}}));
    w.Kill({12, 0.0});
    ASSERT_EQ(w.rewards.size(), 1u);
    EXPECT_EQ(w.rewards[0].gold, 12) << "no profile: no level bonus";
    EXPECT_EQ(w.tracker->WindowGold(), 12.0f);
    ASSERT_EQ(w.rewards[0].items.size(), 1u);
    // With no inventory to take the item, the outcome is the same as for a full one, and no pouch
    // is shown.
    EXPECT_EQ(w.rewards[0].items[0].outcome, KillRewardItemOutcome::RefusedFull);
    EXPECT_EQ(w.PouchesOut(), 0);
}

TEST(FieldDropSystem, AnEntryDropsWhenItsDrawIsAtMostChanceTimesRateEachOnItsOwn) {
    // The product is compared in single precision, which is why the draws at the threshold are
    // written as floats: 0.40000004f is the next float after 0.4f and already misses.
    const struct {
        float chance;
        float rate;
        double draw;
        bool drops;
    } cases[] = {
        {1.0f, 1.0f, 1.0, true},            // a sure drop at the top of the range
        {1.0f, 0.4f, 0.4f, true},           // the threshold itself
        {1.0f, 0.4f, 0.40000004f, false},   // one step above it
        {0.5f, 0.15f, 0.075f, true},
        {0.5f, 0.15f, 0.0751, false},
        {0.0f, 1.0f, 0.001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chance << " × " << c.rate << " against " << c.draw);
        DropWorld w(DropWorldOptions{.userNode = NodeAtLevel(1)});
        // A gold range of 0 to 0 still takes a draw, so the script below starts with a 0 for the
        // gold before the item's value.
        w.drops->SetFieldDropData(DropWorld::Table(0, 0, {{kIronSword, c.chance}}));
        const std::size_t held = w.hub->InventoryDataManager()->Inventory().size();
        w.Kill({0, c.draw}, c.rate);
        EXPECT_EQ(w.hub->InventoryDataManager()->Inventory().size(), held + (c.drops ? 1 : 0));
        EXPECT_EQ(w.rewards.at(0).items.size(), c.drops ? 1u : 0u);
        EXPECT_EQ(w.PouchesOut(), c.drops ? 1 : 0);
    }

    // Three entries, one draw each in table order: the first and last drop.
    DropWorld w(DropWorldOptions{.userNode = NodeAtLevel(1)});
    w.drops->SetFieldDropData(DropWorld::Table(0, 0, {{kIronSword, 0.5f}, {kMithrilSword, 0.5f}, {kCelestialSword, 0.5f}}));
    // After the gold's 0, the entries get 0.1, 0.9 and 0.5 against a threshold of 0.5: hit, miss,
    // and a hit exactly on the threshold.
    w.Kill({0, 0.1, 0.9, 0.5});
    // Nothing is left over, so the entry that missed used up its draw too and did not shift the
    // next one.
    EXPECT_EQ(w.world().random().ScriptRemaining(), 0u);
    const std::vector<KillRewardItem>& items = w.rewards.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemUniqueId, kIronSword);
    EXPECT_EQ(items[0].rarity, ItemRarity::Normal);
    EXPECT_EQ(items[1].itemUniqueId, kCelestialSword);
    EXPECT_EQ(items[1].rarity, ItemRarity::Mythic);
    EXPECT_EQ(w.idle->items, (std::vector<ItemRarity>{ItemRarity::Normal, ItemRarity::Mythic}));
}

TEST(FieldDropSystem, AnAutoSoldItemIsStillPouchedAndCountedWhileAFullInventoryGetsNeither) {
    {
        SCOPED_TRACE("marked for automatic sale");
        DropWorld w(DropWorldOptions{.userNode = NodeAtLevel(1)});
        // This is a toggle, so it marks the item on the assumption that the sample record does not
        // have it marked already.
        w.hub->AutoSellManager()->ToggleAutoSell(kMithrilSword);
        w.drops->SetFieldDropData(DropWorld::Table(0, 0, {{kMithrilSword, 1.0f}}));
        const std::int64_t before = w.Gold();
        const std::size_t held = w.hub->InventoryDataManager()->Inventory().size();
        w.Kill({0, 0.5});
        EXPECT_EQ(w.hub->InventoryDataManager()->Inventory().size(), held) << "sold, not kept";
        // The table's gold is fixed at 0, so the whole increase comes from the sale.
        EXPECT_GT(w.Gold(), before) << "the sale pays";
        ASSERT_EQ(w.rewards.at(0).items.size(), 1u);
        EXPECT_EQ(w.rewards[0].items[0].outcome, KillRewardItemOutcome::SoldAtOnce);
        EXPECT_EQ(w.PouchesOut(), 1);
        EXPECT_EQ(w.idle->items, std::vector<ItemRarity>{ItemRarity::Rare});
    }
    {
        SCOPED_TRACE("a full inventory");
        nlohmann::json node = NodeAtLevel(1);
        // One slot, already taken by the same kind of sword. The drop is refused even so, which
        // shows that equal items do not share a slot.
        node["inventory"] = {{"inventorySize", 1}, {"items", {{"0", testing_support::ItemJson(kIronSword)}}}};
        DropWorld w(DropWorldOptions{.userNode = node});
        w.drops->SetFieldDropData(DropWorld::Table(4, 4, {{kIronSword, 1.0f}}));
        const std::int64_t before = w.Gold();
        w.Kill({4, 0.5});
        EXPECT_EQ(w.hub->InventoryDataManager()->Inventory().size(), 1u);
        // The level 1 bonus does not show here: 4 × 1.01 = 4.04 is cut back to 4.
        EXPECT_EQ(w.Gold() - before, 4) << "the gold is paid all the same";
        ASSERT_EQ(w.rewards.at(0).items.size(), 1u);
        EXPECT_EQ(w.rewards[0].items[0].outcome, KillRewardItemOutcome::RefusedFull);
        EXPECT_EQ(w.PouchesOut(), 0);
        EXPECT_TRUE(w.idle->items.empty());
    }
    {
        SCOPED_TRACE("kept: the pouch lies at the kill's x and z, at the template's height");
        DropWorld w(DropWorldOptions{.userNode = NodeAtLevel(1)});
        w.drops->SetFieldDropData(DropWorld::Table(0, 0, {{kCelestialSword, 1.0f}}));
        // The kill's height of 1.75 is there to be ignored: the pouch takes its y from the
        // template.
        w.Kill({0, 0.5}, 1.0f, {3.0f, 1.75f, -8.0f});
        EXPECT_EQ(w.rewards.at(0).items.at(0).outcome, KillRewardItemOutcome::Kept);
        const engine::TemplateRef pouch = engine::TemplateLibrary::Of(w.world()).Find("item_pouch_mythic");
        engine::GameObject* container = w.pool->ContainerOf(pouch);
        ASSERT_NE(container, nullptr);
        engine::GameObject* shown = nullptr;
        // The container may also hold idle pouches, which are inactive. After a single kill the
        // active child is the one handed out.
        for (std::size_t i = 0; i < container->transform().childCount(); ++i) {
            engine::GameObject& child = container->transform().GetChild(i).gameObject();
            if (child.activeSelf()) shown = &child;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->transform().position(), engine::Vector3(3.0f, pouch->root().position.y, -8.0f));
        EXPECT_EQ(shown->transform().rotation(), pouch->root().rotation);
        // Six seconds in quarter-second frames, enough for the pouch's time to run out.
        w.world().RunFor(6.0, 0.25f);
        EXPECT_EQ(w.PouchesOut(), 0) << "a pouch goes back to the pool by itself";
    }
}

TEST(FieldDropSystem, WithoutATableAKillPaysNothingDrawsNothingAndIsNotAnnounced) {
    DropWorld w(DropWorldOptions{.userNode = NodeAtLevel(10)});
    // Must exist before the table is set, because the error is logged by SetFieldDropData and not
    // by the kill.
    testing_support::LogCapture log(w.world());
    w.drops->SetFieldDropData(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "drop table"), 1);
    const std::int64_t before = w.Gold();
    w.Kill({5, 0.0});
    // Both scripted values are still there, so the kill returned before rolling for gold.
    EXPECT_EQ(w.world().random().ScriptRemaining(), 2u);
    EXPECT_EQ(w.Gold(), before);
    EXPECT_TRUE(w.rewards.empty());
    EXPECT_EQ(w.drops->RollCounter(), 0);
}

// The kills call the drop system directly and not through Kill(), whose script would replace the
// generator's own draws.
TEST(FieldDropSystem, EachKillReseedsTheWorldsGeneratorFromItsPlaceCountAndTime) {
    DropWorld w(DropWorldOptions{.userNode = NodeAtLevel(1)});
    w.drops->SetFieldDropData(DropWorld::Table(1, 50, {{kIronSword, 0.01f}}));
    w.world().RunFrames(3, 0.25f);
    const engine::Vector3 at{12.5f, 0.0f, -3.25f};
    // Both kills happen at the same place with no frame between them, so the running count is what
    // tells their seeds apart.
    for (std::int32_t kill = 1; kill <= 2; ++kill) {
        w.drops->ProcessMonsterDropWithRate(at, 1.0f);
        EXPECT_EQ(w.drops->RollCounter(), kill);
        // The same draws from a generator seeded as the kill was: gold, the one entry, then the
        // rest of the game.
        engine::Random expected(FieldDropSystem::RewardSeed(at, kill, engine::Time::realtimeSinceStartup()));
        (void)expected.Range(1, 51);
        (void)expected.value();
        EXPECT_EQ(w.world().random().value(), expected.value()) << "kill " << kill;
    }
    w.drops->SetFieldDropData(DropWorld::Table(1, 2));
    EXPECT_EQ(w.drops->RollCounter(), 0) << "a new table restarts the count";
}

TEST(FieldDropSystem, TheTimeTermKeepsTheLow32BitsOfA64BitProductSoLongSessionsStayVaried) {
    // The term is the seconds times 10000, multiplied in single precision, widened to 64 bits and
    // cut to the low 32. At 250000 seconds the product 2500000000 exceeds the largest int and
    // wraps to -1794967296.
    const struct {
        float seconds;
        std::int32_t term;
    } cases[] = {
        {0.0f, 0},
        {0.5f, 5000},
        {174519.98f, 1745199872},                // the longest session of the reference rows
        {250000.0f, static_cast<std::int32_t>(2500000000LL - 4294967296LL)},  // past the largest int
        {1.0e7f, 1215750144},  // 1e11 in single precision is 99999997952; its low 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FieldDropSystem::TimeTerm(c.seconds), c.term);
    }
    // The products are 3000000000 and 4000000000. A conversion that stops at the largest int would
    // turn both into 2147483647 and give the same term.
    EXPECT_NE(FieldDropSystem::TimeTerm(300000.0f), FieldDropSystem::TimeTerm(400000.0f))
        << "later times keep varying instead of sticking at one value";
}

TEST(GoldRateTracker, TheFigureIsTheLastFullMinuteAndAPauseNeitherCountsNorAdvances) {
    DropWorld w(DropWorldOptions{.userNode = std::nullopt});
    GoldRateTracker& tracker = *w.tracker;
    w.world().RunFor(30.0, 0.5f);
    tracker.AddGoldFromMonster(100);
    w.world().SimulatePause(true);
    tracker.AddGoldFromMonster(50);
    // Had the window kept running, 30 + 40 seconds would have completed a minute and published a
    // figure.
    w.world().RunFor(40.0, 0.5f);
    EXPECT_EQ(tracker.GetGoldPerMinute(), 0.0f) << "no full minute yet";
    EXPECT_EQ(tracker.WindowGold(), 100.0f) << "paused: nothing counted";
    EXPECT_EQ(tracker.WindowElapsed(), 30.0f) << "paused: the window stands still";

    w.world().SimulatePause(false);
    // Resuming throws away the 100 gold and the 30 seconds from before the pause, so a minute
    // never mixes play from both sides of it.
    EXPECT_EQ(tracker.WindowGold(), 0.0f) << "back: a fresh window";
    tracker.AddGoldFromMonster(7);
    // A negative amount is ignored: the figure below is 7, not 4.
    tracker.AddGoldFromMonster(-3);
    // Stops one step short of the minute. Steps of 0.5 add up exactly in binary, so the next one
    // lands on 60 precisely.
    w.world().RunFor(59.5, 0.5f);
    EXPECT_EQ(tracker.GetGoldPerMinute(), 0.0f);
    w.world().RunFor(0.5, 0.5f);
    EXPECT_EQ(tracker.GetGoldPerMinute(), 7.0f) << "a full 60 seconds from the resume";

    w.world().SimulateFocus(false);
    tracker.AddGoldFromMonster(9);
    w.world().RunFor(100.0, 0.5f);
    w.world().SimulateFocus(true);
    // A whole minute without counted gold replaces the earlier 7 with 0. Losing focus thus acts
    // like a pause: had the 9 been counted, it would show here.
    w.world().RunFor(60.0, 0.5f);
    EXPECT_EQ(tracker.GetGoldPerMinute(), 0.0f) << "gold won out of focus is not counted";
}

}  // namespace
}  // namespace game
