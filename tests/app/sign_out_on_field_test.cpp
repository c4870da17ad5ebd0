// Signing out and deleting the account of a player on the field, on a client wired as the
// program wires it.
#include <gtest/gtest.h>

#include <string>

#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/resource_manager.h"
#include "persistence/server_time_helper.h"
#include "platform/auth/auth_client.h"
#include "startup/login_manager.h"
#include "startup/player_data.h"
#include "support/game_client.h"

namespace {

using game::LoginManager;
using game::LoginState;

class SignOutOnFieldTest : public testing_support::GameClientTest {
protected:
    void SetUp() override {
        StartClient({.name = "phone"});
        ASSERT_TRUE(testing_support::PlayNewAccountToField(*world, "Alice1"));
        userId = game::PlayerData::UserId();
        ASSERT_FALSE(userId.empty());
    }
    LoginManager& Login() { return *LoginManager::Instance(); }
    game::DataManager& Hub() { return *game::DataManager::Instance(); }
    nlohmann::json Stored(const std::string& below) { return game.Peek("users/" + userId + "/" + below); }

    std::string userId;
};

TEST_F(SignOutOnFieldTest, LogoutSavesClearsAndSignsOut) {
    ASSERT_TRUE(Hub().ResourceManager()->AddGold(250));  // queued, not yet written
    const std::int64_t gold = Hub().Gold();
    Login().Logout();
    EXPECT_EQ(Login().CurrentState(), LoginState::Ready);
    EXPECT_FALSE(platform::AuthClient::Current().CurrentUser());
    EXPECT_EQ(Hub().UserId(), "");
    EXPECT_FALSE(Hub().IsDataLoaded());
    Run(0.05);
    EXPECT_FALSE(game::PlayerData::ServerClockExists());  // the next load makes a new one
    Run(0.5);
    EXPECT_EQ(Stored("resources/gold"), gold);  // the save went out before the sign-out
    EXPECT_TRUE(Stored("account/sessions/lastActivityAt").is_number());
}

TEST_F(SignOutOnFieldTest, LogoutCompletesWithoutTheLogoutTimeWhileTheServerClockIsNotReady) {
    Run(0.5);
    const nlohmann::json activityBefore = Stored("account/sessions/lastActivityAt");
    game::PlayerData::DestroyServerClock();
    Run(0.1);
    game::PlayerData::CreateServerClock();  // not ready for a while
    ASSERT_FALSE(game::ServerTimeHelper::IsServerTimeReady());
    Login().Logout();
    EXPECT_EQ(Login().CurrentState(), LoginState::Ready);
    EXPECT_FALSE(platform::AuthClient::Current().CurrentUser());
    EXPECT_EQ(Hub().UserId(), "");
    Run(0.5);
    EXPECT_EQ(Stored("account/sessions/lastActivityAt"), activityBefore);
}

TEST_F(SignOutOnFieldTest, ADeletedAccountLeavesNothingOfItsUserOnTheDevice) {
    ASSERT_TRUE(Hub().ResourceManager()->AddGold(250));  // queued for the deleted user
    game::DatabaseService* service = Hub().DatabaseService();
    ASSERT_NE(service, nullptr);
    ASSERT_FALSE(service->pendingUpdates().Empty(userId));
    const nlohmann::json goldBefore = Stored("resources/gold");

    engine::Task<bool> deleted = Login().DeleteAccount();
    ASSERT_TRUE(testing_support::RunUntil(*world, [&] { return deleted.IsCompleted(); }, 2.0));
    ASSERT_TRUE(deleted.Result());
    Login().Logout();  // what the settings screen does next: nothing for a deleted account

    EXPECT_EQ(Hub().UserId(), "");
    EXPECT_FALSE(Hub().IsDataLoaded());
    EXPECT_TRUE(service->pendingUpdates().Empty(userId));
    Run(0.5);
    EXPECT_FALSE(game::ServerTimeHelper::IsServerTimeReady());  // the clock's binding went too
    EXPECT_EQ(Stored("resources/gold"), goldBefore);  // the user node is not touched

    // The next run of this device starts signed out.
    StartClient({.name = "phone"});
    ASSERT_TRUE(testing_support::RunUntilIntro(*world, game::IntroState::WaitingForStart));
    EXPECT_EQ(Login().CurrentState(), LoginState::Ready);
}

}  // namespace
