// The field as `herofield run` reports it, on the tests' manual clock: ten minutes of play give
// kills, and the same seed gives the same summary; the summary counts the hero's deaths and
// shows how full the inventory is.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/field_run_report.h"
#include "combat/hero_processor.h"
#include "engine/text.h"
#include "field/field_manager.h"
#include "persistence/item_manager.h"
#include "support/game_client.h"

namespace {

// A new account's ten minutes on the field: what the report printed, then its summary.
std::string PlayTenMinutes(std::uint32_t seed) {
    testing_support::GameBackend game;
    testing_support::ClientSetup setup;
    setup.seed = seed;
    std::unique_ptr<engine::World> world = game.NewClient(setup);
    engine::WorldScope scope(*world);
    std::ostringstream out;
    app::FieldRunReport report(*world, out);
    EXPECT_TRUE(testing_support::PlayNewAccountToField(*world, "Runner1"));
    testing_support::RunUntil(
        *world,
        [&] {
            report.Check();
            return false;
        },
        600.0);
    return out.str() + engine::text::Join(report.SummaryLines(), "\n");
}

TEST(FieldRun, TenMinutesTwiceWithOneSeedGiveTheSameSummaryWithKills) {
    const std::string first = PlayTenMinutes(7);
    EXPECT_EQ(first.rfind("entered field 1 (", 0), 0u) << first;
    EXPECT_EQ(first.find("field: 0 kills"), std::string::npos) << first;
    EXPECT_NE(first.find(" kills rewarded, "), std::string::npos) << first;
    EXPECT_EQ(PlayTenMinutes(7), first);
}

TEST(FieldRun, TheSummaryCountsEachDeathOfTheHeroOnceAndShowsTheInventorysFill) {
    testing_support::GameBackend game;
    std::unique_ptr<engine::World> world = game.NewClient();
    engine::WorldScope scope(*world);
    std::ostringstream out;
    app::FieldRunReport report(*world, out);
    ASSERT_TRUE(testing_support::PlayNewAccountToField(*world, "Runner1"));
    const auto play = [&](double seconds) {
        testing_support::RunUntil(
            *world,
            [&] {
                report.Check();
                return false;
            },
            seconds);
    };
    const auto summary = [&] { return engine::text::Join(report.SummaryLines(), "\n") + "\n"; };
    const auto fall = [&] {
        game::HeroProcessor* hero = game::FieldManager::Instance()->GetPlayerHero();
        ASSERT_NE(hero, nullptr);
        ASSERT_FALSE(hero->IsDead());
        hero->ApplyDamage(hero->GetMaxHP() * 10);
    };
    play(1.0);
    EXPECT_NE(summary().find("\nfield: the hero died 0 times\n"), std::string::npos) << summary();
    EXPECT_NE(summary().find("; inventory 0 of 5 slots used\n"), std::string::npos) << summary();

    fall();
    play(3.0);  // still dead: one death, however many frames it lasts
    EXPECT_NE(summary().find("\nfield: the hero died 1 time\n"), std::string::npos) << summary();
    play(3.0);  // back on its feet 5 s after it fell
    fall();
    play(1.0);
    EXPECT_NE(summary().find("\nfield: the hero died 2 times\n"), std::string::npos) << summary();

    ASSERT_TRUE(game::ItemManager::Instance()->AddItem(101, "test"));
    EXPECT_NE(summary().find("; inventory 1 of 5 slots used\n"), std::string::npos) << summary();
}

}  // namespace
