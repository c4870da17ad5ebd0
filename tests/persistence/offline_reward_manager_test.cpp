// The offline reward on the real hub and server clock: the gold for the time away and its cap,
// the chat line, a run before the clock is ready, and the recorded activity time.
#include "persistence/offline_reward_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "persistence/server_time_helper.h"
#include "persistence/server_time_manager.h"
#include "support/roster_fixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::HeroJson;
using testing_support::PlayerNode;
using namespace std::chrono_literals;

// Gives the tests exact control over both ends of an absence: LoadAway sets the stored activity
// time and SetServerNow the present. The offline time is the difference between the two.
class OfflineRewardTest : public testing_support::RosterTest {
protected:
    // ann at `level`, last active `away` before the backend clock's start.
    void LoadAway(std::chrono::milliseconds away, int level = 1) {
        // The record starts at 0 gold, so Gold() after a run is the reward itself. A negative
        // `away` puts the activity time after kStart.
        json node = PlayerNode({HeroJson(1)}, 0, 4, {}, /*gold=*/0);
        node["account"]["sessions"]["lastActivityAt"] = std::to_string(kStart - away.count());
        node["profile"]["level"] = level;
        Load(node);
    }
    void ReadyClock() {
        ASSERT_TRUE(testing_support::StepUntil(
            *client.world, [] { return ServerTimeHelper::IsServerTimeReady(); }, 200, testing_support::kHubStep));
    }
    // Puts the server clock at exactly `millis`.
    void SetServerNow(std::int64_t millis) {
        // The server clock runs a fixed distance from the device clock, so the backend clock is
        // set back by that distance. If the server is 200 ms ahead, a target of kStart sets the
        // backend clock to kStart - 200. Call it only once the clock is ready; the assertion
        // confirms the exact hit.
        const std::int64_t ahead = ServerTimeManager::Instance()->ServerTimestamp() - client.world->DeviceNowMillis();
        backend.clock.SetMillis(millis - ahead);
        ASSERT_EQ(ServerTimeManager::Instance()->ServerTimestamp(), millis);
    }
    [[nodiscard]] OfflineRewardManager& Rewards() const {
        return *Hub().OfflineManager();
    }
    static constexpr std::int64_t kStart = 1767225600000;  // the backend clock's start
};

// Less than a full minute pays nothing, and so does an activity time in the future. Gold is not
// proportional to time: one hour pays 69, while a twelfth of the 383 for twelve hours would be
// about 32.
TEST_F(OfflineRewardTest, TheTimeAwayIsPaidUpToTwelveHours) {
    struct Row {
        const char* name;
        std::chrono::milliseconds away;
        int level;
        std::int64_t gold;
    };
    const Row rows[] = {
        {"59 seconds", 59s, 1, 0},
        {"one minute", 60s, 1, 1},
        {"one hour", 1h, 1, 69},
        {"18 hours: the cap", 18h, 1, 383},
        {"30 hours", 30h, 1, 383},
        {"12 hours at level 4", 12h, 4, 766},
        {"in the future", -5min, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        chat->systemLines.clear();
        LoadAway(row.away, row.level);
        ReadyClock();
        // Waiting for the clock lets time pass, so it is put back to kStart. Otherwise the 59
        // seconds of the first row could grow into a paid minute.
        SetServerNow(kStart);
        Rewards().ProcessOfflineRewards();
        EXPECT_EQ(Gold(), row.gold);
        if (row.gold == 0) {
            EXPECT_TRUE(chat->systemLines.empty());
            continue;
        }
        // The time named in the chat line has its own limit of 24 hours, apart from the gold's 12.
        // The 18-hour row names 18 hours and the 30-hour row 24, though both pay 383.
        const Duration capped = std::min<Duration>(row.away, 24h);
        ASSERT_EQ(chat->systemLines.size(), 1u);
        EXPECT_EQ(chat->systemLines[0], OfflineRewardManager::FormatOfflineRewardMessage(
                                            row.gold, OfflineRewardManager::GetOfflineTimeString(capped)));
    }
}

TEST_F(OfflineRewardTest, TheMessageNamesTheTimeAwayInTheDisplayLanguage) {
    platform::Localization::Current().SetSelectedLocale(std::string(platform::LocaleCodes::English));
    // The two largest units are shown, so a full day drops the minutes; below an hour only minutes
    // remain.
    EXPECT_EQ(OfflineRewardManager::GetOfflineTimeString(18h), "18 h 0 min");
    EXPECT_EQ(OfflineRewardManager::GetOfflineTimeString(24h), "1 d 0 h");
    EXPECT_EQ(OfflineRewardManager::GetOfflineTimeString(60s), "1 min");
    EXPECT_EQ(OfflineRewardManager::FormatOfflineRewardMessage(383, "18 h 0 min"), "Offline reward: 383 gold for 18 h 0 min away");
}

// A run before the clock is ready is put off, and a second one joins it instead of adding a
// payment or a warning. With 18 hours away the gold is at its cap, so the result does not depend
// on the exact moment the clock becomes ready.
TEST_F(OfflineRewardTest, ARunBeforeTheClockIsReadyPaysOnceWhenItIs) {
    LoadAway(18h);
    ASSERT_FALSE(ServerTimeHelper::IsServerTimeReady());
    Rewards().ProcessOfflineRewards();
    Rewards().ProcessOfflineRewards();
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "offline reward"), 1);

    // Paused and resumed on the way: still one payment.
    client.world->SimulatePause(true);
    Step();
    client.world->SimulatePause(false);
    ReadyClock();
    Step(2);
    EXPECT_EQ(Gold(), 383);
    EXPECT_EQ(chat->systemLines.size(), 1u);
}

// A payment is tied to the loaded activity time, not to the run. Without that, the second run
// would count six hours from the same loaded time and pay again.
TEST_F(OfflineRewardTest, AnAbsenceIsPaidOnceHoweverOftenTheChatStarts) {
    LoadAway(1h);
    ReadyClock();
    SetServerNow(kStart);
    Rewards().ProcessOfflineRewards();
    ASSERT_EQ(Gold(), 69);

    // The chat starts again five hours later: the loaded time is the same, the hours were played.
    SetServerNow(kStart + 5 * 3'600'000);
    Rewards().ProcessOfflineRewards();
    EXPECT_EQ(Gold(), 69);
    EXPECT_EQ(chat->systemLines.size(), 1u);

    // A later sign-in loads a new activity time, one hour before now: that absence is paid
    // (the loaded record starts at 0 gold).
    LoadAway(-4h);
    // The new activity time is kStart + 4 h and the clock stands at kStart + 5 h, so one hour is
    // paid: 69 gold again, with a second chat line.
    Rewards().ProcessOfflineRewards();
    EXPECT_EQ(Gold(), 69);
    EXPECT_EQ(chat->systemLines.size(), 2u);
}

// Empty text, text that is no number and zero all mean that no time is known. Taken as a real
// time, "0" would lie decades back and pay the full 383.
TEST_F(OfflineRewardTest, NoActivityTimeMeansNoReward) {
    for (const char* stored : {"", "abc", "0"}) {
        SCOPED_TRACE(stored);
        json node = PlayerNode({HeroJson(1)}, 0, 4, {}, 0);
        node["account"]["sessions"]["lastActivityAt"] = stored;
        Load(node);
        ReadyClock();
        Rewards().ProcessOfflineRewards();
        EXPECT_EQ(Gold(), 0);
    }
}

TEST_F(OfflineRewardTest, TheActivityTimeIsRecordedAtOnceFromTheServerClock) {
    LoadAway(1h);
    Rewards().UpdateLastOnlineTime();
    Step();
    // The value is still the text that was loaded. Once the clock is ready, the recorded time is a
    // number, as the next check expects.
    EXPECT_EQ(Stored("account/sessions/lastActivityAt"), std::to_string(kStart - 3'600'000)) << "no clock yet: nothing";

    ReadyClock();
    SetServerNow(kStart + 5000);
    Rewards().UpdateLastOnlineTime();
    Step();
    EXPECT_EQ(Stored("account/sessions/lastActivityAt"), kStart + 5000);
    // Korean time is nine hours ahead of UTC and kStart is midnight UTC, so five seconds later
    // reads 09:00:05.
    EXPECT_EQ(Stored("account/sessions/lastActivityAtKST"), "2026-01-01 09:00:05");
    EXPECT_EQ(Hub().CurrentUserData()->account->sessions.lastActivityAt, std::to_string(kStart - 3'600'000))
        << "memory keeps the time loaded at sign-in";
}

// These calculations are static and need neither hub nor clock. The maximum grows much more slowly
// than the level: level 4 gives about twice and level 100 about ten times the 383 of level 1.
TEST(OfflineRewardRules, TheMaximumAndTheAccountLevel) {
    EXPECT_EQ(OfflineRewardManager::CalculateMaxOfflineGold(1), 383);
    EXPECT_EQ(OfflineRewardManager::CalculateMaxOfflineGold(100), 3834);
    EXPECT_EQ(OfflineRewardManager::CalculateOfflineGold(48h, 4), 766) << "longer than 12 hours counts as 12";
}

}  // namespace
}  // namespace game
