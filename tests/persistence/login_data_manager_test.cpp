#include "persistence/login_data_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/data_manager.h"
#include "persistence/server_time_helper.h"
#include "persistence/server_time_manager.h"
#include "platform/database/server_value.h"
#include "support/hub_fixture.h"

namespace game {
namespace {

using json = nlohmann::json;
using testing_support::FakeOfflineReward;
using testing_support::HubClient;
using testing_support::kHubStep;
using testing_support::SampleUserNode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LoginDataManagerTest : public testing_support::HubTest {
protected:
    LoginDataManager& Login() const { return *Hub().LoginDataManager(); }
    void LoadLoginData(HubClient& player) {
        engine::WorldScope scope(*player.world);
        engine::Task<void> load = player.hub->LoginDataManager()->LoadLoginData();
        ASSERT_TRUE(testing_support::StepUntilCompleted(*player.world, load, 20, kHubStep));
        EXPECT_TRUE(player.hub->IsLoginDataLoaded());
    }
    // The world's server clock, once it has taken the server's time.
    void ReadyClock() {
        ServerTimeManager* clock = ServerTimeManager::Instance();
        ASSERT_TRUE(testing_support::StepUntil(*client.world, [&] { return clock->IsServerTimeReady(); }, 40, kHubStep));
    }
    // account/sessions without the values that change every run.
    [[nodiscard]] json Sessions() const { return Stored("account/sessions"); }

    std::vector<std::string> events;
    engine::Subscription nested = LoginDataManager::OnNestedLoginDetected().Subscribe(
        [this](bool value) { events.push_back(value ? "nested" : "nested false"); });
    engine::Subscription updated = LoginDataManager::OnLoginInfoUpdated().Subscribe([this] { events.push_back("updated"); });
};

// Alice plays on device A; then she signs in on device B, which is told before it overwrites
// the stored device id.
TEST_F(LoginDataManagerTest, ASecondDeviceSigningInAsTheSameUserSeesANestedLogin) {
    AddHub();
    client.LoadRecord(SampleUserNode());
    Hub().UpdateLoginInfo();
    EXPECT_EQ(Stored("account/deviceId"), "device-a");
    EXPECT_THAT(events, ElementsAre("updated"));
    events.clear();

    HubClient other(backend, "alice", "device-b");
    ASSERT_EQ(other.userId, client.userId);
    other.AddHub();
    LoadLoginData(other);
    engine::WorldScope scope(*other.world);
    std::vector<bool> seenThere;
    engine::Subscription there = LoginDataManager::OnNestedLoginDetected().Subscribe([&](bool v) { seenThere.push_back(v); });
    EXPECT_EQ(other.hub->LoginDataManager()->LastDeviceId(), "device-a");
    EXPECT_EQ(other.hub->LoginDataManager()->LoginProvider(), "google");
    EXPECT_TRUE(other.hub->CheckNestedLogin());
    EXPECT_THAT(seenThere, ElementsAre(true));

    // Going on replaces the stored id with this device's; from then on there is no nested login.
    other.hub->UpdateLoginInfo();
    EXPECT_EQ(other.Stored("account/deviceId"), "device-b");
    EXPECT_EQ(other.Stored("account/platform"), "Android");
    EXPECT_FALSE(other.hub->CheckNestedLogin());
    other.hub->LoginDataManager()->ClearData();
    LoadLoginData(other);
    EXPECT_FALSE(other.hub->CheckNestedLogin());
    EXPECT_THAT(seenThere, ElementsAre(true));
    EXPECT_THAT(events, IsEmpty());  // the first device heard nothing of it
}

TEST_F(LoginDataManagerTest, NoNestedLoginWithoutAnotherDevicesId) {
    AddHub();
    const struct {
        const char* name;
        json account;
    } cases[] = {
        {"no account branch", nullptr},
        {"an account without a device id", {{"loginProvider", "google"}}},
        {"an empty device id", {{"deviceId", ""}}},
        {"this device's id", {{"deviceId", "device-a"}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        backend.Load(client.UserPath("account"), row.account);
        Login().ClearData();
        LoadLoginData(client);
        EXPECT_FALSE(Hub().CheckNestedLogin());
    }
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(LoginDataManagerTest, ReadingTheLastSignInNeedsAUserAndADatabaseService) {
    backend.Load(client.UserPath("account/deviceId"), "device-z");
    AddHub();
    for (const bool withUser : {false, true}) {
        SCOPED_TRACE(withUser ? "no database service" : "no user id");
        Hub().SetUserId(withUser ? client.userId : "");
        if (withUser) Hub().SetDatabaseService(nullptr);
        Login().ClearData();
        engine::Task<void> load = Login().LoadLoginData();
        EXPECT_TRUE(load.IsCompleted());  // at once
        EXPECT_TRUE(Login().IsLoginDataLoaded());
        EXPECT_FALSE(Login().IsInitialized());
        EXPECT_EQ(Login().LastDeviceId(), "");
    }
}

TEST_F(LoginDataManagerTest, TheSignInIsRecordedWholeOnlyWithALoadedRecordAndAReadyClock) {
    AddHub();
    // Before the record is loaded (the nested-login prompt): the four account keys only.
    Hub().UpdateLoginInfo();
    EXPECT_EQ(Stored("account"), (json{{"deviceId", "device-a"},
                                       {"platform", "Android"},
                                       {"version", platform::Device::Current().ApplicationVersion()},
                                       {"loginProvider", "google"}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "without its session times"), 1);

    client.LoadRecord(SampleUserNode());
    ReadyClock();  // with a record loaded, the clock's readiness records a login (count 5)
    const std::int64_t now = ServerTimeHelper::GetCurrentServerTimestamp();
    const std::string kst = ServerTimeHelper::GetCurrentServerTimeKSTString();
    Hub().UpdateLoginInfo();
    EXPECT_EQ(Sessions(), (json{{"lastLoginAt", now},
                                {"lastLoginAtKST", kst},
                                {"lastActivityAt", now},
                                {"lastActivityAtKST", kst},
                                {"totalLoginCount", 5}}));
    // The in-memory session times stay as they were loaded.
    EXPECT_EQ(Hub().CurrentUserData()->account->sessions.lastLoginAt, "1000");
}

// The intro waits for the server clock before it loads the record, so the clock's readiness
// finds no record to count on; the sign-in is counted when the loaded record is recorded.
TEST_F(LoginDataManagerTest, EverySignInAfterTheClockIsReadyIsCountedOnce) {
    AddHub();
    ReadyClock();
    client.LoadRecord(SampleUserNode());
    EXPECT_EQ(Stored("account/sessions/totalLoginCount"), 4);  // nothing counted yet

    Hub().UpdateLoginInfo();
    EXPECT_EQ(Stored("account/sessions/totalLoginCount"), 5);
    Hub().UpdateLoginInfo();  // the same sign-in again: the same count
    EXPECT_EQ(Stored("account/sessions/totalLoginCount"), 5);
    EXPECT_EQ(Hub().CurrentUserData()->account->sessions.totalLoginCount, 4);  // memory keeps the loaded count

    // Signing out and in again in the same run reads the stored count and adds this sign-in.
    Hub().ClearData();
    Hub().SetUserId(client.userId);
    client.LoadRecord(Stored());
    Hub().UpdateLoginInfo();
    EXPECT_EQ(Stored("account/sessions/totalLoginCount"), 6);

    // A record without sessions: this sign-in is the first.
    Hub().ClearData();
    Hub().SetUserId(client.userId);
    json node = SampleUserNode();
    node["account"].erase("sessions");
    client.LoadRecord(node);
    Hub().UpdateLoginInfo();
    EXPECT_EQ(Stored("account/sessions/totalLoginCount"), 1);
}

TEST_F(LoginDataManagerTest, ALoginTimeAskedForBeforeTheClockIsReadyIsWrittenOnceItIs) {
    InstallFakeSubManagers();
    AddHub();
    json node = SampleUserNode();
    node["account"].erase("sessions");
    client.LoadRecord(node);
    // Loading a record while the clock is not ready yet: the hub asks for the login time when
    // the clock becomes ready, and a run made before that waits for the same moment.
    Login().UpdateLastLoginTime();
    Step();
    EXPECT_TRUE(Stored("account/sessions").is_null());
    ReadyClock();
    Step(2);
    const json sessions = Sessions();
    EXPECT_EQ(sessions["totalLoginCount"], 1);  // no sessions branch: the first login
    EXPECT_TRUE(sessions["lastLoginAt"].is_number_integer());
    EXPECT_TRUE(sessions["lastLoginAtKST"].is_string());
    EXPECT_EQ(Stored("account/deviceId"), "device-a");
    // Once by the deferred run and once by the hub's clock-ready handler: the same count twice.
    EXPECT_EQ(Fake<FakeOfflineReward>(SubManagerSlot::Offline)->onlineTimeUpdates, 2);

    // The sign-out's activity time.
    backend.Load(client.UserPath("account/sessions/lastActivityAt"), 5);
    Login().UpdateLastLogoutTime();
    EXPECT_GT(Stored("account/sessions/lastActivityAt").get<std::int64_t>(), 5);
}

}  // namespace
}  // namespace game
