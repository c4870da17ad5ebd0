// The settings screen and the sub-menu on the field screen, driven as a player drives them: the
// stored values shown, each control storing and applying its setting, the language, the two
// account panels and the sub-menu's states.
#include "ui/settings_ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "combat/audio_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_driver.h"
#include "platform/font_asset.h"
#include "platform/font_source.h"
#include "platform/localization.h"
#include "social/chat_texts.h"
#include "startup/font_preloader.h"
#include "support/roster_fixture.h"
#include "ui/screen_texts.h"
#include "ui/sub_menu_ui.h"
#include "support/language_world.h"
#include "support/log_capture.h"
#include "screen_world.h"

namespace game {
namespace {

using engine::ui::UiDriver;
using Paths = SettingsPaths;

// Each test gets its own field screen, with real audio, damage number and effect managers beside
// it and fakes for the two chat objects. The fakes record what the screen tells them, and the
// fixture records scene loads, so tests can check effects outside the settings screen as well as
// what it shows. There is no sign-in service here: a test that needs one adds it.
class SettingsScreenTest : public ::testing::Test {
protected:
    SettingsScreenTest() {
        // Only the console is silenced. Several tests count captured messages through log,
        // including errors they provoke on purpose.
        field.world.log().SetConsoleLevel(engine::LogLevel::None);
        engine::GameObject& managers = engine::GameObject::Create("Managers");
        audio = &managers.AddComponent<AudioManager>();
        numbers = &managers.AddComponent<DamageNumberManager>();
        effects = &managers.AddComponent<CombatEffectManager>();
        chatWindow = &engine::GameObject::Create("Chat").AddComponent<testing_support::FakeChatWindow>();
        chat = &engine::GameObject::Create("ChatClient").AddComponent<testing_support::FakeChatManager>();
        // Logout and account deletion load build index 0, so a scene has to be registered there.
        // Its builder is empty because only the load itself is checked.
        field.world.scenes().AddScene(0, "Intro", [](engine::Scene&) {});
        loaded = field.world.scenes().OnSceneLoaded().Subscribe([this](engine::Scene& scene) {
            loads.push_back({scene.buildIndex(), field.world.time().timeAsDouble});
        });
        // One 0.25 s frame runs before any test body, so the screen and managers have been through
        // a step before they are driven.
        field.Step();
    }

    // The handle is dereferenced unchecked, so call this only while the field scene is alive. Once
    // a logout or deletion has loaded the first scene, tests look at loads and log instead.
    SettingsUI& Settings() { return *field.screen.settings.Get(); }
    engine::Preferences& Prefs() { return engine::Preferences::Current(); }
    // The menu starts collapsed with its container hidden, so the open button has to be clicked
    // before the settings button can be reached.
    void OpenFromMenu() {
        UiDriver::Click(SubMenuPaths::OpenButton);
        UiDriver::Click(SubMenuPaths::SettingsButton);
    }

    // Game time is kept with each load so that a delay can be measured from the moment of a click,
    // in frames rather than real time.
    struct Load {
        int buildIndex;
        double at;
    };

    // Declared first, and so built first: the log capture takes its world, and the constructor
    // body creates objects in the world it makes current. It is also destroyed last, after
    // everything that refers to it.
    testing_support::ScreenWorld field;
    testing_support::LogCapture log{field.world};
    AudioManager* audio = nullptr;
    DamageNumberManager* numbers = nullptr;
    CombatEffectManager* effects = nullptr;
    testing_support::FakeChatWindow* chatWindow = nullptr;
    testing_support::FakeChatManager* chat = nullptr;
    // Filled by the callback subscribed in the constructor. The subscription is declared after
    // this vector, so it is destroyed before the storage its callback writes to.
    std::vector<Load> loads;
    engine::Subscription loaded;
};

// All rows share one world, so each row writes or deletes every preference it checks and leaves
// nothing over from the row before. The screen reads the preferences on opening, which is why they
// are all set before Open and the screen is closed at the end of the row.
TEST_F(SettingsScreenTest, OpeningShowsTheStoredValues) {
    struct Row {
        const char* name;
        std::optional<std::string> language;  // none: absent
        float bgm;
        float sfx;
        int flags;  // the four display flags, stored alike
        int chatSize;
        int expectedLanguage;
    };
    // Dropdown positions are 0 for the default language, 1 for English and 2 for Japanese. The
    // stored code for Japanese is "jp"; "ja" is the locale's code, is not recognised as a
    // preference and falls back to position 0, as an absent key does.
    const Row rows[] = {
        {"english", "en", 40.0f, 0.0f, 1, 5, 1},
        {"japanese preference code", "jp", 100.0f, 73.0f, 0, 0, 2},
        {"japanese locale code", "ja", 0.0f, 100.0f, 1, 10, 0},
        {"default code", "ko", 55.0f, 55.0f, 0, 1, 0},
        {"no language stored", std::nullopt, 12.0f, 99.0f, 2, 3, 0},  // a flag of 2 is off
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.language) {
            Prefs().SetString(LanguagePreference::Key, *row.language);
        } else {
            // The row before stored "ko", so the key has to be removed for the absent case to be
            // tested at all.
            Prefs().DeleteKey(LanguagePreference::Key);
        }
        Prefs().SetFloat(PreferenceKeys::BGMVolume, row.bgm);
        Prefs().SetFloat(PreferenceKeys::SFXVolume, row.sfx);
        for (const char* key : {PreferenceKeys::LocalHeroDamageNumbers, PreferenceKeys::PartyHeroDamageNumbers,
                                PreferenceKeys::SkillEffects, PreferenceKeys::HitEffects}) {
            Prefs().SetInt(key, row.flags);
        }
        Prefs().SetInt(ChatSizePreference::Key, row.chatSize);
        Settings().Open();

        EXPECT_EQ(UiDriver::Get<engine::ui::Slider>(Paths::BgmSlider).value(), row.bgm);
        // The cast drops any fraction, which is harmless because the rows hold whole numbers: 40.0
        // gives "40%".
        EXPECT_EQ(UiDriver::VisibleText(Paths::BgmValueText), std::to_string(static_cast<int>(row.bgm)) + "%");
        EXPECT_EQ(UiDriver::Get<engine::ui::Slider>(Paths::SfxSlider).value(), row.sfx);
        EXPECT_EQ(UiDriver::VisibleText(Paths::SfxValueText), std::to_string(static_cast<int>(row.sfx)) + "%");
        for (std::string_view path : {Paths::LocalHeroDamageToggle, Paths::PartyHeroDamageToggle,
                                      Paths::SkillEffectsToggle, Paths::HitEffectsToggle}) {
            // Exactly 1 counts as on. The row with 2 would fail here if the screen took any
            // non-zero flag as on.
            EXPECT_EQ(UiDriver::Get<engine::ui::Toggle>(path).isOn(), row.flags == 1) << path;
        }
        EXPECT_EQ(UiDriver::Get<engine::ui::Slider>(Paths::ChatSizeSlider).value(), static_cast<float>(row.chatSize));
        EXPECT_EQ(UiDriver::VisibleText(Paths::ChatSizeValueText), std::to_string(row.chatSize));
        EXPECT_EQ(UiDriver::Get<engine::ui::Dropdown>(Paths::LanguageDropdown).value(), row.expectedLanguage);
        Settings().Close();
    }
}

// The first opening leaves the controls showing the defaults. The keys are then deleted behind the
// screen's back, so if reopening wrote a value back, the key would exist again and HasKey would
// reveal it.
TEST_F(SettingsScreenTest, AControlAlreadyShowingTheStoredValueStoresNothing) {
    Settings().Open();
    Settings().Close();
    Prefs().DeleteKey(PreferenceKeys::BGMVolume);          // absent reads 100, which the slider shows
    Prefs().DeleteKey(PreferenceKeys::LocalHeroDamageNumbers);  // absent reads on, which the toggle shows
    Prefs().DeleteKey(ChatSizePreference::Key);
    Prefs().SetInt(ChatSizePreference::Key, 3);
    // Counted after the first opening, so resizes made up to here do not matter and only one
    // caused by the second Open would change the number.
    const std::size_t sizesBefore = chatWindow->sizes.size();
    Settings().Open();
    EXPECT_FALSE(Prefs().HasKey(PreferenceKeys::BGMVolume));
    EXPECT_FALSE(Prefs().HasKey(PreferenceKeys::LocalHeroDamageNumbers));
    EXPECT_EQ(chatWindow->sizes.size(), sizesBefore) << "the chat window is not resized to the size it has";
}

// A change must reach three places: the stored preference, the manager that acts on it and, for
// the volume sliders, the text beside the control.
TEST_F(SettingsScreenTest, EachControlStoresItsValueAndTellsItsManager) {
    Settings().Open();
    auto slider = [](std::string_view path) -> engine::ui::Slider& { return UiDriver::Get<engine::ui::Slider>(path); };

    slider(Paths::BgmSlider).SetValue(0.0f);
    // The fallback of -1 is outside the slider's values, so a key that was never written cannot
    // pass for a stored 0.
    EXPECT_EQ(Prefs().GetFloat(PreferenceKeys::BGMVolume, -1.0f), 0.0f);
    EXPECT_EQ(audio->GetBGMVolume(), 0.0f);
    EXPECT_EQ(UiDriver::VisibleText(Paths::BgmValueText), "0%");
    // 37.4 is rounded to 37 before it is stored and passed on, so the preference and the audio
    // manager hold the same whole number.
    slider(Paths::SfxSlider).SetValue(37.4f);  // whole numbers
    EXPECT_EQ(Prefs().GetFloat(PreferenceKeys::SFXVolume, -1.0f), 37.0f);
    EXPECT_EQ(audio->GetSFXVolume(), 37.0f);
    slider(Paths::SfxSlider).SetValue(100.0f);
    EXPECT_EQ(Prefs().GetFloat(PreferenceKeys::SFXVolume, -1.0f), 100.0f);
    EXPECT_EQ(UiDriver::VisibleText(Paths::SfxValueText), "100%");

    struct Toggle {
        std::string_view path;
        const char* key;
        // An empty function converts to false, which is how the loop below skips the manager check
        // for the skill effects row.
        std::function<bool()> applied;  // what the manager now does; none for a flag read at spawn
    };
    const Toggle toggles[] = {
        {Paths::LocalHeroDamageToggle, PreferenceKeys::LocalHeroDamageNumbers, [this] { return numbers->IsLocalHeroDamageEnabled(); }},
        {Paths::PartyHeroDamageToggle, PreferenceKeys::PartyHeroDamageNumbers, [this] { return numbers->IsPartyHeroDamageEnabled(); }},
        {Paths::HitEffectsToggle, PreferenceKeys::HitEffects, [this] { return effects->hitEffectsEnabled; }},
        {Paths::SkillEffectsToggle, PreferenceKeys::SkillEffects, nullptr},
    };
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(toggle.path);
        // With nothing stored the toggles start on, so the first click must store 0 and the second
        // 1. A toggle that started off would fail at the first check.
        UiDriver::Click(toggle.path);
        EXPECT_EQ(Prefs().GetInt(toggle.key, -1), 0);
        if (toggle.applied) {
            EXPECT_FALSE(toggle.applied());
        }
        UiDriver::Click(toggle.path);
        EXPECT_EQ(Prefs().GetInt(toggle.key, -1), 1);
        if (toggle.applied) {
            EXPECT_TRUE(toggle.applied());
        }
    }
    // The volume changes above must have found the audio manager; this warning would mean that
    // they were stored but not applied.
    EXPECT_FALSE(log.Count(engine::LogLevel::Warning, "no AudioManager") > 0);
}

TEST_F(SettingsScreenTest, ChatSizeZeroHidesTheChatWindowAndOneShowsItAgain) {
    Settings().Open();
    // Drops the sizes recorded while the screen was built and opened, so the comparison below sees
    // just the two slider moves, in order.
    chatWindow->sizes.clear();
    UiDriver::Get<engine::ui::Slider>(Paths::ChatSizeSlider).SetValue(0.0f);
    UiDriver::Get<engine::ui::Slider>(Paths::ChatSizeSlider).SetValue(1.0f);
    EXPECT_EQ(chatWindow->sizes, (std::vector<int>{0, 1}));
    EXPECT_EQ(Prefs().GetInt(ChatSizePreference::Key, -1), 1);
    EXPECT_EQ(UiDriver::VisibleText(Paths::ChatSizeValueText), "1");

    // The frame after Destroy lets the removal take effect before the slider moves. From here on
    // chatWindow points to a destroyed component and must not be used.
    engine::Destroy(chatWindow->gameObject());
    field.Step();
    UiDriver::Get<engine::ui::Slider>(Paths::ChatSizeSlider).SetValue(4.0f);  // no window: stored only
    EXPECT_EQ(Prefs().GetInt(ChatSizePreference::Key, -1), 4);
}

// A font source covering the whole Japanese set, so a preload can complete.
std::shared_ptr<platform::FontAsset> JapaneseFont(const char* name) {
    std::vector<platform::CoverageTableFontSource::Entry> entries;
    // Glyph numbers start at 1 because fonts conventionally keep 0 for the missing glyph. Each
    // entry then takes the next number.
    std::uint32_t glyph = 1;
    for (char32_t c : engine::text::ToCodePoints(FontPreloader::BuildJapaneseCharacterSet())) {
        entries.push_back({c, glyph++, 6, 6});
    }
    auto source = std::make_shared<platform::CoverageTableFontSource>("Japanese", std::move(entries));
    return std::make_shared<platform::FontAsset>(name, source,
                                                 platform::FontAssetSettings{.atlasWidth = 512, .atlasHeight = 512});
}

// The first choice of Japanese has to fill the font, and a second choice must not. The test tells
// them apart by swapping in an empty font between the two.
TEST_F(SettingsScreenTest, JapaneseStoresItsCodeSelectsTheLocaleAndPreloadsOnce) {
    FontPreloader& preloader = engine::GameObject::Create("FontPreloader").AddComponent<FontPreloader>();
    // Kept in a local because the test looks into this font after the preload; the bold one is
    // only there so that both slots are filled.
    auto light = JapaneseFont("light");
    preloader.notoSansJPLight = light;
    preloader.notoSansJPBold = JapaneseFont("bold");
    // Starting from English makes the later choice of Japanese a real change of locale. The four
    // frames, 1 s, give the stored code time to be selected.
    Prefs().SetString(LanguagePreference::Key, "en");
    field.Step(4);
    ASSERT_EQ(platform::Localization::Current().SelectedLocaleCode(), "en");
    OpenFromMenu();

    UiDriver::ChooseOption(Paths::LanguageDropdown, 2);
    EXPECT_EQ(Prefs().GetString(LanguagePreference::Key), "jp");
    EXPECT_FALSE(Prefs().HasUnsavedChanges()) << "written at once";
    // Selecting the locale and preloading take place over later frames, so 2 s pass before either
    // result is checked.
    field.Step(8);
    EXPECT_EQ(platform::Localization::Current().SelectedLocaleCode(), "ja");
    EXPECT_TRUE(preloader.IsPreloaded());
    EXPECT_TRUE(light->HasCharacters(FontPreloader::BuildJapaneseCharacterSet()));

    // Away and back: nothing is drawn again, even into a font without the set.
    auto fresh = JapaneseFont("fresh");
    // A second preload would draw into this font, so its glyph table must still be empty after
    // Japanese is chosen again.
    preloader.notoSansJPLight = fresh;
    UiDriver::ChooseOption(Paths::LanguageDropdown, 1);
    field.Step(2);
    EXPECT_EQ(platform::Localization::Current().SelectedLocaleCode(), "en");
    UiDriver::ChooseOption(Paths::LanguageDropdown, 2);
    field.Step(8);
    EXPECT_EQ(platform::Localization::Current().SelectedLocaleCode(), "ja");
    EXPECT_TRUE(fresh->glyphLookupTable().empty());

    UiDriver::ChooseOption(Paths::LanguageDropdown, 0);
    EXPECT_EQ(Prefs().GetString(LanguagePreference::Key), "ko");
}

TEST_F(SettingsScreenTest, ALanguageWithoutALocaleKeepsTheSelectionAndTheStoredCode) {
    // English is left out of the locales while the dropdown still offers it, so the choice below
    // has a code to store but no locale to select.
    platform::Localization::Current().SetAvailableLocales({{"ko", "Korean"}, {"ja", "Japanese"}});
    platform::Localization::Current().SetSelectedLocale("ja");
    Settings().Open();
    UiDriver::ChooseOption(Paths::LanguageDropdown, 1);
    field.Step(4);
    EXPECT_EQ(platform::Localization::Current().SelectedLocaleCode(), "ja");
    EXPECT_EQ(Prefs().GetString(LanguagePreference::Key), "en");
    // Exactly one warning over four frames: the missing locale is reported once and not on every
    // step.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'en'"), 1);
}

TEST_F(SettingsScreenTest, TheDeletionWordMustBeTypedExactly) {
    Settings().Open();
    UiDriver::Click(Paths::DeleteAccountButton);
    ASSERT_TRUE(UiDriver::IsShown(Paths::DeleteAccountConfirmPopup));
    EXPECT_FALSE(UiDriver::IsInteractable(Paths::DeleteAccountConfirmButton));
    auto& input = UiDriver::Get<engine::ui::InputField>(Paths::DeleteAccountInputField);
    // The near misses cover lower and mixed case, a space on either side, one letter too few, one
    // too many and the empty field. Input is therefore neither trimmed nor case-folded before it
    // is compared.
    for (const char* typed : {"delete", "Delete", " DELETE", "DELETE ", "DELET", "DELETEE", ""}) {
        input.SetText(typed);
        EXPECT_FALSE(UiDriver::IsInteractable(Paths::DeleteAccountConfirmButton)) << '"' << typed << '"';
        // The handler checks the word itself and does not rely on the button being disabled. The
        // popup staying open shows that it returned early.
        Settings().OnDeleteAccountConfirmed();  // even called directly, nothing happens
        EXPECT_TRUE(UiDriver::IsShown(Paths::DeleteAccountConfirmPopup));
    }
    UiDriver::Type(Paths::DeleteAccountInputField, "DELETE");
    EXPECT_TRUE(UiDriver::IsInteractable(Paths::DeleteAccountConfirmButton));

    // Cancelling empties the field; opening again starts disabled.
    UiDriver::Click(Paths::DeleteAccountCancelButton);
    EXPECT_FALSE(UiDriver::IsShown(Paths::DeleteAccountConfirmPopup));
    // The field has to be emptied on cancel, or the word left from the first attempt would enable
    // the confirm button on reopening.
    EXPECT_EQ(input.text(), "");
    UiDriver::Click(Paths::DeleteAccountButton);
    EXPECT_FALSE(UiDriver::IsInteractable(Paths::DeleteAccountConfirmButton));
}

// No sign-in service exists in this world, so the deletion cannot start and the one sign of it is
// the failure line in the chat.
TEST_F(SettingsScreenTest, DeletingWhileSignedOutPostsTheFailureAndStaysOnTheField) {
    Settings().Open();
    UiDriver::Click(Paths::DeleteAccountButton);
    UiDriver::Type(Paths::DeleteAccountInputField, std::string(SettingsUI::kDeleteConfirmWord));
    UiDriver::Click(Paths::DeleteAccountConfirmButton);
    EXPECT_FALSE(UiDriver::IsShown(Paths::Canvas)) << "the screen closes first";
    EXPECT_EQ(chat->systemLines, (std::vector<std::string>{SettingsUI::GetAccountResultMessage(AccountResultKeys::DeletionFailed)}));
    // 2 s is well past the 1 s after which a successful deletion changes the scene, so a wrongly
    // scheduled load would have shown up.
    field.Step(8);
    EXPECT_TRUE(loads.empty());
}

TEST_F(SettingsScreenTest, EachDeletionOutcomeEndsAsItShould) {
    using Deletion = testing_support::FakeSignInService::Deletion;
    // One service serves all rows and its counters are never reset, hence the difference taken for
    // deletions. The logout count can be compared directly because only the last row logs out.
    auto& service = engine::GameObject::Create("SignIn").AddComponent<testing_support::FakeSignInService>();
    const std::vector<std::string> failed = {SettingsUI::GetAccountResultMessage(AccountResultKeys::DeletionFailed)};
    const struct {
        const char* name;
        bool signedIn;
        Deletion deletion;
        bool deleted;
    } rows[] = {
        {"signed out", false, Deletion::Deleted, false},
        {"refused", true, Deletion::Refused, false},
        {"ended with an error", true, Deletion::Fails, false},
        {"deleted", true, Deletion::Deleted, true},  // last: it leaves the field
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        chat->systemLines.clear();
        service.loggedIn = row.signedIn;
        service.deletion = row.deletion;
        const int deletionsBefore = service.deletions;
        Settings().Open();
        UiDriver::Click(Paths::DeleteAccountButton);
        UiDriver::Type(Paths::DeleteAccountInputField, std::string(SettingsUI::kDeleteConfirmWord));
        // Read before the click, so the delay checked at the end is counted from the confirmation.
        const double confirmedAt = field.world.time().timeAsDouble;
        UiDriver::Click(Paths::DeleteAccountConfirmButton);
        EXPECT_FALSE(Settings().IsOpen());
        field.Step(3);  // 0.75 s: the outcome is in, the scene not yet changed
        EXPECT_TRUE(loads.empty()) << "not before 1 s";
        // When signed out, the screen must not ask the service at all, while a refusal or an error
        // still counts as one request.
        EXPECT_EQ(service.deletions - deletionsBefore, row.signedIn ? 1 : 0);
        // Success posts nothing to the chat; the three failing rows all post the same single line,
        // whatever the cause.
        EXPECT_EQ(chat->systemLines, row.deleted ? std::vector<std::string>{} : failed);
        EXPECT_EQ(service.logouts, row.deleted ? 1 : 0);
        // Five frames, 1.25 s, have now passed since the confirmation, so a load due after 1 s
        // must have happened.
        field.Step(2);  // the first scene, once loaded, has taken the fakes with the field
        if (!row.deleted) {
            EXPECT_TRUE(loads.empty());
            continue;
        }
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].buildIndex, 0);
        // Together with the check at 0.75 s and the five frames stepped, this places the load
        // between 1 s and 1.25 s after the confirmation.
        EXPECT_GE(loads[0].at - confirmedAt, 1.0);
    }
    // Only the row whose deletion ends with an error logs this; the signed-out and refused rows
    // post their chat line without it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the service is down"), 1);
}

// Cancelling must close just the popup and leave the settings open, so that logout can be asked
// for again in the same visit.
TEST_F(SettingsScreenTest, LogoutLoadsTheFirstSceneHalfASecondLater) {
    Settings().Open();
    UiDriver::Click(Paths::LogoutButton);
    ASSERT_TRUE(UiDriver::IsShown(Paths::LogoutConfirmPopup));
    UiDriver::Click(Paths::LogoutCancelButton);
    EXPECT_FALSE(UiDriver::IsShown(Paths::LogoutConfirmPopup));
    EXPECT_TRUE(Settings().IsOpen());

    UiDriver::Click(Paths::LogoutButton);
    const double confirmedAt = field.world.time().timeAsDouble;
    UiDriver::Click(Paths::LogoutConfirmButton);
    EXPECT_FALSE(UiDriver::IsShown(Paths::Canvas));
    // The missing service is logged as an error but does not stop the logout: the scene still
    // loads below.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LoginManager"), 1) << "no sign-in service here";
    field.Step(1);
    EXPECT_TRUE(loads.empty()) << "not after 0.25 s";
    field.Step(2);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].buildIndex, 0);
    // Loads happen on whole frames, so a tolerance of one 0.25 s step is allowed, plus a little
    // for rounding. The earlier check rules out a load on the first frame.
    EXPECT_NEAR(loads[0].at - confirmedAt, 0.5, 0.25 + 1e-9);
}

// Needs no screen, only a world whose language can be switched. Each message must follow the
// language selected at the time of the call, so the expected text is looked up anew for every
// code.
TEST(AccountResultMessages, EachKeyHasItsTextAndAnyOtherTheFallback) {
    testing_support::LanguageWorld world;
    for (const std::string& code : testing_support::kLanguageCodes) {
        world.Select(code);
        const platform::TextLanguage language = platform::LanguageOfCode(code);
        EXPECT_EQ(SettingsUI::GetAccountResultMessage(AccountResultKeys::DeletionFailed),
                  screen_texts::DeletionFailed.Get(language));
        EXPECT_EQ(SettingsUI::GetAccountResultMessage(AccountResultKeys::LogoutSucceeded),
                  screen_texts::LogoutSucceeded.Get(language));
        EXPECT_EQ(SettingsUI::GetAccountResultMessage("account/other"), screen_texts::AccountResultUnknown.Get(language));
    }
}

TEST_F(SettingsScreenTest, TheSubMenuCollapsesAndOpensTheSettings) {
    SubMenuUI& menu = *field.screen.subMenu.Get();
    // The three values are the menu's own flag, the open button and the container. Collapsed is
    // (false, true, false) and open is (true, false, true), so comparing them together catches a
    // flag that disagrees with what is shown.
    auto state = [&] {
        return std::make_tuple(menu.IsOpen(), UiDriver::IsShown(SubMenuPaths::OpenButton),
                               UiDriver::IsShown(SubMenuPaths::MenuContainer));
    };
    EXPECT_EQ(state(), std::make_tuple(false, true, false)) << "starts collapsed";
    menu.ForceClose();
    EXPECT_EQ(state(), std::make_tuple(false, true, false)) << "ForceClose on a collapsed menu";

    UiDriver::Click(SubMenuPaths::OpenButton);
    EXPECT_EQ(state(), std::make_tuple(true, false, true));
    UiDriver::Click(SubMenuPaths::CloseButton);
    EXPECT_EQ(state(), std::make_tuple(false, true, false));

    UiDriver::Click(SubMenuPaths::OpenButton);
    // The earlier call had nothing to close; this one starts from an open menu and must end in the
    // same state as the close button.
    menu.ForceClose();
    EXPECT_EQ(state(), std::make_tuple(false, true, false));

    OpenFromMenu();
    EXPECT_TRUE(Settings().IsOpen());
    // Choosing the settings collapses the menu by itself, so the open button is back before the
    // settings are closed.
    EXPECT_EQ(state(), std::make_tuple(false, true, false));
    UiDriver::Click(Paths::CloseButton);
    EXPECT_FALSE(Settings().IsOpen());
}

}  // namespace
}  // namespace game
