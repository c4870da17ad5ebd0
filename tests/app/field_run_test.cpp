// The field as `herofield run` reports it, on the tests' manual clock: ten minutes of play give
// kills, and the same seed gives the same summary.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/field_run_report.h"
#include "engine/text.h"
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

}  // namespace
