// The settings screen on the field of a client wired as the program wires it: the account
// deletion's outcomes (the failure as a system line of the field's own chat), the logout, the
// chat window's size, and a setting outliving the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/audio_manager.h"
#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_driver.h"
#include "persistence/chat_service.h"
#include "persistence/data_manager.h"
#include "social/basic_chat_ui.h"
#include "platform/auth/auth_client.h"
#include "startup/login_manager.h"
#include "startup/scene_indices.h"
#include "support/game_client.h"
#include "ui/settings_ui.h"
#include "ui/sub_menu_ui.h"

namespace {

using engine::ui::UiDriver;
using game::SettingsPaths;

// Plays a new account to the field and works the settings screen there through UiDriver clicks,
// typing and slider moves. SetUp leaves that screen open, so a test can begin with a control on
// it. Two listeners fill the shared records: shownLines takes what the chat window shows, loads
// takes scene loads with their game time. Tests act, run the world for some game time, then read
// those records. Delays are differences of the world's clock, so they do not depend on how fast
// the machine is.
class SettingsOnFieldTest : public testing_support::GameClientTest {
protected:
    // A failed assertion in here makes gtest skip the test body, so the tests use chat and world
    // without checking them again.
    void SetUp() override {
        StartClient({.name = "phone"});
        ASSERT_TRUE(testing_support::PlayNewAccountToField(*world, "Alice1"));
        Run(0.1);  // the field's first frame: its screens and its chat start
        chat = engine::FindFirstObjectOfType<game::BasicChatUI>();
        ASSERT_NE(chat, nullptr) << "the field scene's chat window";
        chatLines = game::BasicChatUI::OnLineShown().Subscribe([this](const std::string& line) { shownLines.push_back(line); });
        ASSERT_NE(game::IChatManager::Instance(), nullptr) << "the field scene's chat client";
        // Subscribed only once the field is reached: the loads on the way there are not recorded,
        // and loads[0] is the first load a test causes.
        loaded = engine::SceneManager::Current().OnSceneLoaded().Subscribe([this](engine::Scene& scene) {
            loads.push_back({scene.buildIndex(), world->time().timeAsDouble});
        });
        // The settings button sits in the sub menu, so the menu has to be opened first.
        UiDriver::Click(game::SubMenuPaths::OpenButton);
        UiDriver::Click(game::SubMenuPaths::SettingsButton);
    }
    void TearDown() override {
        // The listener reads world, so it is dropped before the base class starts taking the
        // client down.
        loaded.Unsubscribe();
        GameClientTest::TearDown();
    }

    // Types the word and confirms the deletion; the time it was confirmed.
    double ConfirmDeletion() {
        UiDriver::Click(SettingsPaths::DeleteAccountButton);
        UiDriver::Type(SettingsPaths::DeleteAccountInputField, std::string(game::SettingsUI::kDeleteConfirmWord));
        // Read before the click, so that a delay started by the click is never measured from a
        // later moment.
        const double at = world->time().timeAsDouble;
        UiDriver::Click(SettingsPaths::DeleteAccountConfirmButton);
        return at;
    }
    std::vector<std::string> Failed() {
        return {game::SettingsUI::GetAccountResultMessage(game::AccountResultKeys::DeletionFailed)};
    }

    struct Load {
        int buildIndex;
        double at;
    };
    // Whether the chat log shows, and its height in chat-size steps.
    [[nodiscard]] bool LogShown() const { return chat->scrollRect->gameObject().activeSelf(); }
    // Dividing by the height of one step gives the slider's own unit: a log three steps high reads
    // 3.0.
    [[nodiscard]] float Height() const {
        return chat->scrollRect->GetComponent<engine::ui::RectTransform>()->rect().height / game::BasicChatUI::kHeightPerSize;
    }

    game::BasicChatUI* chat = nullptr;
    std::vector<std::string> shownLines;  // what the chat window showed, as it reads
    engine::Subscription chatLines;
    std::vector<Load> loads;
    engine::Subscription loaded;
};

TEST_F(SettingsOnFieldTest, ADeletedAccountGoesToTheFirstSceneASecondLaterWithNothingOfItsRecord) {
    const double confirmedAt = ConfirmDeletion();
    // Asserted, not expected: loads[0] below would index an empty vector. The limit of 3 s is
    // wider than the window checked next, so a late load fails there with its time known.
    ASSERT_TRUE(testing_support::RunUntil(*world, [this] { return !loads.empty(); }, 3.0));
    EXPECT_EQ(loads[0].buildIndex, game::kIntroSceneIndex);
    // With the confirmation at 12.0, the load has to fall from 13.0 up to, but not including,
    // 13.5.
    EXPECT_GE(loads[0].at - confirmedAt, 1.0);
    EXPECT_LT(loads[0].at - confirmedAt, 1.5);
    EXPECT_FALSE(platform::AuthClient::Current().CurrentUser());
    game::DataManager* hub = game::DataManager::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->UserId(), "");
    EXPECT_FALSE(hub->IsDataLoaded());
}

TEST_F(SettingsOnFieldTest, AFailedDeletionPostsTheFailureAndKeepsThePlayerOnTheField) {
    // Has to be armed before the confirmation, since it is the deletion started there that must
    // meet the error.
    platform::AuthClient::Current().FailNext(platform::AuthOperation::Delete, platform::AuthError::NetworkRequestFailed,
                                             "offline");
    ConfirmDeletion();
    // Longer than the 1.5 s within which a successful deletion changes the scene, so a load
    // started by mistake would be in loads by now.
    Run(2.0);
    // Among the chat's lines (the greeting comes too), the failure once.
    const std::string failure = game::BasicChatUI::GetSystemTag() + " " + Failed()[0];
    // Exactly one: a missing line and a line posted twice both fail.
    EXPECT_EQ(std::count(shownLines.begin(), shownLines.end(), failure), 1) << testing::PrintToString(shownLines);
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(testing_support::OnField(*world));
    EXPECT_TRUE(game::LoginManager::Instance()->IsLoggedIn());
}

TEST_F(SettingsOnFieldTest, LogoutSignsOutAndGoesToTheFirstSceneHalfASecondLater) {
    UiDriver::Click(SettingsPaths::LogoutButton);
    const double confirmedAt = world->time().timeAsDouble;
    UiDriver::Click(SettingsPaths::LogoutConfirmButton);
    // No frame has run since the click: the sign-out is immediate, and only the change of scene
    // waits.
    EXPECT_FALSE(game::LoginManager::Instance()->IsLoggedIn());
    ASSERT_TRUE(testing_support::RunUntil(*world, [this] { return !loads.empty(); }, 3.0));
    EXPECT_EQ(loads[0].buildIndex, game::kIntroSceneIndex);
    EXPECT_GE(loads[0].at - confirmedAt, 0.5);
    EXPECT_LT(loads[0].at - confirmedAt, 1.0);
}

TEST_F(SettingsOnFieldTest, ChatSizeZeroHidesTheFieldsChatLogAndOneShowsItAgain) {
    EXPECT_TRUE(LogShown());
    EXPECT_EQ(Height(), 3.0f) << "the default size";
    auto& slider = UiDriver::Get<engine::ui::Slider>(SettingsPaths::ChatSizeSlider);
    // The slider's listeners act within SetValue; no frame is run before the log is checked.
    slider.SetValue(0.0f);
    EXPECT_FALSE(LogShown());
    slider.SetValue(1.0f);
    EXPECT_TRUE(LogShown());
    EXPECT_EQ(Height(), 1.0f);
}

TEST_F(SettingsOnFieldTest, AChangedVolumeOutlivesTheRun) {
    UiDriver::Get<engine::ui::Slider>(SettingsPaths::BgmSlider).SetValue(40.0f);
    ASSERT_NE(game::AudioManager::Instance(), nullptr);
    // The manager keeps the slider's scale: 40 stays 40 and does not become 0.4.
    EXPECT_EQ(game::AudioManager::Instance()->GetBGMVolume(), 40.0f);
    world->SimulateQuit();

    // The same name stands for the same device, whose preferences the new client reads. The
    // fallback of -1 is no volume the slider could have stored, so a lost key cannot pass for a
    // kept one.
    StartClient({.name = "phone"});
    EXPECT_EQ(engine::Preferences::Current().GetFloat(game::PreferenceKeys::BGMVolume, -1.0f), 40.0f);
}

}  // namespace
