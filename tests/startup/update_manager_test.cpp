#include "startup/update_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "persistence/chat_service.h"
#include "persistence/date_time.h"
#include "persistence/field_session.h"
#include "persistence/server_time_helper.h"
#include "platform/device.h"
#include "platform/network_monitor.h"
#include "startup/application.h"
#include "startup/intro_manager.h"
#include "startup/login_manager.h"
#include "startup/notice_manager.h"
#include "startup/player_data.h"
#include "startup/startup_texts.h"
#include "support/backend_fixture.h"
#include "support/game_client.h"
#include "support/log_capture.h"

namespace {

using game::UpdateManager;
namespace texts = game::texts;

// A client on the field: the sign-in service, the session watch and the field's notice panel.
class SessionWatchTest : public ::testing::Test {
protected:
    SessionWatchTest() {
        engine::ui::CreateEventSystem();
        engine::GameObject::Create("LoginManager").AddComponent<game::LoginManager>();
        watch = &engine::GameObject::Create("UpdateManager").AddComponent<UpdateManager>();
        notice = &game::NoticeManager::Build(engine::ui::CreateCanvas("FieldCanvas").transform());
        notices = game::Application::Current().OnNoticeShown().Subscribe(
            [this](const std::string& m) { shown.push_back(m); });
    }

    void Run(float seconds) { world->RunFor(seconds, 0.05f); }
    std::string DeviceBanPath() { return "deviceBans/" + platform::Device::Current().UniqueIdentifier(); }

    testing_support::Backend backend;
    std::unique_ptr<engine::World> world = backend.NewWorld();
    engine::WorldScope scope{*world};
    testing_support::LogCapture log{*world};
    UpdateManager* watch = nullptr;
    game::NoticeManager* notice = nullptr;
    std::vector<std::string> shown;
    engine::Subscription notices;
};

TEST_F(SessionWatchTest, TheRequiredVersionAsATable) {
    struct Case {
        const char* name;
        nlohmann::json value;  // null: no node
        int expectedVersion;
        bool notice;
    } cases[] = {
        {"no node: a warning, nothing checked", nullptr, -1, false},
        {"zero never asks for an update", 0, 0, false},
        {"negative neither", -3, -3, false},
        {"the build's own version is enough", UpdateManager::buildVersion, UpdateManager::buildVersion, false},
        {"a newer version asks for the update", 1, 1, true},
        {"a whole number in text", "7", 7, true},
        {"not a whole number: the last value stays", 2.5, 7, true},
        {"not a number at all", "soon", 7, true},
    };
    Run(0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.Load("requiredVersion", c.value);
        Run(1.1f);
        EXPECT_EQ(watch->RequiredVersion(), c.expectedVersion);
        EXPECT_EQ(notice->IsShowing(), c.notice);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no required version"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not a whole number"), 2);
    EXPECT_EQ(shown, std::vector<std::string>{texts::Show(texts::NoticeUpdateRequired)});
}

TEST_F(SessionWatchTest, ADeviceBanShowsItsDescriptionOrTheFixedText) {
    struct Case {
        const char* name;
        nlohmann::json record;
        std::string expected;
    } cases[] = {
        {"no description", nlohmann::json::object({{"bannedAt", 1}}), texts::Show(texts::NoticeDeviceBanned)},
        {"an empty description", {{"description", ""}}, texts::Show(texts::NoticeDeviceBanned)},
        {"a description", {{"description", "cheating"}}, texts::Show(texts::NoticeDeviceBannedBecause) + "cheating"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Backend caseBackend;
        auto caseWorld = caseBackend.NewWorld();
        engine::WorldScope caseScope(*caseWorld);
        engine::GameObject::Create("LoginManager").AddComponent<game::LoginManager>();
        UpdateManager& caseWatch = engine::GameObject::Create("UpdateManager").AddComponent<UpdateManager>();
        game::NoticeManager& panel = game::NoticeManager::Build(engine::ui::CreateCanvas("FieldCanvas").transform());
        caseBackend.Load("deviceBans/" + platform::Device::Current().UniqueIdentifier(), c.record);
        caseWorld->RunFor(0.5, 0.05f);
        EXPECT_TRUE(caseWatch.IsDeviceBanned());
        ASSERT_TRUE(panel.IsShowing());
        EXPECT_EQ(panel.noticeText->text(), c.expected);
    }
}

TEST_F(SessionWatchTest, ALiftedDeviceBanReadsFalse) {
    backend.Load(DeviceBanPath(), {{"description", "x"}});
    Run(0.5);
    EXPECT_TRUE(watch->IsDeviceBanned());

    backend.Load(DeviceBanPath(), nullptr);
    Run(0.5);
    EXPECT_FALSE(watch->IsDeviceBanned());
    EXPECT_EQ(watch->DeviceBanDescription(), "");
}

TEST_F(SessionWatchTest, LosingTheInternetSignsOutOnceAndTheNoticeStaysForTheRun) {
    backend.SignIn(*world);
    Run(0.5);
    ASSERT_TRUE(game::LoginManager::Instance()->IsLoggedIn());
    int logouts = 0;
    engine::Subscription counted = game::LoginManager::OnLogoutComplete().Subscribe([&] { ++logouts; });

    platform::NetworkMonitor::Current().SetOffline(true);
    Run(1.1f);
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(game::LoginManager::Instance()->IsLoggedIn());
    ASSERT_EQ(shown, std::vector<std::string>{texts::Show(texts::NoticeOffline)});

    platform::NetworkMonitor::Current().SetOffline(false);
    backend.SignIn(*world);  // even a new sign-in does not clear it
    Run(3.0f);
    EXPECT_EQ(logouts, 1);
    EXPECT_TRUE(notice->IsShowing());
}

TEST(KstDateTime, ExpiryTextsAsATable) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> utcMillis;
    } cases[] = {
        {"1970-01-01 09:00:00", 0},
        {"2030-01-31 23:59:59", 1896101999000},
        {"2030-01-31T23:59:59", 1896101999000},
        {"2024-02-29 00:00:00", 1709132400000},
        {"2023-02-29 00:00:00", std::nullopt},
        {"2030-13-01 00:00:00", std::nullopt},
        {"2030-01-31 24:00:00", std::nullopt},
        {"2030-01-31", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::ParseKstDateTime(c.text), c.utcMillis);
    }
}

// Stand-ins of the field session and the chat, counting what the watch asks of them.
class CountingFieldManager final : public engine::Component, public game::IFieldManager {
public:
    int cleared = 0;
    [[nodiscard]] std::int32_t CurrentFieldId() const override { return 1; }
    void SaveCurrentHeroState() override {}
    void ClearField() override { ++cleared; }

protected:
    void Awake() override { engine::Service<game::IFieldManager>::Register(*this); }
    void OnDestroy() override { engine::Service<game::IFieldManager>::Release(*this); }
};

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

// A player on the field of a client wired as the program wires it, with the field and chat
// stand-ins; each test case is a device of its own.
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
        engine::GameObject& services = engine::GameObject::Create("FieldServices");
        field = &services.AddComponent<CountingFieldManager>();
        chat = &services.AddComponent<CountingChatManager>();
        userId = game::PlayerData::UserId();
    }
    UpdateManager& Watch() { return *UpdateManager::Instance(); }

    CountingFieldManager* field = nullptr;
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
            EXPECT_GE(field->cleared, 1);  // and again every second
            EXPECT_GE(chat->disconnected, 1);
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(field->cleared, 0);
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
    EXPECT_EQ(field->cleared, 0);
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
