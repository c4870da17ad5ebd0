// The HUD rows of data/screens/hud_and_confirmations.jsonl, run on the field screen of a world
// with the real hub, through the row driver. Text rows give the format arguments, so each text
// is checked against the format applied to the row's arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/slider.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/profile_manager.h"
#include "platform/device.h"
#include "support/hub_client.h"
#include "support/reference_rows.h"
#include "ui/account_info_hud.h"
#include "ui/device_status_hud.h"
#include "ui/field_screen.h"
#include "ui/screen_texts.h"

namespace {

using engine::ui::UiDriver;
using Paths = game::FieldScreenPaths;
using testing_support::F;
using testing_support::json;

TEST(HudReferenceRows, TheHudRowsHoldOnTheFieldScreen) {
    testing_support::Backend backend;
    testing_support::HubClient client{backend, "alice", "device-a"};
    engine::WorldScope scope{*client.world};
    game::DataManager& hub = client.AddHub();
    client.LoadRecord(testing_support::SampleUserNode());
    engine::ui::CreateEventSystem();
    game::FieldScreen& screen = game::FieldScreen::Build(engine::ui::CreateCanvas(std::string(Paths::Canvas)));
    client.Step();
    game::ProfileManager& profile = *hub.ProfileManager();
    game::AccountInfoHUD& account = *screen.accountInfo;
    platform::Device& device = platform::Device::Current();

    const auto setLevel = [&](const json& level, const json& exp) {
        profile.SetProfileData(std::make_shared<game::ProfileData>(
            game::ProfileData{"ann", level.get<std::int32_t>(), exp.get<std::int64_t>()}));
    };
    const std::map<std::string, testing_support::RowHandler> handlers = {
        {"AccountInfoHUD.RefreshExperience",
         [&](const json& in, const json& out, engine::Random&) {
             if (in.at("profile").is_null()) {
                 profile.ClearData();
             } else {
                 setLevel(in["profile"].at("level"), in["profile"].at("exp"));
             }
             account.RefreshExperience();
             EXPECT_EQ(profile.GetLevelProgress(), F(out.at("GetLevelProgress")));
             const float percent = F(out.at("percent"));
             EXPECT_EQ(profile.GetLevelProgress() * 100.0f, percent);
             const json& args = out.at("expTextArgs");
             // No record: the level the profile service reports without one.
             const std::int32_t level = args[0].is_null() ? profile.Level() : args[0].get<std::int32_t>();
             EXPECT_EQ(F(args[1]), percent);
             EXPECT_EQ(UiDriver::VisibleText(Paths::ExpText), game::screen_texts::FormatExperience(level, percent));
             const auto& slider = UiDriver::Get<engine::ui::Slider>(Paths::ExpSlider);
             const json& bar = out.at("slider");
             EXPECT_EQ(slider.minValue(), F(bar[0]));
             EXPECT_EQ(slider.maxValue(), F(bar[1]));
             EXPECT_EQ(slider.value(), std::clamp(F(bar[2]), F(bar[0]), F(bar[1]))) << "the bar holds its range";
         }},
        {"AccountInfoHUD.RefreshLevelBonusText",
         [&](const json& in, const json& out, engine::Random&) {
             setLevel(in.at("level"), 0);
             account.ToggleLevelInfoPanel();
             ASSERT_TRUE(UiDriver::IsShown(Paths::LevelInfoPanel));
             const json& args = out.at("args");
             EXPECT_EQ(UiDriver::VisibleText(Paths::LevelBonusText),
                       game::screen_texts::FormatLevelBonusLevel(args[0][0].get<std::int32_t>()) +
                           game::screen_texts::FormatLevelBonusGold(args[1][0].get<std::int32_t>()) +
                           game::screen_texts::FormatLevelBonusOffline(args[2][0].get<std::int64_t>()));
             account.CloseLevelInfoPanel();
         }},
        {"DeviceStatusHUD.RefreshBattery",
         [&](const json& in, const json& out, engine::Random&) {
             device.SetBatteryLevel(F(in.at("batteryLevel")));
             screen.deviceStatus->RefreshBattery();
             const bool shown = out.at("shown").get<bool>();
             EXPECT_EQ(UiDriver::IsShown(Paths::BatteryText), shown);
             if (shown) {
                 EXPECT_EQ(UiDriver::VisibleText(Paths::BatteryText),
                           game::screen_texts::FormatBattery(out.at("percent").get<std::int32_t>()));
             }
         }},
    };
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"hud_and_confirmations.jsonl"},
                                      handlers);
}

}  // namespace
