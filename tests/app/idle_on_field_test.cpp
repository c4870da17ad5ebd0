// The idle mode on the field of a client wired as the program wires it: a run that ends while idle
// gives the player's settings back at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "combat/audio_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/preference_keys.h"
#include "engine/preferences.h"
#include "engine/ui/ui_driver.h"
#include "startup/application.h"
#include "support/game_client.h"
#include "ui/idle_mode_ui.h"
#include "ui/sub_menu_ui.h"

namespace {

using engine::ui::UiDriver;

class IdleOnFieldTest : public testing_support::GameClientTest {};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(IdleOnFieldTest, ARunEndedWhileIdleGetsItsVolumesAndFlagsBack) {
    const struct {
        const char* name;  // also the device's
        bool quit;  // else the device pauses (writing the muted settings) and the program dies
    } cases[] = {{"quit", true}, {"paused-then-killed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartClient({.name = c.name, .account = c.name});
        ASSERT_TRUE(testing_support::PlayNewAccountToField(*world, std::string("Idle") + (c.quit ? "Q" : "K")));
        Run(0.1);  // the field's first frame: its screens start
        game::AudioManager::Instance()->SetBGMVolume(40.0f);
        game::DamageNumberManager::Instance()->SetPartyHeroDamageEnabled(false);
        UiDriver::Click(game::SubMenuPaths::OpenButton);
        UiDriver::Click(game::SubMenuPaths::IdleModeButton);
        ASSERT_TRUE(game::IdleModeUI::Instance()->IsIdleModeActive());
        EXPECT_EQ(game::Application::Current().targetFrameRate, game::IdleModeUI::kIdleFrameRate);
        Run(0.5);
        if (c.quit) {
            world->SimulateQuit();
        } else {
            // A killed program runs nothing more: the file stays as the pause wrote it, whatever
            // tearing the world down here writes.
            world->SimulatePause(true);
            const std::filesystem::path file = game.folders / c.name / "preferences.json";
            const std::string written = ReadFile(file);
            ASSERT_NE(written.find("\"BGMVolume\": {\n      \"float\": 0.0"), std::string::npos) << written;
            scope.reset();
            world.reset();
            std::ofstream(file, std::ios::binary | std::ios::trunc) << written;
        }

        StartClient({.name = c.name, .account = c.name});
        const engine::Preferences& prefs = engine::Preferences::Current();
        EXPECT_EQ(prefs.GetFloat(game::PreferenceKeys::BGMVolume, -1.0f), 40.0f);
        EXPECT_EQ(prefs.GetFloat(game::PreferenceKeys::SFXVolume, -1.0f), 100.0f);
        EXPECT_EQ(prefs.GetInt(game::PreferenceKeys::SkillEffects, -1), 1);
        EXPECT_EQ(prefs.GetInt(game::PreferenceKeys::LocalHeroDamageNumbers, -1), 1);
        EXPECT_EQ(prefs.GetInt(game::PreferenceKeys::PartyHeroDamageNumbers, -1), 0);
        EXPECT_FALSE(prefs.HasKey(game::IdleModePreferences::Mark));
        EXPECT_FALSE(prefs.HasUnsavedChanges()) << "put back and written at once";
    }
}

}  // namespace
