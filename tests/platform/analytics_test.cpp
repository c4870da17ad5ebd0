/*
 * Checks which analytics events are recorded, which are refused and what is logged. The fixture
 * gives each test a fresh world and enters its scope, and the tests reach the recorder through
 * Analytics::Current(). A sink on the world's log fills logged, which tells an event dropped with
 * a warning from one recorded in silence. Collection starts off, so a test that expects events
 * must switch it on first.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

using platform::Analytics;
using platform::AnalyticsNames;

class AnalyticsTest : public ::testing::Test {
protected:
    engine::World world;
    engine::WorldScope scope{world};
    std::vector<engine::LogRecord> logged;
    // Declared after logged, so the subscription is destroyed before the vector its callback
    // writes to.
    engine::Subscription sink = world.log().AddSink([this](const engine::LogRecord& r) { logged.push_back(r); });
};

TEST_F(AnalyticsTest, RecordsTheSignInEventOnlyWhileCollectionIsOn) {
    Analytics& analytics = Analytics::Current();
    analytics.LogEvent(AnalyticsNames::EventLogin, AnalyticsNames::ParameterMethod, "Google");
    EXPECT_TRUE(analytics.RecordedEvents().empty());

    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent(AnalyticsNames::EventLogin, AnalyticsNames::ParameterMethod, "Google");
    ASSERT_EQ(analytics.RecordedEvents().size(), 1u);
    const platform::AnalyticsEvent& event = analytics.RecordedEvents().front();
    EXPECT_EQ(event.name, "login");
    ASSERT_EQ(event.parameters.size(), 1u);
    EXPECT_EQ(event.parameters[0].name, "method");
    EXPECT_EQ(std::get<std::string>(event.parameters[0].value), "Google");
    EXPECT_TRUE(logged.empty());  // no log line unless asked

    analytics.SetLogLines(true);
    analytics.LogEvent("level_up", {{"level", std::int64_t{7}}, {"ratio", 0.5}});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "analytics: level_up level=7 ratio=0.5");
}

TEST_F(AnalyticsTest, EventsWithBadNamesAreDroppedWithAWarning) {
    Analytics& analytics = Analytics::Current();
    analytics.SetAnalyticsCollectionEnabled(true);
    const char* bad[] = {"", "1login", "log in", "log-in", "a_name_that_is_far_too_long_for_analytics_x"};
    // Each name is tried as an event name and as a parameter name, hence two warnings per round.
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        logged.clear();
        analytics.LogEvent(name);
        analytics.LogEvent("login", name, "x");
        EXPECT_EQ(logged.size(), 2u);
    }
    EXPECT_TRUE(analytics.RecordedEvents().empty());

    // The limit counts characters, not bytes: 99 letters and one Hangul syllable make 100, and the
    // second syllable is cut.
    analytics.LogEvent("long", "text", std::string(99, 'a') + "가나");  // cut between characters
    EXPECT_EQ(std::get<std::string>(analytics.RecordedEvents().back().parameters[0].value),
              std::string(99, 'a') + "가");
}

TEST_F(AnalyticsTest, KeepsOnlyTheNewestEvents) {
    Analytics& analytics = Analytics::Current();
    analytics.SetAnalyticsCollectionEnabled(true);
    for (std::size_t i = 0; i < Analytics::kMaxRecordedEvents + 5; ++i) {
        analytics.LogEvent("tick", {{"n", static_cast<std::int64_t>(i)}});
    }
    ASSERT_EQ(analytics.RecordedEvents().size(), Analytics::kMaxRecordedEvents);
    // Events are numbered from 0 and five more than the limit are logged, so 0 to 4 fall out and 5
    // is the oldest left.
    EXPECT_EQ(std::get<std::int64_t>(analytics.RecordedEvents().front().parameters[0].value), 5);
}

}  // namespace
