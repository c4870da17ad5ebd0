// The main HUD on the field screen of a world with the real user-data hub and a loaded record
// (level 1 ann with 1,000 gold and 50 cash, on field 2) and the field session over that field,
// read through the UI driver as the player sees it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/profile_manager.h"
#include "persistence/resource_manager.h"
#include "platform/device.h"
#include "platform/localization.h"
#include "social/party_fixture.h"
#include "support/hub_client.h"
#include "support/ui_world.h"
#include "ui/account_info_hud.h"
#include "ui/device_status_hud.h"
#include "ui/field_screen.h"
#include "ui/resource_ui.h"
#include "ui/screen_texts.h"
#include "ui/screen_world.h"

namespace {

using engine::ui::UiDriver;
using Paths = game::FieldScreenPaths;

// 2024-03-05 14:07:09 UTC.
constexpr std::int64_t kUtcMillis = 1709647629000;

// Drives the main HUD through visible text, colours and clicks, over a real data hub and a loaded
// record. The fixture builds the world, hub, record, canvas, screen and field in that order, then
// sets the device's clock and battery before the first step, in which the HUD starts and draws.
// Tests change a service or the device and read the screen again, either after an explicit refresh
// or directly where an event should have redrawn it. The party tests do the same with two worlds
// on one server, entering a player's world before touching its UI.
class HudTest : public ::testing::Test {
protected:
    // The members are initialised in the order they are declared, and that order matters: the
    // client needs the backend, the scope needs the client's world, and the hub, canvas and screen
    // are created inside that scope. Destruction runs the other way, so the scope ends before the
    // client goes.
    testing_support::Backend backend;
    testing_support::HubClient client{backend, "alice", "device-a"};
    engine::WorldScope scope{*client.world};
    game::DataManager& hub = client.AddHub();
    std::shared_ptr<game::UserData> record = client.LoadRecord(testing_support::SampleUserNode());
    engine::GameObject& events = engine::ui::CreateEventSystem();
    engine::GameObject& canvas = engine::ui::CreateCanvas(std::string(Paths::Canvas));
    game::FieldScreen& screen = game::FieldScreen::Build(canvas);
    game::FieldManager& field = testing_support::AddFieldManager();
    platform::Device& device = platform::Device::Current();
    std::int64_t utcMillis = kUtcMillis;

    void SetUp() override {
        // The clock reads the fixture's field at each call, so a test moves the device's time just
        // by changing utcMillis.
        device.SetClock([this] { return utcMillis; });
        // Nine hours ahead turns 14:07 UTC into 23:07, which shows that the HUD prints local time.
        device.SetUtcOffsetMinutes(9 * 60);
        device.SetBatteryLevel(0.5f);
        client.Step();  // the HUD starts
    }
    game::ProfileManager& Profile() const { return *hub.ProfileManager(); }
    // Replaces the whole profile, so experience from an earlier case does not linger, and can set
    // values that play would not reach, such as more experience than the level needs.
    void SetProfile(std::int32_t level, std::int64_t exp) const {
        Profile().SetProfileData(std::make_shared<game::ProfileData>(game::ProfileData{"ann", level, exp}));
    }
    // The bar runs from 0 to 100, not from 0 to 1.
    static float Bar() { return UiDriver::Get<engine::ui::Slider>(Paths::ExpSlider).value(); }
    static engine::Color ColorAt(std::string_view path) { return UiDriver::Get<engine::ui::Text>(path).color(); }
};

TEST_F(HudTest, TheHudShowsThePlayerAtStart) {
    EXPECT_EQ(UiDriver::VisibleText(Paths::ExpText), "Lv.1 (0.00%)");
    EXPECT_EQ(UiDriver::VisibleText(Paths::GoldText), "1,000");
    EXPECT_EQ(UiDriver::VisibleText(Paths::CashText), "50");
    EXPECT_EQ(UiDriver::VisibleText(Paths::FieldNameText), "숲") << "the record's last field";
    EXPECT_TRUE(UiDriver::IsShown(Paths::PvPModeButton)) << "a solo player sees the toggle";
    EXPECT_EQ(UiDriver::VisibleText(Paths::PvPModeButtonText), "평화");
    EXPECT_EQ(UiDriver::VisibleText(Paths::BatteryText), "50%");
    EXPECT_EQ(UiDriver::VisibleText(Paths::TimeText), "23:07") << "the local clock, UTC+9";
    EXPECT_FALSE(UiDriver::IsShown(Paths::LevelInfoPanel));
}

// The needed experience in these cases fits 150 times the level squared: 675 of 1350 at level 3 is
// 50%, 3750 of 15000 at level 10 is 25%, and 700 of 600 at level 2 is 116.67%.
TEST_F(HudTest, LevelAndExperienceGiveThePercentTextAndTheBar) {
    const struct {
        std::int32_t level;
        std::int64_t exp;
        const char* text;
        float bar;
    } cases[] = {
        {3, 675, "Lv.3 (50.00%)", 50.0f},
        {10, 3750, "Lv.10 (25.00%)", 25.0f},
        {2, 700, "Lv.2 (116.67%)", 100.0f},  // the bar is full, the text shows the progress unclamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetProfile(c.level, c.exp);
        screen.accountInfo->RefreshExperience();
        EXPECT_EQ(UiDriver::VisibleText(Paths::ExpText), c.text);
        EXPECT_EQ(Bar(), c.bar);
    }
}

// No refresh is called here, so the strip has to redraw from the profile's own events. Experience
// beyond the level's need carries over into the next level instead of being lost.
TEST_F(HudTest, ExperienceAndLevelUpsRedrawTheStrip) {
    Profile().AddExperience(75);
    EXPECT_EQ(UiDriver::VisibleText(Paths::ExpText), "Lv.1 (50.00%)");
    Profile().AddExperience(150);  // 225 of 150: level 2 with 75 of 600
    EXPECT_EQ(UiDriver::VisibleText(Paths::ExpText), "Lv.2 (12.50%)");
    EXPECT_EQ(Bar(), 12.5f);
}

// The expected gold fits 383.4 times the square root of the level with the fraction dropped: level
// 4 gives 766.8, shown as 766, and level 25 gives 1917.
TEST_F(HudTest, TheLevelBonusPanelOpensWithItsThreeLinesAndATapClosesIt) {
    const struct {
        std::int32_t level;
        std::int64_t maxOfflineGold;
    } cases[] = {{1, 383}, {4, 766}, {25, 1917}, {100, 3834}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        SetProfile(c.level, 0);
        UiDriver::Click(Paths::LevelInfoButton);
        ASSERT_TRUE(UiDriver::IsShown(Paths::LevelInfoPanel));
        // The expected text comes from the same formatters, so this checks the three lines, their
        // order and the values the HUD passes in. The next check makes sure that the amount itself
        // appears, as plain digits without separators.
        EXPECT_EQ(UiDriver::VisibleText(Paths::LevelBonusText),
                  game::screen_texts::FormatLevelBonusLevel(c.level) + game::screen_texts::FormatLevelBonusGold(c.level) +
                      game::screen_texts::FormatLevelBonusOffline(c.maxOfflineGold));
        EXPECT_NE(UiDriver::VisibleText(Paths::LevelBonusText).find(std::to_string(c.maxOfflineGold)), std::string::npos);
        UiDriver::Click(Paths::LevelInfoPanel);
        EXPECT_FALSE(UiDriver::IsShown(Paths::LevelInfoPanel));
    }
    // The loop leaves the panel closed, so the first click opens it and the second one closes it.
    UiDriver::Click(Paths::LevelInfoButton);
    UiDriver::Click(Paths::LevelInfoButton);
    EXPECT_FALSE(UiDriver::IsShown(Paths::LevelInfoPanel)) << "the button toggles";
}

// These levels are exact in binary, so each is a true half: 12.5 goes to 12 and 62.5 to 62, while
// 37.5 goes to 38 and 87.5 to 88. Rounding halves up would fail the first and third.
TEST_F(HudTest, TheBatteryShowsWholePercentHalvesToEvenAndHidesWhenUnknown) {
    const struct {
        float level;
        const char* text;
    } cases[] = {{0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"}, {0.875f, "88%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        device.SetBatteryLevel(c.level);
        screen.deviceStatus->RefreshBattery();
        EXPECT_TRUE(UiDriver::IsShown(Paths::BatteryText));
        EXPECT_EQ(UiDriver::VisibleText(Paths::BatteryText), c.text);
    }
    // A negative level means the device cannot tell its battery, and the text is then hidden
    // rather than showing a negative percentage.
    device.SetBatteryLevel(-1.0f);
    screen.deviceStatus->RefreshBattery();
    EXPECT_FALSE(UiDriver::IsShown(Paths::BatteryText));
    device.SetBatteryLevel(0.25f);
    screen.deviceStatus->RefreshBattery();
    EXPECT_EQ(UiDriver::VisibleText(Paths::BatteryText), "25%") << "shown again once the device tells";
}

TEST_F(HudTest, TheClockTakesThePatternAndFallsBackToTheBuiltInOneOnARefusedPattern) {
    game::DeviceStatusHUD& hud = *screen.deviceStatus;
    // A full pattern shows that the date and weekday are taken in local time as well, not just the
    // hour.
    hud.timeFormat = "%Y-%m-%d %H:%M:%S %a";
    hud.RefreshClock();
    EXPECT_EQ(UiDriver::VisibleText(Paths::TimeText), "2024-03-05 23:07:09 Tue");
    // The first two are an unknown conversion and a percent sign with nothing after it. The others
    // contain braces, which have a meaning of their own in std::format strings and must not get
    // through as part of the pattern.
    for (const char* refused : {"%Q", "%H:%", "}{", "%H {}", "{:%H}"}) {
        SCOPED_TRACE(refused);
        hud.timeFormat = refused;
        hud.RefreshClock();
        EXPECT_EQ(UiDriver::VisibleText(Paths::TimeText), "23:07");
    }
}

TEST_F(HudTest, TheDeviceStripRefreshesEveryThirtySecondsOfGameTime) {
    // The wait below counts up from the current game time, so start-up must not already have used
    // up the interval.
    ASSERT_LT(client.Now(), 29.0);
    // The device's clock and the game's clock are separate. Moving the first by five minutes and
    // changing the battery must not show until enough game time has passed.
    utcMillis += 5 * 60 * 1000;
    device.SetBatteryLevel(0.9f);
    while (client.Now() < 29.75) client.world->Step(0.25f);
    // The steps stop just short of the limit, 29.75 + 0.15 = 29.9, to prove that the old values
    // still stand; the next 0.1 reaches 30 and both texts change together.
    client.world->Step(0.15f);  // 29.9 s
    EXPECT_EQ(UiDriver::VisibleText(Paths::TimeText), "23:07");
    EXPECT_EQ(UiDriver::VisibleText(Paths::BatteryText), "50%");
    client.world->Step(0.1f);  // 30 s
    EXPECT_EQ(UiDriver::VisibleText(Paths::TimeText), "23:12");
    EXPECT_EQ(UiDriver::VisibleText(Paths::BatteryText), "90%");
}

TEST_F(HudTest, GoldAndCashFollowTheirEventsAndHighlightColoursThem) {
    // The record starts with 1,000 gold, so this makes 1,234,567, enough to show both separators.
    ASSERT_TRUE(hub.ResourceManager()->AddGold(1'233'567));
    EXPECT_EQ(UiDriver::VisibleText(Paths::GoldText), "1,234,567");
    // The arguments are the gold price and the cash price, so only cash falls, from 50 to 40.
    ASSERT_TRUE(hub.ResourceManager()->TryPurchase(0, 10));
    EXPECT_EQ(UiDriver::VisibleText(Paths::CashText), "40");

    const engine::Color red = engine::Color::red();
    screen.resources->HighlightResource(true, false, red);
    EXPECT_EQ(ColorAt(Paths::GoldText), red);
    EXPECT_EQ(ColorAt(Paths::CashText), engine::Color::white());
    // Each call sets both colours: a resource whose flag is false goes back to white, so this call
    // also clears the highlight on gold.
    screen.resources->HighlightResource(false, true, red);
    EXPECT_EQ(ColorAt(Paths::GoldText), engine::Color::white());
    EXPECT_EQ(ColorAt(Paths::CashText), red);
}

// Setting the locale alone must rewrite both texts, as nothing here refreshes the HUD. The field
// has a Japanese name but no English one, so English keeps the default name while the button's
// label does change.
TEST_F(HudTest, ALanguageChangeRewritesThePvPLabelAndTheFieldName) {
    platform::Localization& localization = platform::Localization::Current();
    localization.SetSelectedLocale("en");
    EXPECT_EQ(UiDriver::VisibleText(Paths::PvPModeButtonText), "Peace");
    EXPECT_EQ(UiDriver::VisibleText(Paths::FieldNameText), "숲") << "no English name: the default one";
    localization.SetSelectedLocale("ja");
    EXPECT_EQ(UiDriver::VisibleText(Paths::PvPModeButtonText), "平和");
    EXPECT_EQ(UiDriver::VisibleText(Paths::FieldNameText), "森");
    // Rewriting the label must leave the button's state alone, so the colours and the icon are
    // still those of the peaceful mode.
    EXPECT_EQ(ColorAt(Paths::PvPModeButtonText), screen.accountInfo->pvpOffTextColor);
    EXPECT_EQ(UiDriver::Get<engine::ui::Image>(Paths::PvPModeButton).color(), screen.accountInfo->pvpOffColor);
    EXPECT_EQ(UiDriver::Get<engine::ui::Image>(Paths::PvPModeButton).sprite(), screen.accountInfo->peaceIcon);
}

TEST_F(HudTest, TheStripsHideAndComeBackRedrawnAfterTheyWereOff) {
    // Turning the object off hides the strip from the player, whereas disabling the component
    // further down only stops it from following events.
    screen.accountInfo->SetActive(false);
    screen.resources->SetActive(false);
    EXPECT_FALSE(UiDriver::IsShown(Paths::AccountInfo));
    EXPECT_FALSE(UiDriver::IsShown(Paths::Resources));
    screen.accountInfo->SetActive(true);
    screen.resources->SetActive(true);
    EXPECT_TRUE(UiDriver::IsShown(Paths::ExpText));

    // Disabled components miss the events; enabling them again redraws from the services.
    screen.accountInfo->SetEnabled(false);
    screen.resources->SetEnabled(false);
    SetProfile(3, 675);
    // Written straight into the record, past the resource manager, so no gold event is raised and
    // 77 can only appear if enabling the strip reads the record again.
    record->resources->gold = 77;
    screen.accountInfo->SetEnabled(true);
    screen.resources->SetEnabled(true);
    EXPECT_EQ(UiDriver::VisibleText(Paths::ExpText), "Lv.3 (50.00%)");
    EXPECT_EQ(UiDriver::VisibleText(Paths::GoldText), "77");

    screen.accountInfo->SetExperienceBarColor(engine::Color::blue());
    EXPECT_EQ(UiDriver::Get<engine::ui::Image>(Paths::ExpFill).color(), engine::Color::blue());
}

TEST(HudWithoutPlayer, WithoutAHubTheHudShowsNoPlayerButTheFieldPlaceholderAndTheToggle) {
    testing_support::ScreenWorld ui;
    testing_support::AddFieldManager();
    // The HUD starts in this step, with no hub to ask for a profile or resources.
    ui.Step();
    EXPECT_EQ(UiDriver::VisibleText(Paths::ExpText), "");
    EXPECT_EQ(UiDriver::VisibleText(Paths::GoldText), "");
    EXPECT_EQ(UiDriver::VisibleText(Paths::FieldNameText), game::screen_texts::NoField);
    EXPECT_TRUE(UiDriver::IsShown(Paths::PvPModeButton));
    EXPECT_FALSE(UiDriver::IsShown(Paths::BatteryText)) << "a desktop cannot tell its battery";
    // This test sets no clock, so it can only ask that some time is shown.
    EXPECT_FALSE(UiDriver::VisibleText(Paths::TimeText).empty());
    // The click has to be harmless without a profile, leaving the bonus text empty.
    UiDriver::Click(Paths::LevelInfoButton);
    EXPECT_EQ(UiDriver::VisibleText(Paths::LevelBonusText), "") << "no profile, no bonus text";
}

// The PvP toggle's party rule against the real party service, two worlds on one server, each
// with its field session: a member who does not lead sees no toggle, the leader and a solo
// player do; joining and leaving show at once.
class HudPartyTest : public testing_support::PartyTest {
protected:
    // Builds the screen inside the given player's world, which is current only until this returns.
    // The field belongs to that world and not to the scope, so the returned reference can be used
    // afterwards.
    static game::FieldManager& BuildFieldScreen(testing_support::PartyPlayer& player) {
        engine::WorldScope scope(player.world());
        game::FieldManager& field = testing_support::AddFieldManager();
        engine::ui::CreateEventSystem();
        game::FieldScreen::Build(engine::ui::CreateCanvas(std::string(Paths::Canvas)));
        return field;
    }
    // The UI driver is static and looks in the current world, so the question has to be asked from
    // within the player's own.
    static bool ToggleShown(testing_support::PartyPlayer& player) {
        engine::WorldScope scope(player.world());
        return UiDriver::IsShown(Paths::PvPModeButton);
    }
};

TEST_F(HudPartyTest, JoiningHidesAMembersPvPToggleLeavingShowsItAndTheLeadersSwitchesTheField) {
    testing_support::PartyPlayer& ann = Player("ann");
    testing_support::PartyPlayer& bob = Player("bob");
    game::FieldManager& annField = BuildFieldScreen(ann);
    BuildFieldScreen(bob);
    // One round lets both HUDs start before their toggles are looked at.
    Rounds(1);
    EXPECT_TRUE(ToggleShown(ann));
    EXPECT_TRUE(ToggleShown(bob)) << "solo";

    // Creating, inviting and accepting depend on one another in this order, and the checks after
    // them mean nothing if one fails, so each must succeed for the test to go on.
    ASSERT_TRUE(Run(ann, [](game::PartyManager& p) { return p.CreateParty(); }).success);
    ASSERT_TRUE(Run(ann, [](game::PartyManager& p) { return p.SendInvite("bob"); }).success);
    ASSERT_TRUE(Run(bob, [](game::PartyManager& p) { return p.AcceptInvite("ann"); }).success);
    EXPECT_TRUE(ToggleShown(ann)) << "the leader";
    EXPECT_FALSE(ToggleShown(bob)) << "a member, as soon as he joined";

    ASSERT_TRUE(Run(bob, [](game::PartyManager& p) { return p.LeaveParty(); }).success);
    EXPECT_TRUE(ToggleShown(bob)) << "solo again, as soon as he left";

    // Opened only now and held to the end, so that the click, the screen's instance and the
    // colours below all belong to the leader's world and not to the other player's.
    engine::WorldScope scope(ann.world());
    game::AccountInfoHUD& hud = *game::FieldScreen::Instance()->accountInfo;
    UiDriver::Click(Paths::PvPModeButton);
    EXPECT_TRUE(annField.IsPvPModeActive()) << "the toggle switches the field's mode";
    EXPECT_EQ(UiDriver::VisibleText(Paths::PvPModeButtonText), game::screen_texts::PvPOn);
    EXPECT_EQ(UiDriver::Get<engine::ui::Text>(Paths::PvPModeButtonText).color(), hud.pvpOnTextColor);
    EXPECT_EQ(UiDriver::Get<engine::ui::Image>(Paths::PvPModeButton).color(), hud.pvpOnColor);
    EXPECT_EQ(UiDriver::Get<engine::ui::Image>(Paths::PvPModeButton).sprite(), hud.pvpIcon);
    // Switches the mode on the field itself, without the button, so the HUD has to hear of the
    // change from the field.
    annField.TogglePvPMode();
    EXPECT_EQ(UiDriver::Get<engine::ui::Image>(Paths::PvPModeButton).color(), hud.pvpOffColor)
        << "a change made elsewhere redraws the toggle";
}

}  // namespace
