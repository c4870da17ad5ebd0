// The settings screen.
#include "ui/settings_ui.h"

#include <cmath>
#include <exception>
#include <vector>

#include "combat/audio_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/preference_keys.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene_manager.h"
#include "engine/service.h"
#include "engine/task.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "persistence/chat_service.h"
#include "persistence/screen_hooks.h"
#include "persistence/sign_in_service.h"
#include "platform/localization.h"
#include "social/chat_texts.h"
#include "startup/font_preloader.h"
#include "startup/level_loader.h"
#include "startup/scene_indices.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"

namespace game {

namespace {

// Volumes run from 0 to 100 in the sliders, in the preferences and in the call to the audio
// manager, so no step here rescales them. Changing this limit alone would put the sliders out of
// step with volumes already stored.
constexpr float kVolumeMax = 100.0f;
constexpr engine::Color kPanelColor{0.08f, 0.08f, 0.1f, 0.96f};
// Full alpha, unlike the settings panel's 0.96, so the rows behind a question do not show through
// it.
constexpr engine::Color kConfirmPanelColor{0.14f, 0.14f, 0.18f, 1.0f};
constexpr engine::Vector2 kSliderSize{520.0f, 40.0f};
constexpr engine::Vector2 kToggleSize{520.0f, 60.0f};
constexpr engine::Vector2 kButtonSize{320.0f, 90.0f};

// Moves a freshly created control and hands the same reference back, so creating, placing and
// storing its address fit in one expression. The control's object must carry a RectTransform,
// because the pointer is used unchecked.
template <typename T>
T& Placed(T& element, engine::Vector2 position) {
    // T is a template parameter, so the member template call needs the template keyword to parse.
    element.gameObject().template GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(position);
    return element;
}

// The row of a slider: its label on the left, the slider, its value text on the right.
engine::ui::Slider& SliderRow(engine::Transform& panel, const std::string& name, std::string_view label, float y,
                              engine::Ref<engine::ui::Text>& valueText) {
    // The name is a prefix for the row's three objects: "Bgm" gives BgmLabel, BgmSlider and
    // BgmValueText.
    engine::ui::Text& caption = PlaceText(name + "Label", panel, {-380.0f, y}, {220.0f, 50.0f}, 30);
    caption.SetText(std::string(label));
    engine::ui::Slider& slider = Placed(engine::ui::CreateSlider(name + "Slider", panel, kSliderSize), {40.0f, y});
    // The value text goes out through the reference parameter because the return value is already
    // taken by the slider. The caller keeps both, since handlers rewrite this text when the slider
    // moves.
    valueText = &PlaceText(name + "ValueText", panel, {400.0f, y}, {140.0f, 50.0f}, 30);
    return slider;
}

// A panel over the settings with its question, the confirm and the cancel button.
engine::GameObject& ConfirmPanel(engine::Transform& parent, std::string name, std::string_view question) {
    engine::ui::Image& panel = engine::ui::CreateImage(std::move(name), parent, kConfirmPanelColor, {900.0f, 600.0f});
    engine::ui::Text& text = PlaceText("QuestionText", panel.gameObject().transform(), {0.0f, 180.0f}, {820.0f, 160.0f}, 34);
    text.SetText(std::string(question));
    // Hidden until its button in the settings is clicked. The caller still adds the confirm and
    // cancel buttons to the returned object while it is inactive.
    panel.gameObject().SetActive(false);
    return panel.gameObject();
}

}  // namespace

SettingsUI* SettingsUI::Instance() { return engine::Service<SettingsUI>::FindInScenes(true); }

// Creates the whole screen in code below the parent. The host object carries the component, and
// the canvas below it holds everything visible. Opening and closing switch only the canvas, so the
// component's own object stays active.
SettingsUI& SettingsUI::Build(engine::Transform& parent) {
    engine::GameObject& host = engine::ui::CreateStretched("Settings", parent).gameObject();
    // The host is inactive while the component is added and its members are filled, which puts
    // Awake off until the end of this function. If Awake ran at AddComponent, BindControls would
    // find every control reference empty, skip them all and leave the screen without listeners.
    host.SetActive(false);
    SettingsUI& self = host.AddComponent<SettingsUI>();

    engine::ui::Image& canvasImage = engine::ui::CreateImage("SettingsCanvas", host.transform(), kPanelColor);
    canvasImage.rectTransform().StretchToParent();
    engine::Transform& panel = canvasImage.gameObject().transform();
    self.settingsCanvas = &canvasImage.gameObject();
    self.closeButton = &Placed(engine::ui::CreateButton("CloseButton", panel, screen_texts::CloseLabel, {90.0f, 90.0f}),
                               {440.0f, 820.0f});

    // SliderRow fills the value text member through its last argument while the returned slider is
    // stored on the left. The two later slider rows work the same way.
    self.bgmSlider = &SliderRow(panel, "Bgm", screen_texts::BgmLabel, 640.0f, self.bgmValueText);
    self.sfxSlider = &SliderRow(panel, "Sfx", screen_texts::SfxLabel, 540.0f, self.sfxValueText);
    self.localHeroDamageToggle = &Placed(
        engine::ui::CreateToggle("LocalHeroDamageToggle", panel, screen_texts::LocalHeroDamageLabel, kToggleSize),
        {0.0f, 420.0f});
    self.partyHeroDamageToggle = &Placed(
        engine::ui::CreateToggle("PartyHeroDamageToggle", panel, screen_texts::PartyHeroDamageLabel, kToggleSize),
        {0.0f, 340.0f});
    self.skillEffectsToggle = &Placed(
        engine::ui::CreateToggle("SkillEffectsToggle", panel, screen_texts::SkillEffectsLabel, kToggleSize),
        {0.0f, 260.0f});
    self.hitEffectsToggle =
        &Placed(engine::ui::CreateToggle("HitEffectsToggle", panel, screen_texts::HitEffectsLabel, kToggleSize),
                {0.0f, 180.0f});
    self.chatSizeSlider = &SliderRow(panel, "ChatSize", screen_texts::ChatSizeLabel, 60.0f, self.chatSizeValueText);

    engine::ui::Dropdown& language =
        Placed(engine::ui::CreateDropdown("LanguageDropdown", panel, {520.0f, 80.0f}), {0.0f, -60.0f});
    // The order of these options is a contract with LanguageIndexOf and LanguageCodeOf, which
    // translate by position: 0 is the default language, 1 English, 2 Japanese. A new or moved
    // option needs both functions changed with it.
    language.AddOptions(std::vector<std::string>(std::begin(screen_texts::LanguageOptions),
                                                 std::end(screen_texts::LanguageOptions)));
    self.languageDropdown = &language;

    self.logoutButton =
        &Placed(engine::ui::CreateButton("LogoutButton", panel, screen_texts::LogoutLabel, kButtonSize), {-200.0f, -260.0f});
    self.deleteAccountButton = &Placed(
        engine::ui::CreateButton("DeleteAccountButton", panel, screen_texts::DeleteAccountLabel, kButtonSize),
        {200.0f, -260.0f});

    // The panels come last, so they draw over the settings.
    engine::GameObject& logout = ConfirmPanel(panel, "LogoutConfirmPopup", screen_texts::LogoutQuestion);
    self.logoutConfirmPopup = &logout;
    self.logoutConfirmButton = &Placed(
        engine::ui::CreateButton("ConfirmButton", logout.transform(), screen_texts::ConfirmLabel, kButtonSize),
        {-200.0f, -200.0f});
    self.logoutCancelButton = &Placed(
        engine::ui::CreateButton("CancelButton", logout.transform(), screen_texts::Show(screen_texts::Cancel), kButtonSize),
        {200.0f, -200.0f});

    // The word shown in the question is the same constant that the typed text is compared with, so
    // the two cannot drift apart.
    engine::GameObject& deletion = ConfirmPanel(panel, "DeleteAccountConfirmPopup",
                                                screen_texts::FormatDeleteAccountQuestion(kDeleteConfirmWord));
    self.deleteAccountConfirmPopup = &deletion;
    self.deleteAccountInputField = &Placed(
        engine::ui::CreateInputField("InputField", deletion.transform(), kDeleteConfirmWord, {600.0f, 90.0f}),
        {0.0f, 0.0f});
    self.deleteAccountConfirmButton = &Placed(
        engine::ui::CreateButton("ConfirmButton", deletion.transform(), screen_texts::DeleteAccountLabel, kButtonSize),
        {-200.0f, -200.0f});
    self.deleteAccountCancelButton = &Placed(
        engine::ui::CreateButton("CancelButton", deletion.transform(), screen_texts::Show(screen_texts::Cancel), kButtonSize),
        {200.0f, -200.0f});

    canvasImage.gameObject().SetActive(false);  // the screen starts hidden
    host.SetActive(true);                       // Awake binds the controls and loads the settings
    return self;
}

// Runs when Build activates the host, with all the controls in place. Binding comes before loading
// because BindControls also sets the sliders' ranges, and a stored volume such as 80 needs the 0
// to 100 range to be in force when it is set.
void SettingsUI::Awake() {
    (void)engine::Service<SettingsUI>::Register(*this);
    BindControls();
    LoadSettings();
}

void SettingsUI::Start() {
    if (engine::GameObject* canvas = settingsCanvas.Get()) canvas->SetActive(false);
}

// The listeners go first: each of them captures this, so a subscription that outlived the
// component would call into a destroyed object.
void SettingsUI::OnDestroy() {
    UnbindControls();
    engine::Service<SettingsUI>::Release(*this);
}

// Connects each control to its handler and keeps the subscription in a member for UnbindControls.
// A control whose reference is empty is skipped, so the rest still work. A new control needs its
// subscription added to the list in UnbindControls as well.
void SettingsUI::BindControls() {
    if (auto* button = closeButton.Get()) closeClicked = button->onClick().Subscribe([this] { Close(); });
    auto volumeRange = [](engine::ui::Slider& slider) {
        slider.SetMinValue(0.0f);
        slider.SetMaxValue(kVolumeMax);
        // Whole steps keep the later casts to an integer exact, so the percentage shown is the
        // value stored.
        slider.SetWholeNumbers(true);
    };
    // The range is set before the listener, so setting it up stores nothing.
    if (auto* slider = bgmSlider.Get()) {
        volumeRange(*slider);
        bgmChanged = slider->onValueChanged().Subscribe([this](float v) { OnBgmVolumeChanged(v); });
    }
    if (auto* slider = sfxSlider.Get()) {
        volumeRange(*slider);
        sfxChanged = slider->onValueChanged().Subscribe([this](float v) { OnSfxVolumeChanged(v); });
    }
    if (auto* toggle = localHeroDamageToggle.Get()) {
        localHeroDamageChanged = toggle->onValueChanged().Subscribe([this](bool on) { OnLocalHeroDamageToggled(on); });
    }
    if (auto* toggle = partyHeroDamageToggle.Get()) {
        partyHeroDamageChanged = toggle->onValueChanged().Subscribe([this](bool on) { OnPartyHeroDamageToggled(on); });
    }
    if (auto* toggle = skillEffectsToggle.Get()) {
        skillEffectsChanged = toggle->onValueChanged().Subscribe([this](bool on) { OnSkillEffectsToggled(on); });
    }
    if (auto* toggle = hitEffectsToggle.Get()) {
        hitEffectsChanged = toggle->onValueChanged().Subscribe([this](bool on) { OnHitEffectsToggled(on); });
    }
    if (auto* slider = chatSizeSlider.Get()) {
        slider->SetMinValue(0.0f);
        // The upper end comes from the chat size preference itself, so the slider offers the whole
        // steps from 0 to that maximum.
        slider->SetMaxValue(static_cast<float>(ChatSizePreference::Max));
        slider->SetWholeNumbers(true);
        chatSizeChanged = slider->onValueChanged().Subscribe([this](float v) { OnChatSizeChanged(v); });
    }
    if (auto* dropdown = languageDropdown.Get()) {
        languageChanged = dropdown->onValueChanged().Subscribe([this](int index) { OnLanguageSelected(index); });
    }
    if (auto* button = logoutButton.Get()) logoutClicked = button->onClick().Subscribe([this] { OnLogoutClicked(); });
    if (auto* button = deleteAccountButton.Get()) {
        deleteAccountClicked = button->onClick().Subscribe([this] { OnDeleteAccountClicked(); });
    }
    if (auto* button = logoutConfirmButton.Get()) {
        logoutConfirmed = button->onClick().Subscribe([this] { OnLogoutConfirmed(); });
    }
    if (auto* button = logoutCancelButton.Get()) {
        logoutCancelled = button->onClick().Subscribe([this] { OnLogoutCancelled(); });
    }
    if (auto* button = deleteAccountConfirmButton.Get()) {
        deleteAccountConfirmed = button->onClick().Subscribe([this] { OnDeleteAccountConfirmed(); });
    }
    if (auto* button = deleteAccountCancelButton.Get()) {
        deleteAccountCancelled = button->onClick().Subscribe([this] { OnDeleteAccountCancelled(); });
    }
    // Each edit of the word re-evaluates whether the deletion can be confirmed.
    if (auto* field = deleteAccountInputField.Get()) {
        deleteTextChanged = field->onValueChanged().Subscribe([this](const std::string& text) { OnDeleteConfirmTextChanged(text); });
    }
}

// Walks the addresses of all sixteen subscription members that BindControls can fill. Members
// whose control was missing were never assigned and are unsubscribed along with the others.
void SettingsUI::UnbindControls() {
    for (engine::Subscription* subscription :
         {&closeClicked, &bgmChanged, &sfxChanged, &localHeroDamageChanged, &partyHeroDamageChanged, &skillEffectsChanged,
          &hitEffectsChanged, &chatSizeChanged, &languageChanged, &logoutClicked, &deleteAccountClicked, &logoutConfirmed,
          &logoutCancelled, &deleteAccountConfirmed, &deleteAccountCancelled, &deleteTextChanged}) {
        subscription->Unsubscribe();
    }
}

// Reads the preferences again on each opening, so a value stored elsewhere since the last time is
// shown.
void SettingsUI::Open() {
    if (engine::GameObject* canvas = settingsCanvas.Get()) canvas->SetActive(true);
    LoadSettings();
}

// Switches off the canvas and not the host that carries this component. The logout and deletion
// routines rely on that: they call Close first and then go on waiting in this same component.
void SettingsUI::Close() {
    if (engine::GameObject* canvas = settingsCanvas.Get()) canvas->SetActive(false);
}

// Reports the canvas's own active flag, and false when the canvas reference is empty.
bool SettingsUI::IsOpen() const {
    const engine::GameObject* canvas = settingsCanvas.Get();
    return canvas != nullptr && canvas->activeSelf();
}

// Copies the stored preferences into the controls. It runs in Awake and on each Open. The value
// texts are written here directly, so they are right even when a slider already stood at the
// stored value and has no change to report.
void SettingsUI::LoadSettings() {
    const engine::Preferences& preferences = engine::Preferences::Current();
    // With nothing stored yet, both volumes start at the audio manager's full volume.
    const float bgm = preferences.GetFloat(PreferenceKeys::BGMVolume, AudioManager::kFullVolume);
    const float sfx = preferences.GetFloat(PreferenceKeys::SFXVolume, AudioManager::kFullVolume);
    if (auto* slider = bgmSlider.Get()) slider->SetValue(bgm);
    // The battery's format is reused because it gives the same shape, a whole number and a percent
    // sign: 38.0 becomes 38 and reads "38%". The cast drops a fraction and does not round.
    if (auto* text = bgmValueText.Get()) text->SetText(screen_texts::FormatBattery(static_cast<std::int32_t>(bgm)));
    if (auto* slider = sfxSlider.Get()) slider->SetValue(sfx);
    if (auto* text = sfxValueText.Get()) text->SetText(screen_texts::FormatBattery(static_cast<std::int32_t>(sfx)));

    // A missing key counts as on, because the fallback is 1. Only exactly 1 means on; the toggle
    // handlers write 1 or 0.
    auto flag = [&preferences](const char* key) { return preferences.GetInt(key, 1) == 1; };
    if (auto* toggle = localHeroDamageToggle.Get()) toggle->SetIsOn(flag(PreferenceKeys::LocalHeroDamageNumbers));
    if (auto* toggle = partyHeroDamageToggle.Get()) toggle->SetIsOn(flag(PreferenceKeys::PartyHeroDamageNumbers));
    if (auto* toggle = skillEffectsToggle.Get()) toggle->SetIsOn(flag(PreferenceKeys::SkillEffects));
    if (auto* toggle = hitEffectsToggle.Get()) toggle->SetIsOn(flag(PreferenceKeys::HitEffects));
    const int chatSize = ChatSizePreference::Stored();
    if (auto* slider = chatSizeSlider.Get()) slider->SetValue(static_cast<float>(chatSize));
    if (auto* text = chatSizeValueText.Get()) text->SetText(std::to_string(chatSize));

    // With no stored language the default code is used, which LanguageIndexOf turns into option 0.
    const std::string code = preferences.GetString(LanguagePreference::Key, platform::LocaleCodes::Default);
    if (auto* dropdown = languageDropdown.Get()) dropdown->SetValue(LanguageIndexOf(code));
}

namespace {

// Stores a volume, writes its value text and applies it through the audio manager's setter.
void ApplyVolume(const char* key, float volume, engine::ui::Text* valueText, void (AudioManager::*set)(float)) {
    // Stored before the audio manager is looked up, so the choice is kept even when there is no
    // manager to apply it to.
    engine::Preferences::Current().SetFloat(key, volume);
    if (valueText != nullptr) valueText->SetText(screen_texts::FormatBattery(static_cast<std::int32_t>(volume)));
    // The member pointer picks the channel: the music handler passes SetBGMVolume and the effects
    // handler SetSFXVolume, and everything else is shared.
    if (AudioManager* audio = AudioManager::Instance()) {
        (audio->*set)(volume);
    } else {
        engine::Log::Warning("SettingsUI: no AudioManager; the volume {} is stored only", key);
    }
}

}  // namespace

void SettingsUI::OnBgmVolumeChanged(float volume) {
    ApplyVolume(PreferenceKeys::BGMVolume, volume, bgmValueText.Get(), &AudioManager::SetBGMVolume);
}

void SettingsUI::OnSfxVolumeChanged(float volume) {
    ApplyVolume(PreferenceKeys::SFXVolume, volume, sfxValueText.Get(), &AudioManager::SetSFXVolume);
}

// Stores the flag as 1 or 0, the form LoadSettings reads back, then passes it to the running
// manager so that it takes effect without a reload. With no manager only the stored flag changes.
// The party and hit effect toggles follow the same pattern.
void SettingsUI::OnLocalHeroDamageToggled(bool on) {
    engine::Preferences::Current().SetInt(PreferenceKeys::LocalHeroDamageNumbers, on ? 1 : 0);
    if (DamageNumberManager* numbers = DamageNumberManager::Instance()) numbers->SetLocalHeroDamageEnabled(on);
}

void SettingsUI::OnPartyHeroDamageToggled(bool on) {
    engine::Preferences::Current().SetInt(PreferenceKeys::PartyHeroDamageNumbers, on ? 1 : 0);
    if (DamageNumberManager* numbers = DamageNumberManager::Instance()) numbers->SetPartyHeroDamageEnabled(on);
}

void SettingsUI::OnSkillEffectsToggled(bool on) {
    // Skill effects read the flag as they spawn.
    engine::Preferences::Current().SetInt(PreferenceKeys::SkillEffects, on ? 1 : 0);
}

void SettingsUI::OnHitEffectsToggled(bool on) {
    engine::Preferences::Current().SetInt(PreferenceKeys::HitEffects, on ? 1 : 0);
    if (CombatEffectManager* effects = CombatEffectManager::Instance()) effects->SetHitEffectsEnabled(on);
}

// The slider delivers a float, but its whole-number steps make the cast exact: 2.0 is stored and
// shown as 2. The preference must be written before ApplyChatSize, because that call hands the
// chat window no size.
void SettingsUI::OnChatSizeChanged(float size) {
    const int n = static_cast<int>(size);
    engine::Preferences::Current().SetInt(ChatSizePreference::Key, n);
    if (auto* text = chatSizeValueText.Get()) text->SetText(std::to_string(n));
    ApplyChatSize();
}

// Prefers the window assigned to this component and otherwise searches the scene, with a warning.
// The result can be null, so the caller checks it.
IChatWindow* SettingsUI::ChatWindow() const {
    // A dynamic_cast of a null pointer gives null, so an empty reference and an object that is not
    // a chat window both fall through to the search.
    if (auto* set = dynamic_cast<IChatWindow*>(basicChatUI.Get())) return set;
    engine::Log::Warning("SettingsUI: no chat window set; taking the one in the scene");
    return engine::FindFirstObjectOfType<IChatWindow>();
}

void SettingsUI::ApplyChatSize() {
    if (IChatWindow* window = ChatWindow()) window->ApplyChatSize();
}

// Turns a stored language code into the dropdown's position. An unknown code falls back to 0, the
// default language, so a stale preference still selects a valid option.
int SettingsUI::LanguageIndexOf(std::string_view code) {
    if (code == platform::LocaleCodes::English) return 1;
    if (code == platform::LocaleCodes::JapaneseStored) return 2;
    return 0;
}

// The inverse of LanguageIndexOf: index 2 gives the stored Japanese code, and that code gives 2
// again. An index outside the options, such as -1 or 3, gives the default code.
std::string_view SettingsUI::LanguageCodeOf(int index) {
    switch (index) {
        case 1: return platform::LocaleCodes::English;
        case 2: return platform::LocaleCodes::JapaneseStored;
        default: return platform::LocaleCodes::Default;
    }
}

// Stores the choice first and applies it in a routine, since the localization may still be
// initializing. The stored code therefore stays even if the routine finds no locale for it.
void SettingsUI::OnLanguageSelected(int index) {
    const std::string code(LanguageCodeOf(index));
    engine::Preferences& preferences = engine::Preferences::Current();
    preferences.SetString(LanguagePreference::Key, code);
    // Saved explicitly here, while the volume, toggle and chat size handlers only set their
    // values.
    preferences.Save();
    (void)StartRoutine(ApplyLanguageRoutine(code));
}

// The code is taken by value so that it lives in the coroutine's frame. A reference or a view
// would dangle, because OnLanguageSelected returns and destroys its string while this routine is
// still waiting.
engine::Routine SettingsUI::ApplyLanguageRoutine(std::string code) {
    engine::Task<void> initialization = platform::Localization::Current().InitializationOperation();
    // The locale is looked up only after initialization has finished, so a choice made early waits
    // here and is not lost.
    co_await initialization;
    const platform::Locale* locale = LanguagePreference::LocaleFor(code);
    if (locale == nullptr) {
        engine::Log::Warning("SettingsUI: no locale for the language '{}'; the selected one stays", code);
        co_return;
    }
    // Copied before the selected locale changes, so the check below does not depend on the locale
    // pointer staying valid across that call.
    const std::string localeCode = locale->code;
    platform::Localization::Current().SetSelectedLocale(localeCode);
    // Only Japanese goes to the font preloader, and only after the locale has been switched.
    // Without a preloader the language still changes.
    if (LanguagePreference::IsJapaneseLocale(localeCode)) {
        if (FontPreloader* preloader = FontPreloader::Instance()) preloader->OnLanguageChanged();
    }
}

void SettingsUI::OnLogoutClicked() {
    if (engine::GameObject* popup = logoutConfirmPopup.Get()) popup->SetActive(true);
}

void SettingsUI::OnLogoutCancelled() {
    if (engine::GameObject* popup = logoutConfirmPopup.Get()) popup->SetActive(false);
}

// Hides the question before starting the routine, so its confirm button cannot be clicked a second
// time during the wait.
void SettingsUI::OnLogoutConfirmed() {
    if (engine::GameObject* popup = logoutConfirmPopup.Get()) popup->SetActive(false);
    (void)StartRoutine(LogoutRoutine());
}

// Closes the screen, logs out, waits and returns to the first scene. A missing sign-in service is
// logged, but the wait and the scene change still follow.
engine::Routine SettingsUI::LogoutRoutine() {
    Close();
    if (ISignInService* login = ISignInService::Instance()) {
        login->Logout();
    } else {
        engine::Log::Error("SettingsUI: no LoginManager; cannot log out");
    }
    co_await engine::WaitSeconds(kLogoutSceneDelay);
    LoadFirstScene();
}

// Each opening starts from an empty field and a disabled confirm button, so a word typed earlier
// does not count. The button is disabled last, which settles its state whatever the field's change
// listener did when the text was cleared.
void SettingsUI::OnDeleteAccountClicked() {
    if (engine::GameObject* popup = deleteAccountConfirmPopup.Get()) popup->SetActive(true);
    if (auto* field = deleteAccountInputField.Get()) field->SetText({});
    if (auto* button = deleteAccountConfirmButton.Get()) button->SetInteractable(false);
}

// The comparison is exact: a different case or an extra space keeps the button disabled, and
// deleting a letter of a correct word disables it again.
void SettingsUI::OnDeleteConfirmTextChanged(const std::string& text) {
    if (auto* button = deleteAccountConfirmButton.Get()) button->SetInteractable(text == kDeleteConfirmWord);
}

void SettingsUI::OnDeleteAccountConfirmed() {
    // The word is compared once more at the click, so the deletion does not hang on the button's
    // state alone.
    if (auto* field = deleteAccountInputField.Get(); field != nullptr && field->text() != kDeleteConfirmWord) return;
    if (engine::GameObject* popup = deleteAccountConfirmPopup.Get()) popup->SetActive(false);
    (void)StartRoutine(DeleteAccountRoutine());
}

void SettingsUI::OnDeleteAccountCancelled() {
    if (engine::GameObject* popup = deleteAccountConfirmPopup.Get()) popup->SetActive(false);
    if (auto* field = deleteAccountInputField.Get()) field->SetText({});
}

// Three outcomes end in the same chat line and leave the player in the current scene: no signed-in
// service, a task that failed, and a task that finished with false. Only a true result goes on to
// log out and load the first scene.
engine::Routine SettingsUI::DeleteAccountRoutine() {
    Close();
    ISignInService* login = ISignInService::Instance();
    if (login == nullptr || !login->IsLoggedIn()) {
        PostDeletionFailed();
        co_return;
    }
    // The task is polled once per frame and not awaited directly, so a failure shows up as a state
    // to check below and is not thrown at the await.
    engine::Task<bool> deletion = login->DeleteAccount();
    while (!deletion.IsCompleted()) co_await engine::NextFrame{};
    if (!deletion.IsCompletedSuccessfully()) {
        try {
            // Rethrown inside the try to reach the message for the log. A thrown object that does
            // not derive from std::exception lands in the second catch, which has no text to add.
            std::rethrow_exception(deletion.Exception());
        } catch (const std::exception& error) {
            engine::Log::Error("SettingsUI: the account deletion failed: {}", error.what());
        } catch (...) {
            engine::Log::Error("SettingsUI: the account deletion failed");
        }
        PostDeletionFailed();
        co_return;
    }
    // The task can also finish normally and still report that the account was not deleted.
    if (!deletion.Result()) {
        PostDeletionFailed();
        co_return;
    }
    // Looked up again: the frames waited may have replaced the service.
    if (ISignInService* current = ISignInService::Instance()) current->Logout();
    // Reached only after a successful deletion. The wait leaves time between the logout and the
    // scene change.
    co_await engine::WaitSeconds(kDeletionSceneDelay);
    LoadFirstScene();
}

// The result is posted as a system line in the chat because DeleteAccountRoutine has already
// closed the settings screen. Without a chat manager the message goes to the log and the player
// sees nothing.
void SettingsUI::PostDeletionFailed() {
    const std::string message = GetAccountResultMessage(AccountResultKeys::DeletionFailed);
    if (IChatManager* chat = IChatManager::Instance()) {
        chat->AddSystemMessage(message);
    } else {
        engine::Log::Warning("SettingsUI: no chat client for the line '{}'", message);
    }
}

// The common end of logout and deletion. The level loader is preferred, and the scene manager
// loads the same scene directly when no loader exists.
void SettingsUI::LoadFirstScene() {
    if (LevelLoader* loader = LevelLoader::instance()) {
        loader->LoadLevel(kIntroSceneIndex);
    } else {
        (void)engine::SceneManager::Current().LoadScene(kIntroSceneIndex);
    }
}

// Maps a result key to its text in the display language at the time of the call, since the table
// holds the translated sets and Show picks from them at the end. A key not in the table gives the
// unknown-result text, so callers never get an empty answer for a mistyped key.
std::string SettingsUI::GetAccountResultMessage(std::string_view key) {
    struct Entry {
        std::string_view key;
        // A reference is enough in this static table, because the texts are constants at namespace
        // scope and live as long as the program.
        const LocalizedText& text;
    };
    static const Entry kEntries[] = {
        {AccountResultKeys::LogoutSucceeded, screen_texts::LogoutSucceeded},
        {AccountResultKeys::LogoutFailed, screen_texts::LogoutFailed},
        {AccountResultKeys::DeletionSucceeded, screen_texts::DeletionSucceeded},
        {AccountResultKeys::DeletionFailed, screen_texts::DeletionFailed},
    };
    for (const Entry& entry : kEntries) {
        if (entry.key == key) return screen_texts::Show(entry.text);
    }
    return screen_texts::Show(screen_texts::AccountResultUnknown);
}

}  // namespace game
