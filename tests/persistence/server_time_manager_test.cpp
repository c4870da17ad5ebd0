#include "persistence/server_time_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "persistence/database_keys.h"
#include "persistence/server_time_helper.h"
#include "persistence/user_node_codec.h"
#include "platform/database/access_rules.h"
#include "platform/database/server_value.h"
#include "support/player_fixture.h"

namespace game {
namespace {

using platform::database::Path;
using testing_support::Backend;
using ::testing::ElementsAreArray;

class ServerTimeManagerTest : public testing_support::PlayerTest {
protected:
    // The hub learns the user id when a test says so.
    ServerTimeManagerTest() { hub.userId.clear(); }

    ServerTimeManager* clock = ServerTimeManager::Instance();
    int readyEvents = 0;
    std::vector<DateTime> updates;
    engine::Subscription onReady = ServerTimeManager::OnServerTimeReady().Subscribe([this] { ++readyEvents; });
    engine::Subscription onUpdated =
        ServerTimeManager::OnServerTimeUpdated().Subscribe([this](DateTime kst) { updates.push_back(kst); });

    void BecomeReady() {
        hub.userId = userId;
        RunUntil(Now() + 3.0);
        ASSERT_TRUE(clock->IsServerTimeReady());
    }
};

TEST_F(ServerTimeManagerTest, NothingIsKnownBeforeTheFirstServerValue) {
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(ServerTimeManager::Instance(), clock);
    EXPECT_FALSE(ServerTimeHelper::IsServerTimeReady());
    EXPECT_EQ(clock->CurrentTimeUtc(), UnsetDateTime);
    EXPECT_TRUE(platform::database::ServerValue::IsTimestamp(ServerTimeHelper::GetServerTimestamp()));
    EXPECT_TRUE(platform::database::ServerValue::IsTimestamp(clock->DatabaseTimestamp()));
    EXPECT_THROW((void)ServerTimeHelper::GetCurrentServerTimeKSTString(), ServerTimeNotReadyError);
    EXPECT_THROW((void)ServerTimeHelper::GetCurrentServerTimestamp(), ServerTimeNotReadyError);
    EXPECT_EQ(clock->CalculateOfflineTime(1), Duration::zero());

    // Without a user id the clock never binds to a user node.
    RunUntil(10.0);
    EXPECT_FALSE(clock->UserNodesBound());
    EXPECT_TRUE(backend.Peek(UserPath(UserNodeCodec::ServerTimeSyncKey())).is_null());
}

TEST_F(ServerTimeManagerTest, BecomesReadyFromTheServersClockOnceBoundToTheUser) {
    backend.database.SetClockSkewMillis(3'600'000);  // the server runs an hour ahead of the device
    world->Step(kStep);
    hub.userId = userId;
    ASSERT_TRUE(testing_support::StepUntil(*world, [&] { return clock->IsServerTimeReady(); }, 20, kStep));

    EXPECT_TRUE(clock->UserNodesBound());
    EXPECT_EQ(readyEvents, 1);
    ASSERT_EQ(updates.size(), 1u);
    const std::int64_t stored = backend.Peek(UserPath(UserNodeCodec::ServerTimeSyncKey())).get<std::int64_t>();
    // The clock reads the server's time (not the device's), at most one frame behind.
    const std::int64_t serverNow = backend.database.NowMillis();
    EXPECT_LE(serverNow - clock->ServerTimestamp(), 250);
    EXPECT_GE(serverNow - clock->ServerTimestamp(), 0);
    EXPECT_GE(clock->ServerTimestamp(), stored);
    // The update carries the KST reading of the value the server filled in.
    EXPECT_EQ(updates[0], DateTimeFromUnixMillis(stored) + KstOffset);
    EXPECT_EQ(ServerTimeHelper::GetServerTimestamp(), nlohmann::json(clock->ServerTimestamp()));
    EXPECT_EQ(ServerTimeHelper::GetTimestampWithKST("lastLoginAt"),
              (nlohmann::json{{"lastLoginAt", clock->ServerTimestamp()},
                              {"lastLoginAtKST", ServerTimeHelper::ToKSTString(clock->CurrentTimeUtc())}}));
    EXPECT_DOUBLE_EQ(clock->ServerTimeOffset(), 3600.0);
}

TEST_F(ServerTimeManagerTest, EachSyncAppliesTheSecondValueItsListenerSees) {
    BecomeReady();
    ASSERT_EQ(updates.size(), 1u);

    // A resume asks again: the provisional value is passed over, the confirmed one applied.
    world->SimulatePause(true);
    EXPECT_EQ(updates.size(), 1u);
    world->SimulatePause(false);
    RunUntil(Now() + 1.0);
    EXPECT_EQ(updates.size(), 2u);

    // Another value without a new request counts on: applied at once, and ready stays raised once.
    backend.Load(UserPath(UserNodeCodec::ServerTimeSyncKey()), backend.database.NowMillis() + 5000);
    world->Step(kStep);
    EXPECT_EQ(updates.size(), 3u);
    EXPECT_EQ(readyEvents, 1);
    EXPECT_GE(clock->ServerTimestamp(), backend.database.NowMillis() + 4000);

    // A value that is no number of milliseconds changes nothing.
    backend.Load(UserPath(UserNodeCodec::ServerTimeSyncKey()), "soon");
    world->Step(kStep);
    EXPECT_EQ(updates.size(), 3u);
}

TEST_F(ServerTimeManagerTest, AValueOutsideTheDatesIsReportedAndKeepsTheAnchor) {
    BecomeReady();
    std::vector<std::string> errors;
    engine::Subscription onError =
        ServerTimeManager::OnServerTimeError().Subscribe([&](const std::string& e) { errors.push_back(e); });
    const std::int64_t before = clock->ServerTimestamp();
    backend.Load(UserPath(UserNodeCodec::ServerTimeSyncKey()), 300'000'000'000'000LL);  // year 11476
    world->Step(kStep);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("outside the representable dates"));
    EXPECT_NEAR(static_cast<double>(clock->ServerTimestamp() - before), 250.0, 1.0);
}

// Resyncs every 30 s during the 60 s after binding and after a resume, every 300 s otherwise;
// the per-frame test alone moves the time of the last periodic request.
TEST_F(ServerTimeManagerTest, ResyncsOnItsSchedule) {
    std::vector<double> requests;
    engine::Subscription watch = backend.database.Watch(Path::Parse(UserPath(UserNodeCodec::ServerTimeCheckKey())),
                                                        [&](const platform::database::Snapshot&) { requests.push_back(Now()); });
    ASSERT_EQ(Now(), 0.25);  // signing in took one frame; the clock starts on the next
    hub.userId = userId;
    RunUntil(400.0);
    world->SimulatePause(true);
    world->SimulatePause(false);
    RunUntil(800.0);

    const double expected[] = {
        1.0,     // binding: started at 0.5, then the 0.5 s start delay
        30.25,   // the first periodic test past 30 s of game time
        60.5,    // still fast: the window of 60 s from binding closes at 61
        360.75,  // then every 300 s
        400.0,   // the resume
        400.25,  // fast again, and 39.5 s have passed since the last periodic request
        430.5,   //
        730.75,  // the window of the resume closed at 460
    };
    EXPECT_THAT(requests, ElementsAreArray(expected));
}

// A resume asks the server again only once the clock is ready; a pause never asks.
TEST_F(ServerTimeManagerTest, PausingNeverRequestsAndAResumeNeedsAReadyClock) {
    int sharedWrites = 0;
    int userWrites = 0;
    engine::Subscription shared = backend.database.Watch(Path::Parse(std::string(DatabaseKeys::SharedServerTime)),
                                                         [&](const platform::database::Snapshot&) { ++sharedWrites; });
    engine::Subscription user = backend.database.Watch(Path::Parse(UserPath(UserNodeCodec::ServerTimeCheckKey())),
                                                       [&](const platform::database::Snapshot&) { ++userWrites; });
    RunUntil(2.0);
    ASSERT_FALSE(clock->IsServerTimeReady());
    ASSERT_EQ(sharedWrites, 1);  // the start-up write
    world->SimulatePause(true);
    world->SimulatePause(false);
    RunUntil(Now() + 1.0);
    EXPECT_EQ(sharedWrites, 1);

    BecomeReady();
    const int afterBinding = userWrites;
    ASSERT_GE(afterBinding, 1);
    world->SimulatePause(true);
    RunUntil(Now() + 1.0);
    EXPECT_EQ(userWrites, afterBinding);
    world->SimulatePause(false);
    RunUntil(Now() + 1.0);
    EXPECT_EQ(userWrites, afterBinding + 1);
    EXPECT_EQ(sharedWrites, 1);
}

TEST_F(ServerTimeManagerTest, OfflineTimeIsCappedAndFloored) {
    BecomeReady();
    const std::int64_t now = clock->ServerTimestamp();
    struct Row {
        const char* name;
        std::int64_t last;
        Duration expected;
    };
    const Row rows[] = {
        {"never online", 0, Duration::zero()},
        {"in the future", now + 10'000, Duration::zero()},
        {"just under a minute", now - 59'999, Duration::zero()},
        {"a minute", now - 60'000, Duration{60'000}},
        {"thirty hours", now - 30LL * 3'600'000, Duration{86'400'000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(clock->CalculateOfflineTime(row.last), row.expected);
    }
}

TEST_F(ServerTimeManagerTest, ResetForNewUserStartsOver) {
    BecomeReady();
    hub.userId = "";
    clock->ResetForNewUser();
    EXPECT_FALSE(clock->IsServerTimeReady());
    EXPECT_FALSE(clock->UserNodesBound());
    EXPECT_EQ(clock->CurrentTimeUtc(), UnsetDateTime);
    EXPECT_EQ(clock->ServerTimeOffset(), 0.0);

    hub.userId = userId;
    RunUntil(Now() + 3.0);
    EXPECT_TRUE(clock->IsServerTimeReady());
    EXPECT_EQ(readyEvents, 2);
}

TEST_F(ServerTimeManagerTest, OneClockPerWorld) {
    engine::GameObject& second = engine::GameObject::Create("another clock");
    second.AddComponent<ServerTimeManager>();
    world->Step(kStep);
    EXPECT_EQ(ServerTimeManager::Instance(), clock);
    EXPECT_EQ(engine::FindObjectsOfType<ServerTimeManager>().size(), 1u);

    // Once the world quits no clock is made again.
    world->SimulateQuit();
    EXPECT_EQ(ServerTimeManager::Instance(), nullptr);
}

// The shared node lets a clock become ready before anyone signs in, from the writes of any
// signed-in client.
TEST_F(ServerTimeManagerTest, TheSharedNodeServesBeforeTheUserIsKnown) {
    RunUntil(2.0);
    EXPECT_FALSE(clock->IsServerTimeReady());  // only its own write so far: one value, ignored
    backend.Load(std::string(DatabaseKeys::SharedServerTime), backend.database.NowMillis());
    world->Step(kStep);
    EXPECT_TRUE(clock->IsServerTimeReady());
    EXPECT_FALSE(clock->UserNodesBound());
}

// An event for a node without a value is passed over without counting: the shared listener's
// first event here finds the node removed, so two values must still follow before one is used.
TEST_F(ServerTimeManagerTest, AnEventWithoutAValueDoesNotCountTowardsTheTwo) {
    const std::string node(DatabaseKeys::SharedServerTime);
    ASSERT_TRUE(testing_support::StepUntil(*world, [&] { return !backend.Peek(node).is_null(); }, 20, kStep));
    backend.Load(node, nullptr);  // before the start-up write's completion attaches the listener
    RunUntil(Now() + 1.0);
    backend.Load(node, backend.database.NowMillis());
    world->Step(kStep);
    EXPECT_FALSE(clock->IsServerTimeReady());
    backend.Load(node, backend.database.NowMillis() + 1);
    world->Step(kStep);
    EXPECT_TRUE(clock->IsServerTimeReady());
    EXPECT_EQ(readyEvents, 1);
}

}  // namespace
}  // namespace game
