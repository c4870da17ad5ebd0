/*
 * Runs the update manager in a client world against an in-memory backend and checks its reactions
 * to the required version, a device ban and a lost connection. Tests change a database value or
 * the network state, run some frames, then read the manager's getters, the notice panel and the
 * messages collected in `shown`. A separate table test covers the parsing of expiry times.
 */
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
#include "support/log_capture.h"

namespace {

using game::UpdateManager;
namespace texts = game::texts;

// A client on the field: the sign-in service, the session watch and the field's notice panel.
class SessionWatchTest : public ::testing::Test {
protected:
    // The body runs after all members are initialised, so `world` and `scope` are already in place
    // for the objects created here, although they are declared further down.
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
    // Needs `world`, which needs `backend`; the declaration order gives that, and destruction runs
    // the other way round, so the scope goes before its world and the world before the backend.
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
        {"a fraction rounds half to even: 0.5 gives 0", 0.5, 0, false},
        {"a newer version asks for the update", 1, 1, true},
        {"a whole number in text", "7", 7, true},
        {"2.5 gives 2", 2.5, 2, true},
        {"3.5 gives 4", 3.5, 4, true},
        {"out of range: the last value stays", 1e12, 4, true},
        {"not a number at all", "soon", 4, true},
    };
    Run(0.5);
    // The rows share one manager and one panel, so their order matters. The last two expect 4
    // because the 3.5 row left it there, and once the notice is up it stays up for the rows that
    // follow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.Load("requiredVersion", c.value);
        Run(1.1f);
        EXPECT_EQ(watch->RequiredVersion(), c.expectedVersion);
        EXPECT_EQ(notice->IsShowing(), c.notice);
    }
    // The run before the loop and the first row both lack the node, yet the warning is logged
    // once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no required version"), 1);
    // One for 1e12, which is out of range, and one for "soon"; the text "7" is read as a number.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot be read as a whole number"), 2);
    // Six rows expect the notice, but it is reported only the first time.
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
        // Each row needs its own backend, world and panel: a panel keeps its first message, so a
        // shared one would still show the first row's text in the later rows.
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

    // Loading null removes the record, which has to reset both the flag and the description.
    backend.Load(DeviceBanPath(), nullptr);
    Run(0.5);
    EXPECT_FALSE(watch->IsDeviceBanned());
    EXPECT_EQ(watch->DeviceBanDescription(), "");
}

TEST_F(SessionWatchTest, LosingTheInternetSignsOutOnceAndTheNoticeStaysForTheRun) {
    backend.SignIn(*world);
    Run(0.5);
    // Without a signed-in user the logout count below would prove nothing.
    ASSERT_TRUE(game::LoginManager::Instance()->IsLoggedIn());
    int logouts = 0;
    engine::Subscription counted = game::LoginManager::OnLogoutComplete().Subscribe([&] { ++logouts; });

    platform::NetworkMonitor::Current().SetOffline(true);
    Run(1.1f);
    // The run covers many frames offline, so a sign-out repeated on each of them would show up
    // here.
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(game::LoginManager::Instance()->IsLoggedIn());
    ASSERT_EQ(shown, std::vector<std::string>{texts::Show(texts::NoticeOffline)});

    platform::NetworkMonitor::Current().SetOffline(false);
    backend.SignIn(*world);  // even a new sign-in does not clear it
    // Time enough for a second sign-out or a cleared notice to appear after the connection and the
    // user are back.
    Run(3.0f);
    EXPECT_EQ(logouts, 1);
    EXPECT_TRUE(notice->IsShowing());
}

// The texts are Korean time, nine hours ahead of UTC: 09:00:00 on 1 January 1970 is 0 ms, and
// midnight starting 29 February 2024 is 15:00 UTC the day before. A space or a T may separate date
// and time. A day or month that does not exist, hour 24, a date without a time and an empty text
// all give no value.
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

}  // namespace
