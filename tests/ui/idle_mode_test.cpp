// The idle mode on the field screen: entering and leaving with the player's settings, the
// counters the kill reward feeds, the overlay's refresh and texts, and the slide that ends it.
#include "ui/idle_mode_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "combat/audio_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "field/drop_world.h"
#include "platform/device.h"
#include "platform/localization.h"
#include "startup/application.h"
#include "support/language_world.h"
#include "support/reference_rows.h"
#include "ui/screen_texts.h"
#include "ui/slide_to_unlock.h"
#include "ui/sub_menu_ui.h"
#include "screen_world.h"

namespace game {
namespace {

using engine::ui::UiDriver;
using Paths = IdleModePaths;

// The player's settings as the managers and the preferences hold them.
struct Settings {
    float music;
    float effects;
    std::array<int, 4> flags;  // skill effects, hit effects, local-hero damage, party-hero damage
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Entry i here must name the same setting as entry i of Settings::flags, because Store and Stored
// walk both arrays with one index and InForce lists its values in that order too. Reorder them
// together or not at all.
constexpr const char* kFlagKeys[] = {PreferenceKeys::SkillEffects, PreferenceKeys::HitEffects,
                                     PreferenceKeys::LocalHeroDamageNumbers, PreferenceKeys::PartyHeroDamageNumbers};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison of Settings
// fails. The flags print as one run of digits, so the settings stored by the fixture read "music
// 40, effects 70, flags 1010".
void PrintTo(const Settings& s, std::ostream* os) {
    *os << "music " << s.music << ", effects " << s.effects << ", flags " << s.flags[0] << s.flags[1] << s.flags[2]
        << s.flags[3];
}

class IdleModeTest : public ::testing::Test {
protected:
    // The preferences are written before the managers are added, so that after the step the
    // managers hold these values and InForce equals Stored. The screen world is a member and
    // therefore already exists when this body runs.
    IdleModeTest() {
        Store({40.0f, 70.0f, {1, 0, 1, 0}});
        engine::GameObject& managers = engine::GameObject::Create("Managers");
        audio = &managers.AddComponent<AudioManager>();
        numbers = &managers.AddComponent<DamageNumberManager>();
        effects = &managers.AddComponent<CombatEffectManager>();
        field.Step();
    }

    // Writes the preferences and leaves the managers alone. A test that needs a manager to change
    // as well has to call that manager itself; of what InForce reports, just the skill-effects
    // flag moves with this call.
    static void Store(const Settings& s) {
        engine::Preferences& prefs = engine::Preferences::Current();
        prefs.SetFloat(PreferenceKeys::BGMVolume, s.music);
        prefs.SetFloat(PreferenceKeys::SFXVolume, s.effects);
        for (std::size_t i = 0; i < 4; ++i) prefs.SetInt(kFlagKeys[i], s.flags[i]);
    }
    // A missing key reads as -1, which no test stores, so a deleted setting cannot pass for one
    // stored as 0.
    static Settings Stored() {
        const engine::Preferences& prefs = engine::Preferences::Current();
        Settings s{prefs.GetFloat(PreferenceKeys::BGMVolume, -1.0f), prefs.GetFloat(PreferenceKeys::SFXVolume, -1.0f), {}};
        for (std::size_t i = 0; i < 4; ++i) s.flags[i] = prefs.GetInt(kFlagKeys[i], -1);
        return s;
    }
    // What is in force: the managers' state (the skill effects' flag is read as they spawn).
    Settings InForce() const {
        return {audio->GetBGMVolume(),
                audio->GetSFXVolume(),
                {engine::Preferences::Current().GetInt(PreferenceKeys::SkillEffects, -1), effects->hitEffectsEnabled ? 1 : 0,
                 numbers->IsLocalHeroDamageEnabled() ? 1 : 0, numbers->IsPartyHeroDamageEnabled() ? 1 : 0}};
    }

    // Dereferences the registered overlay, so it may be called just while one exists. After the
    // overlay is destroyed Instance() is null, and tests that go that far compare the pointer
    // instead.
    IdleModeUI& Idle() { return *IdleModeUI::Instance(); }
    int FrameRate() { return Application::Current().targetFrameRate; }
    // Calls the drag handlers directly, without the event system. No end of drag follows, because
    // reaching unlockThreshold during the drag already unlocks and leaves idle mode.
    void Unlock() {
        SlideToUnlock& slide = *Idle().slideToUnlock.Get();
        engine::ui::PointerEventData data;
        slide.OnBeginDrag(data);
        data.position = TrackPoint(slide.unlockThreshold);
        slide.OnDrag(data);
    }
    // The screen point at local x on the track.
    engine::Vector2 TrackPoint(float x) {
        // The height is halfway between corners 0 and 1, the two ends of the track's left edge.
        // The x offset is added unscaled, so one unit on the track counts as one pixel on the
        // screen.
        const auto corners = UiDriver::Get<engine::ui::RectTransform>(Paths::SlideTrack).GetWorldCorners();
        return {corners[0].x + x, (corners[0].y + corners[1].y) / 2.0f};
    }

    testing_support::ScreenWorld field;
    AudioManager* audio = nullptr;
    DamageNumberManager* numbers = nullptr;
    CombatEffectManager* effects = nullptr;
};

TEST_F(IdleModeTest, LeavingRestoresWhatWasInForceOnEnteringEvenIfThePreferencesReadZeroMeanwhile) {
    const Settings entered = InForce();
    // The later checks compare with this snapshot, so it must hold non-zero values: had the
    // managers not taken the stored settings, a restore to zeros could pass unnoticed.
    ASSERT_EQ(entered, (Settings{40.0f, 70.0f, {1, 0, 1, 0}}));

    // Enters through the sub-menu's buttons, as a player would, so that the collapse of the menu
    // is covered too. Most other tests call EnterIdleMode directly.
    UiDriver::Click(SubMenuPaths::OpenButton);
    UiDriver::Click(SubMenuPaths::IdleModeButton);
    ASSERT_TRUE(Idle().IsIdleModeActive());
    EXPECT_TRUE(UiDriver::IsShown(Paths::Canvas));
    EXPECT_FALSE(UiDriver::IsShown(SubMenuPaths::MenuContainer)) << "the sub-menu collapses";
    EXPECT_EQ(FrameRate(), IdleModeUI::kIdleFrameRate);
    EXPECT_EQ(InForce(), (Settings{0.0f, 0.0f, {0, 0, 0, 0}}));
    EXPECT_EQ(Stored(), (Settings{0.0f, 0.0f, {0, 0, 0, 0}})) << "the hit-effect flag was 0 already";

    // Puts zeros in the preferences once more before leaving. An exit that reread the settings
    // from there would bring back silence, so the restore has to come from what was remembered on
    // entering.
    Store({0.0f, 0.0f, {0, 0, 0, 0}});
    // Everything is zero at this point. If a second entry took a new snapshot, it would replace 40
    // and 70 with 0 and the player's settings would be lost on leaving.
    Idle().EnterIdleMode();  // a second entry changes nothing
    Unlock();
    EXPECT_FALSE(Idle().IsIdleModeActive());
    EXPECT_FALSE(UiDriver::IsShown(Paths::Canvas));
    EXPECT_EQ(FrameRate(), IdleModeUI::kNormalFrameRate);
    EXPECT_EQ(InForce(), entered);
    EXPECT_EQ(Stored(), entered);
    // The mark has to be gone once the settings are back; the test that destroys the overlay holds
    // it to the same rule.
    EXPECT_FALSE(engine::Preferences::Current().HasKey(IdleModePreferences::Mark));
}

TEST_F(IdleModeTest, HitEffectsGoOffWhileTheirPreferenceStays) {
    Store({40.0f, 70.0f, {1, 1, 1, 0}});
    // Store changed the preference alone, while the manager still holds the 0 it started with. It
    // is switched on by hand so that entering has something to switch off.
    effects->SetHitEffectsEnabled(true);
    Idle().EnterIdleMode();
    EXPECT_FALSE(effects->hitEffectsEnabled);
    // The manager is off while the stored value is still 1, so for hit effects the state in force
    // and the preference differ during idle mode. The first test cannot show this, since its flag
    // is 0 from the start.
    EXPECT_EQ(engine::Preferences::Current().GetInt(PreferenceKeys::HitEffects, -1), 1);
    Idle().ExitIdleMode();
    EXPECT_TRUE(effects->hitEffectsEnabled);
}

TEST_F(IdleModeTest, AnOverlayGoneWithItsSceneGivesTheSettingsBack) {
    const Settings entered = InForce();
    Idle().EnterIdleMode();
    // Destroys the overlay while idle mode is active, so neither the slide nor ExitIdleMode runs.
    // The checks below avoid Idle(), which would have no overlay to return.
    engine::Destroy(Idle().gameObject());
    field.Step();
    EXPECT_EQ(FrameRate(), IdleModeUI::kNormalFrameRate);
    EXPECT_EQ(InForce(), entered);
    EXPECT_FALSE(engine::Preferences::Current().HasKey(IdleModePreferences::Mark));
}

TEST_F(IdleModeTest, ASecondOverlayGoesAndTheFirstStaysTheOneFound) {
    IdleModeUI& first = Idle();
    engine::GameObject& otherCanvas = engine::ui::CreateCanvas("OtherCanvas");
    // Held through a Ref, which reads null once its object is destroyed. A plain reference would
    // dangle after the step, and the check could not be made.
    const engine::Ref<IdleModeUI> second = &IdleModeUI::Build(otherCanvas.transform());
    field.Step();
    EXPECT_EQ(second.Get(), nullptr) << "the duplicate destroyed itself";
    EXPECT_EQ(IdleModeUI::Instance(), &first);
    EXPECT_EQ(IIdleModeRewards::Instance(), &first);

    // Gone: none is registered, and none is left in the scene to find.
    engine::Destroy(first.gameObject());
    field.Step();
    EXPECT_EQ(IdleModeUI::Instance(), nullptr);
    EXPECT_EQ(IIdleModeRewards::Instance(), nullptr);
}

TEST_F(IdleModeTest, TheCountersCountOnlyWhileIdleAndOnlyTheFourRarities) {
    // The interface leads to the same object as Idle(), so rewards added through it are read back
    // with IdleGold and IdleDrops.
    IIdleModeRewards& counters = *IIdleModeRewards::Instance();
    // Added before idle mode starts, so neither reward may count: gold reads 0 after entering, and
    // the Rare count ends at 1 rather than 2.
    counters.AddGoldReward(5);
    counters.AddItemReward(ItemRarity::Rare, 1);
    Idle().EnterIdleMode();
    EXPECT_EQ(Idle().IdleGold(), 0);
    counters.AddGoldReward(7);
    counters.AddGoldReward(8);
    counters.AddItemReward(ItemRarity::Rare, 1);
    counters.AddItemReward(ItemRarity::Mythic, 2);
    // Values 4 and -1 lie just outside the four rarities on either side. They must be ignored, not
    // used as an index into the counters.
    counters.AddItemReward(static_cast<ItemRarity>(4), 1);
    counters.AddItemReward(static_cast<ItemRarity>(-1), 1);
    Idle().EnterIdleMode();  // a second entry resets nothing
    // 7 + 8 = 15: the 5 from before the entry is missing, and the second entry has not set the sum
    // back to 0.
    EXPECT_EQ(Idle().IdleGold(), 15);
    EXPECT_EQ(Idle().IdleDrops(ItemRarity::Rare), 1);
    EXPECT_EQ(Idle().IdleDrops(ItemRarity::Mythic), 2);
    EXPECT_EQ(Idle().IdleDrops(ItemRarity::Normal), 0);
    // 15 plus the largest 32-bit value does not fit the counter, so the sum stops at that maximum
    // instead of turning negative.
    counters.AddGoldReward(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Idle().IdleGold(), std::numeric_limits<std::int32_t>::max()) << "held, not wrapped";
    Idle().ExitIdleMode();
    counters.AddGoldReward(100);
    counters.AddItemReward(ItemRarity::Normal, 1);
    EXPECT_EQ(Idle().IdleGold(), std::numeric_limits<std::int32_t>::max()) << "kept after leaving, until the next entry";
    EXPECT_EQ(Idle().IdleDrops(ItemRarity::Normal), 0);
    Idle().EnterIdleMode();
    EXPECT_EQ(Idle().IdleGold(), 0);
    EXPECT_EQ(Idle().IdleDrops(ItemRarity::Mythic), 0);
}

TEST_F(IdleModeTest, TheOverlayRefreshesEveryThirtySecondsOnly) {
    // Starts the clock away from zero, so that a duration measured from the start of the game
    // instead of from the entry would show up as 10 seconds too many.
    field.StepTo(10.0);
    Idle().EnterIdleMode();
    // Entering refreshes the overlay at once: the texts already show the reset counters, and the
    // slots of rarities without a drop are hidden.
    EXPECT_EQ(UiDriver::VisibleText(Paths::GoldAmountText), "+0");
    EXPECT_EQ(UiDriver::VisibleText(Paths::DurationText), "0초");
    for (ItemRarity rarity : IdleModeUI::kRarities) EXPECT_FALSE(UiDriver::IsShown(Paths::ItemSlot(rarity)));
    Idle().AddGoldReward(1234);
    Idle().AddItemReward(ItemRarity::Legendary, 1);
    // 39.75 - 10 = 29.75 s after entering, just short of the interval. The gold was added long
    // before, yet the text still has its old value.
    field.StepTo(39.75);
    EXPECT_EQ(UiDriver::VisibleText(Paths::GoldAmountText), "+0") << "before 30 s";
    field.StepTo(40.0);
    EXPECT_EQ(UiDriver::VisibleText(Paths::GoldAmountText), "+1,234");
    EXPECT_EQ(UiDriver::VisibleText(Paths::DurationText), "30초");
    EXPECT_TRUE(UiDriver::IsShown(Paths::ItemSlot(ItemRarity::Legendary)));
    EXPECT_EQ(UiDriver::VisibleText(Paths::CountText(ItemRarity::Legendary)), "x1");
    EXPECT_FALSE(UiDriver::IsShown(Paths::ItemSlot(ItemRarity::Normal)));
    EXPECT_EQ(UiDriver::VisibleText(Paths::FieldNameText), "") << "no field manager: the text stays";
    EXPECT_EQ(UiDriver::VisibleText(Paths::AccountLevelText), "Lv.-") << "no player data";
    // The refresh due at 70 s wrote 60 s, shown as one minute and no seconds. At 71 s the text
    // still says so; a refresh on each frame would show one second more.
    field.StepTo(71.0);
    EXPECT_EQ(UiDriver::VisibleText(Paths::DurationText), "1분 0초");
}

TEST_F(IdleModeTest, TheFieldNameIsTheCurrentFieldsInTheSelectedLanguage) {
    game::FieldManager& manager = testing_support::AddFieldManager();
    field.Step();
    Idle().EnterIdleMode();
    EXPECT_EQ(UiDriver::VisibleText(Paths::FieldNameText), screen_texts::NoField) << "no current field";
    manager.ChangeField(2);
    // The default-language name of field 2 stands in for the missing English one, so "ko" and "en"
    // expect the same text while "ja" has its own.
    const struct {
        const char* locale;
        const char* shown;
    } cases[] = {{"ko", "숲"}, {"en", "숲"}, {"ja", "森"}};  // field 2 has no English name
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        platform::Localization::Current().SetSelectedLocale(c.locale);
        // Called directly, because the next timed refresh would be up to thirty seconds away.
        Idle().RefreshIdleDisplay();
        EXPECT_EQ(UiDriver::VisibleText(Paths::FieldNameText), c.shown);
    }
}

TEST_F(IdleModeTest, TheBatteryFollowsTheSharedRule) {
    // Halves round to the even number: 0.125 is 12.5 percent and gives 12, while 0.375 is 37.5 and
    // gives 38. Both levels are exact in binary, so the ties are real. The negative level comes
    // last, so it has to hide a text that was showing.
    const struct {
        float level;
        const char* shown;  // null: hidden
    } cases[] = {{0.125f, "12%"}, {0.375f, "38%"}, {1.0f, "100%"}, {-1.0f, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        platform::Device::Current().SetBatteryLevel(c.level);
        Idle().RefreshIdleDisplay();
        if (c.shown == nullptr) {
            EXPECT_FALSE(UiDriver::IsShown(Paths::BatteryText));
        } else {
            EXPECT_EQ(UiDriver::VisibleText(Paths::BatteryText), c.shown);
        }
    }
}

TEST(IdleDuration, TheFormFollowsTheWholeHoursMinutesAndSeconds) {
    using Form = IdleDuration::Form;
    const struct {
        // The fraction is dropped, not rounded: 45.9 stays 45.
        double seconds;
        // From an hour on the seconds are left out: 3725 s is 1 h 2 min 5 s and gives 1 and 2.
        // Hours do not roll over into days, so 30 hours stay 30. The Seconds form keeps its unused
        // second number at 0, which the comparison relies on.
        IdleDuration expected;
        const char* english;
    } cases[] = {
        {0.0, {Form::Seconds, 0, 0}, "0s"},
        {45.0, {Form::Seconds, 45, 0}, "45s"},
        {45.9, {Form::Seconds, 45, 0}, "45s"},
        {61.0, {Form::MinutesSeconds, 1, 1}, "1m 1s"},
        {59 * 60 + 59.0, {Form::MinutesSeconds, 59, 59}, "59m 59s"},
        {3600.0, {Form::HoursMinutes, 1, 0}, "1h 0m"},
        {3725.0, {Form::HoursMinutes, 1, 2}, "1h 2m"},
        {30 * 3600 + 61.0, {Form::HoursMinutes, 30, 1}, "30h 1m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const IdleDuration d = IdleDuration::Of(c.seconds);
        EXPECT_EQ(d, c.expected);
        EXPECT_EQ(d.Format(platform::TextLanguage::English), c.english);
    }
    EXPECT_EQ(IdleDuration::Of(3725.0).Format(platform::TextLanguage::Japanese), "1時間2分");
    EXPECT_EQ(IdleDuration::Of(61.0).Format(platform::TextLanguage::Default), "1분 1초");
}

// The idle rows of the screens' reference vectors: the duration's form and arguments, and the
// battery through the overlay's refresh.
TEST_F(IdleModeTest, TheIdleReferenceRowsHold) {
    using testing_support::json;
    // The battery rows ask whether the text is visible, which needs the overlay itself to be
    // showing.
    Idle().EnterIdleMode();
    // Looked up with at(), which throws for a form name not listed, so an unknown name in the data
    // fails the test instead of passing as some default.
    const std::map<std::string, IdleDuration::Form> forms = {{"seconds", IdleDuration::Form::Seconds},
                                                             {"minutesSeconds", IdleDuration::Form::MinutesSeconds},
                                                             {"hoursMinutes", IdleDuration::Form::HoursMinutes}};
    const std::map<std::string, testing_support::RowHandler> handlers = {
        {"IdleModeUI.UpdateDurationText",
         [&](const json& in, const json& out, engine::Random&) {
             const IdleDuration d = IdleDuration::Of(in.at("elapsedSeconds").get<double>());
             EXPECT_EQ(d.form, forms.at(out.at("form").get<std::string>()));
             const json& args = out.at("args");
             EXPECT_EQ(d.first, args.at(0).get<std::int64_t>());
             // A row in the seconds form lists a single argument; the second number must then be
             // 0.
             EXPECT_EQ(d.second, args.size() > 1 ? args.at(1).get<std::int64_t>() : 0);
         }},
        {"DeviceStatusHUD.RefreshBattery",
         [&](const json& in, const json& out, engine::Random&) {
             platform::Device::Current().SetBatteryLevel(testing_support::F(in.at("batteryLevel")));
             Idle().RefreshIdleDisplay();
             const bool shown = out.at("shown").get<bool>();
             EXPECT_EQ(UiDriver::IsShown(Paths::BatteryText), shown);
             if (shown) {
                 EXPECT_EQ(UiDriver::VisibleText(Paths::BatteryText),
                           screen_texts::FormatBattery(out.at("percent").get<std::int32_t>()));
             }
         }},
    };
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"hud_and_confirmations.jsonl"},
                                      handlers);
}

// The slide, driven through the event system.
class SlideTest : public IdleModeTest {
protected:
    // The base constructor has already built the screen and its overlay. The pointer stays usable
    // after an unlock, since leaving idle mode hides the overlay without destroying it.
    SlideTest() {
        Idle().EnterIdleMode();
        slide = Idle().slideToUnlock.Get();
    }
    // Presses wherever the handle is at that moment, so during a return it still hits the moving
    // handle.
    void PressHandle() { UiDriver::PressAt(UiDriver::ScreenPointOf(Paths::SlideHandle)); }
    void DragTo(float x) {
        UiDriver::MovePointer(TrackPoint(x));
    }
    void Frames(int n, float dt) { field.world.RunFrames(n, dt); }

    SlideToUnlock* slide = nullptr;
};

TEST_F(SlideTest, ReleasedShortOfTheThresholdItReturnsAndReachingItWhileDraggingUnlocksAtOnce) {
    PressHandle();
    // A tenth of a unit short of 500, the position that unlocks further down.
    DragTo(499.9f);
    EXPECT_TRUE(slide->IsDragging());
    EXPECT_NEAR(slide->HandleX(), 499.9f, 1e-3f);
    UiDriver::ReleaseAt(TrackPoint(499.9f));
    EXPECT_TRUE(slide->IsReturning());
    EXPECT_TRUE(Idle().IsIdleModeActive());

    // A drag during the return is ignored.
    PressHandle();
    // 520 lies past the threshold and would unlock if this drag counted, so idle mode still being
    // active proves that it was ignored.
    DragTo(520.0f);
    EXPECT_FALSE(slide->IsDragging());
    UiDriver::ReleaseAt(TrackPoint(520.0f));
    EXPECT_TRUE(Idle().IsIdleModeActive());
    // 30 frames at 60 a second make 0.5 s, longer than the return's 0.3 s, so the handle must rest
    // exactly at its start.
    Frames(30, 1.0f / 60.0f);
    EXPECT_FALSE(slide->IsReturning());
    EXPECT_EQ(slide->HandleX(), slide->handleStartX);

    PressHandle();
    DragTo(300.0f);
    DragTo(500.0f);
    EXPECT_TRUE(slide->IsUnlocked()) << "without waiting for the release";
    EXPECT_FALSE(Idle().IsIdleModeActive());
    UiDriver::ReleaseAt(TrackPoint(500.0f));
}

TEST_F(SlideTest, AfterAnUnlockDragsAreIgnoredUntilTheOverlayShowsAgain) {
    PressHandle();
    DragTo(560.0f);  // clamped to the end
    EXPECT_EQ(slide->HandleX(), slide->handleEndX);
    UiDriver::ReleaseAt(TrackPoint(560.0f));
    ASSERT_TRUE(slide->IsUnlocked());
    // The overlay is hidden after the unlock, so the pointer can no longer reach the handle. The
    // handler is called directly to show that the slide itself refuses the drag.
    engine::ui::PointerEventData data;
    slide->OnBeginDrag(data);
    EXPECT_FALSE(slide->IsDragging());

    Idle().EnterIdleMode();
    EXPECT_FALSE(slide->IsUnlocked());
    EXPECT_EQ(slide->HandleX(), slide->handleStartX);
    PressHandle();
    DragTo(200.0f);
    EXPECT_TRUE(slide->IsDragging());
    UiDriver::ReleaseAt(TrackPoint(200.0f));
}

TEST_F(SlideTest, TheReturnEasesOnRealTime) {
    // Fixes the length of the last frame before the release, because the return counts that frame
    // as its first step.
    Frames(1, 0.015f);
    PressHandle();
    DragTo(300.0f);
    UiDriver::ReleaseAt(TrackPoint(300.0f));  // counts the last frame's 0.015 s at once
    // 0.015 of 0.3 s is 0.05, where the ease gives 0.6464. From 300 towards the start at 50 that
    // is 300 - 250 * 0.6464 = 138.4.
    EXPECT_NEAR(slide->HandleX(), 138.39f, 0.01f);
    Frames(1, 0.015f);
    EXPECT_NEAR(slide->HandleX(), 50.0f, 0.01f) << "the ease passes 1 and is held there";
    // Four more frames bring the return to 0.09 s, or 0.3 of its length. The ease has swung back
    // to 0.875 there, so the handle is at 300 - 250 * 0.875 = 81.25, further from its start than
    // before.
    Frames(4, 0.015f);
    EXPECT_NEAR(slide->HandleX(), 81.25f, 0.01f);

    // Long frames must not stretch the return, and a stopped game clock must not freeze it: with
    // time scale 0 it can finish just by counting unscaled time.
    const struct {
        const char* name;
        float dt;
        float timeScale;
    } cases[] = {{"15 frames a second", 1.0f / 15.0f, 1.0f}, {"time scale 0", 1.0f / 60.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetTimeScale(c.timeScale);
        Frames(1, c.dt);
        PressHandle();
        DragTo(400.0f);
        UiDriver::ReleaseAt(TrackPoint(400.0f));
        ASSERT_TRUE(slide->IsReturning());
        // Runs a little past 0.3 s, allowing one extra frame. At 15 frames a second that makes 6
        // frames, or 0.4 s.
        for (float t = 0.0f; t < 0.3f + c.dt; t += c.dt) Frames(1, c.dt);
        EXPECT_FALSE(slide->IsReturning());
        EXPECT_EQ(slide->HandleX(), slide->handleStartX);
        // The time scale is global, so it is put back before the next frame and whatever follows.
        engine::Time::SetTimeScale(1.0f);
        Frames(1, c.dt);
    }
}

// The samples fit the usual elastic curve, 1 + 2^(-10t) * sin((10t - 0.75) * 2π/3): at 0.1 that is
// 1 + 0.5 * 0.5 = 1.25. At 1 the bare formula gives about 1.0005, so the exact comparison needs
// the end value to be returned as it is.
TEST(SlideEase, EaseOutElasticEndsAtItsBoundsAndOvershoots) {
    EXPECT_EQ(SlideToUnlock::EaseOutElastic(0.0f), 0.0f);
    EXPECT_EQ(SlideToUnlock::EaseOutElastic(1.0f), 1.0f);
    EXPECT_NEAR(SlideToUnlock::EaseOutElastic(0.05f), 0.6464f, 1e-4f);
    EXPECT_NEAR(SlideToUnlock::EaseOutElastic(0.1f), 1.25f, 1e-4f);
    EXPECT_NEAR(SlideToUnlock::EaseOutElastic(0.3f), 0.875f, 1e-4f);
}

TEST(IdleKills, OnlyKillsWhileIdleAreCounted) {
    // Uses the drop world instead of the idle fixture, so that rewards come from actual kills. Its
    // own idle counters are off, leaving the overlay built below to do the counting.
    testing_support::DropWorld w(testing_support::DropWorldOptions{.items = std::nullopt, .idleCounters = false});
    engine::GameObject& canvas = engine::ui::CreateCanvas("FieldCanvas");
    IdleModeUI& idle = IdleModeUI::Build(canvas.transform());
    constexpr int kIronSword = 101;       // Normal
    constexpr int kCelestialSword = 401;  // Mythic
    w.drops->SetFieldDropData(testing_support::DropWorld::Table(10, 10, {{kIronSword, 0.5f}, {kCelestialSword, 0.5f}}));

    // With both chances at 0.5, a roll of 0.1 drops its item and 0.9 does not. The kills before
    // and after idle mode would drop both swords, so counting either one would raise both totals;
    // the two idle kills drop one sword each.
    w.Kill({10, 0.1, 0.1});  // before
    idle.EnterIdleMode();
    w.Kill({10, 0.1, 0.9});
    w.Kill({10, 0.9, 0.1});
    idle.ExitIdleMode();
    w.Kill({10, 0.1, 0.1});  // after
    // An assertion, because the indexes below need four entries. Entries 1 and 2 are the kills
    // made while idle.
    ASSERT_EQ(w.rewards.size(), 4u);
    EXPECT_EQ(idle.IdleGold(), w.rewards[1].gold + w.rewards[2].gold);
    EXPECT_EQ(idle.IdleDrops(ItemRarity::Normal), 1);
    EXPECT_EQ(idle.IdleDrops(ItemRarity::Mythic), 1);
}

}  // namespace
}  // namespace game
