// The session watch of a player on the field of a client wired as the program wires it: bans
// with and without expiry, and which notice wins within one check.
#include "startup/update_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/service.h"
#include "engine/ui/ui_driver.h"
#include "field/field_manager.h"
#include "persistence/chat_service.h"
#include "persistence/server_time_helper.h"
#include "platform/device.h"
#include "social/chat_manager.h"
#include "startup/intro_manager.h"
#include "startup/login_manager.h"
#include "startup/notice_manager.h"
#include "startup/player_data.h"
#include "startup/startup_texts.h"
#include "support/game_client.h"

namespace {

using game::UpdateManager;
namespace texts = game::texts;

// A stand-in of the chat, counting what the watch asks of it.
class CountingChatManager final : public engine::Component, public game::IChatManager {
public:
    int disconnected = 0;
    void SendGlobalItemAcquisition(const std::string&, std::int32_t, std::int32_t) override {}
    void AddSystemMessage(const std::string&) override {}
    void DisconnectChat() override { ++disconnected; }

protected:
    void Awake() override { engine::Service<game::IChatManager>::Register(*this); }
    void OnDestroy() override { engine::Service<game::IChatManager>::Release(*this); }
};

// A player on the field of a client wired as the program wires it, with the chat stand-in; each
// test case is a device of its own.
class SessionWatchOnFieldTest : public testing_support::GameClientTest {
public:
    // A KST text `hours` from the server's now.
    std::string KstIn(double hours) {
        const auto now = game::ServerTimeHelper::GetCurrentServerTimeUtc();
        return game::ServerTimeHelper::ToKSTString(now + std::chrono::milliseconds(static_cast<std::int64_t>(hours * 3.6e6)));
    }

protected:
    void Play(const std::string& name) {
        StartClient({.name = name, .account = name});
        ASSERT_TRUE(testing_support::PlayNewAccountToField(*world, name.substr(0, 8)));
        // The stand-in takes the place of the scene's chat client.
        if (game::ChatManager* real = game::ChatManager::Instance()) engine::DestroyImmediate(real->gameObject());
        field = game::FieldManager::Instance();
        engine::GameObject& services = engine::GameObject::Create("ChatServices");
        chat = &services.AddComponent<CountingChatManager>();
        userId = game::PlayerData::UserId();
    }
    UpdateManager& Watch() { return *UpdateManager::Instance(); }

    // The field was cleared: no monsters, no terrain, spawning off.
    [[nodiscard]] bool FieldCleared() const {
        return field->GetAliveMonsters().empty() && field->ActiveTerrain() == nullptr && !field->IsMonsterSpawningEnabled();
    }

    game::FieldManager* field = nullptr;
    CountingChatManager* chat = nullptr;
    std::string userId;
};

TEST_F(SessionWatchOnFieldTest, AccountBansAsATable) {
    struct Case {
        const char* name;
        std::function<nlohmann::json(SessionWatchOnFieldTest&)> record;
        bool banned;
        bool expiryShown;
    } cases[] = {
        {"noExpiry", [](auto&) { return nlohmann::json{{"description", "spam"}}; }, true, false},
        {"emptyExpiry", [](auto&) { return nlohmann::json{{"expiry", ""}}; }, true, false},
        {"future", [](auto& t) { return nlohmann::json{{"expiry", t.KstIn(2)}}; }, true, true},
        {"past", [](auto& t) { return nlohmann::json{{"expiry", t.KstIn(-2)}}; }, false, false},
        {"unreadable", [](auto&) { return nlohmann::json{{"expiry", "next week"}}; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.name);
        const nlohmann::json record = c.record(*this);
        game.Load("accountBans/" + userId, record);
        Run(1.2);
        EXPECT_EQ(Watch().IsAccountBanned(), c.banned);
        EXPECT_EQ(Watch().AccountBanExpiredDate(), c.expiryShown ? record["expiry"].get<std::string>() : "");
        if (c.banned) {
            const std::string expected = c.expiryShown ? texts::Show(texts::NoticeAccountBannedUntil) + Watch().AccountBanExpiredDate()
                                                       : texts::Show(texts::NoticeAccountBanned);
            EXPECT_EQ(shown, std::vector<std::string>{expected});
            EXPECT_TRUE(FieldCleared());
            EXPECT_GE(chat->disconnected, 1);
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_FALSE(FieldCleared());
        }
    }
}

TEST_F(SessionWatchOnFieldTest, ChatBansEndWhenTheirExpiryPassesAndSignOutClearsThem) {
    Play("chatty");
    game.Load("chatBans/" + userId, {{"reason", "flood"}});
    Run(0.3);
    EXPECT_TRUE(Watch().IsChatBanned());
    EXPECT_EQ(Watch().ChatBanExpiredDate(), "");  // without end
    EXPECT_TRUE(shown.empty());                   // a chat ban shows nothing

    const std::string expiry = KstIn(1.0 / 60.0);  // one minute from now
    game.Load("chatBans/" + userId, {{"expiry", expiry}});
    Run(0.3);
    EXPECT_TRUE(Watch().IsChatBanned());
    EXPECT_EQ(Watch().ChatBanExpiredDate(), expiry);
    Run(61.0);  // the expiry passes during the run
    EXPECT_FALSE(Watch().IsChatBanned());
    EXPECT_EQ(Watch().ChatBanExpiredDate(), "");

    game.Load("chatBans/" + userId, nlohmann::json::object({{"reason", "again"}}));
    Run(0.3);
    ASSERT_TRUE(Watch().IsChatBanned());
    game::LoginManager::Instance()->Logout();
    EXPECT_FALSE(Watch().IsChatBanned());
    EXPECT_FALSE(Watch().IsAccountBanned());
}

TEST_F(SessionWatchOnFieldTest, ABanWithAnExpiryWaitsForTheServerClockToBeDecided) {
    Play("waiting");
    // A new server clock that has not heard from the server yet.
    game::PlayerData::DestroyServerClock();
    Run(0.1);
    game::PlayerData::CreateServerClock();
    ASSERT_TRUE(game::PlayerData::ServerClockExists());
    ASSERT_FALSE(game::ServerTimeHelper::IsServerTimeReady());
    // Ended an hour ago: an unready clock, read as the year 1, would call it in force.
    const std::string ended = game::ServerTimeHelper::ToKSTString(
        game::DateTimeFromUnixMillis(game.clock.NowMillis()) - std::chrono::hours(1));
    game.Load("accountBans/" + userId, {{"expiry", ended}});
    Run(0.1);
    ASSERT_FALSE(game::ServerTimeHelper::IsServerTimeReady());
    EXPECT_FALSE(Watch().IsAccountBanned());
    ASSERT_TRUE(testing_support::RunUntil(*world, [] { return game::ServerTimeHelper::IsServerTimeReady(); }, 5.0));
    Run(1.1);
    EXPECT_FALSE(Watch().IsAccountBanned());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(FieldCleared());
}

TEST(SessionWatchPrecedence, DeviceBanBeforeAccountBanBeforeTheUpdateWithinOneCheck) {
    testing_support::GameBackend game;
    auto world = game.NewClient({.name = "rules"});
    engine::WorldScope scope(*world);
    // An account without nickname stays on the intro, whose panel takes every notice.
    using engine::ui::UiDriver;
    ASSERT_TRUE(testing_support::RunUntilIntro(*world, game::IntroState::WaitingForStart));
    UiDriver::Click(game::IntroPaths::StartButton);
    UiDriver::Click(game::IntroPaths::GoogleButton);
    ASSERT_TRUE(testing_support::RunUntilIntro(*world, game::IntroState::WaitingForNickname));
    const std::string userId = game::PlayerData::UserId();
    const std::string deviceId = platform::Device::Current().UniqueIdentifier();
    game.Load("requiredVersion", 3);
    game.Load("accountBans/" + userId, {{"description", "x"}});
    game.Load("deviceBans/" + deviceId, {{"description", "y"}});
    auto noticeAfterASecond = [&] {
        testing_support::RunUntil(*world, [] { return false; }, 1.1);
        return UiDriver::VisibleText(game::IntroPaths::NoticeText);
    };
    EXPECT_EQ(noticeAfterASecond(), texts::Show(texts::NoticeDeviceBannedBecause) + "y");
    game.Load("deviceBans/" + deviceId, nullptr);
    EXPECT_EQ(noticeAfterASecond(), texts::Show(texts::NoticeAccountBanned));
    game.Load("accountBans/" + userId, nullptr);
    EXPECT_EQ(noticeAfterASecond(), texts::Show(texts::NoticeUpdateRequired));
}

}  // namespace
