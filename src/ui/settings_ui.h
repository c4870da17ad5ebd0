// The settings screen: music and effect volumes, the damage numbers of the own hero and of party
// heroes, skill and hit effects, the chat window's size and the language, plus logout and account
// deletion, each behind a confirmation panel of its own. Every setting lives in the local
// preferences under the key its other readers use and takes effect as soon as its control changes.
//
// The component sits on a host that stays active; `settingsCanvas` is its shown and hidden panel,
// so the logout and deletion routines run on after `Close`. Both go through the sign-in service
// (the start-up's login manager, registered as ISignInService).
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace game {

class IChatWindow;

struct SettingsPaths {
    static constexpr std::string_view Host = "FieldCanvas/Screens/Settings";
    static constexpr std::string_view Canvas = "FieldCanvas/Screens/Settings/SettingsCanvas";
    static constexpr std::string_view CloseButton = "FieldCanvas/Screens/Settings/SettingsCanvas/CloseButton";
    static constexpr std::string_view BgmSlider = "FieldCanvas/Screens/Settings/SettingsCanvas/BgmSlider";
    static constexpr std::string_view BgmValueText = "FieldCanvas/Screens/Settings/SettingsCanvas/BgmValueText";
    static constexpr std::string_view SfxSlider = "FieldCanvas/Screens/Settings/SettingsCanvas/SfxSlider";
    static constexpr std::string_view SfxValueText = "FieldCanvas/Screens/Settings/SettingsCanvas/SfxValueText";
    static constexpr std::string_view LocalHeroDamageToggle =
        "FieldCanvas/Screens/Settings/SettingsCanvas/LocalHeroDamageToggle";
    static constexpr std::string_view PartyHeroDamageToggle =
        "FieldCanvas/Screens/Settings/SettingsCanvas/PartyHeroDamageToggle";
    static constexpr std::string_view SkillEffectsToggle = "FieldCanvas/Screens/Settings/SettingsCanvas/SkillEffectsToggle";
    static constexpr std::string_view HitEffectsToggle = "FieldCanvas/Screens/Settings/SettingsCanvas/HitEffectsToggle";
    static constexpr std::string_view ChatSizeSlider = "FieldCanvas/Screens/Settings/SettingsCanvas/ChatSizeSlider";
    static constexpr std::string_view ChatSizeValueText = "FieldCanvas/Screens/Settings/SettingsCanvas/ChatSizeValueText";
    static constexpr std::string_view LanguageDropdown = "FieldCanvas/Screens/Settings/SettingsCanvas/LanguageDropdown";
    static constexpr std::string_view LogoutButton = "FieldCanvas/Screens/Settings/SettingsCanvas/LogoutButton";
    static constexpr std::string_view DeleteAccountButton = "FieldCanvas/Screens/Settings/SettingsCanvas/DeleteAccountButton";
    static constexpr std::string_view LogoutConfirmPopup = "FieldCanvas/Screens/Settings/SettingsCanvas/LogoutConfirmPopup";
    static constexpr std::string_view LogoutConfirmButton =
        "FieldCanvas/Screens/Settings/SettingsCanvas/LogoutConfirmPopup/ConfirmButton";
    static constexpr std::string_view LogoutCancelButton =
        "FieldCanvas/Screens/Settings/SettingsCanvas/LogoutConfirmPopup/CancelButton";
    static constexpr std::string_view DeleteAccountConfirmPopup =
        "FieldCanvas/Screens/Settings/SettingsCanvas/DeleteAccountConfirmPopup";
    static constexpr std::string_view DeleteAccountInputField =
        "FieldCanvas/Screens/Settings/SettingsCanvas/DeleteAccountConfirmPopup/InputField";
    static constexpr std::string_view DeleteAccountConfirmButton =
        "FieldCanvas/Screens/Settings/SettingsCanvas/DeleteAccountConfirmPopup/ConfirmButton";
    static constexpr std::string_view DeleteAccountCancelButton =
        "FieldCanvas/Screens/Settings/SettingsCanvas/DeleteAccountConfirmPopup/CancelButton";
};

// The four results of the account operations; the screen itself posts only the failed deletion.
struct AccountResultKeys {
    static constexpr std::string_view LogoutSucceeded = "account/logout-succeeded";
    static constexpr std::string_view LogoutFailed = "account/logout-failed";
    static constexpr std::string_view DeletionSucceeded = "account/deletion-succeeded";
    static constexpr std::string_view DeletionFailed = "account/deletion-failed";
};

class SettingsUI final : public engine::Component {
public:
    // What the player types to confirm the deletion, compared exactly.
    static constexpr std::string_view kDeleteConfirmWord = "DELETE";
    static constexpr float kLogoutSceneDelay = 0.5f;    // seconds of game time
    static constexpr float kDeletionSceneDelay = 1.0f;  // seconds of game time

    // Set by the builder; each may be missing.
    engine::Ref<engine::GameObject> settingsCanvas;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Slider> bgmSlider;
    engine::Ref<engine::ui::Text> bgmValueText;
    engine::Ref<engine::ui::Slider> sfxSlider;
    engine::Ref<engine::ui::Text> sfxValueText;
    engine::Ref<engine::ui::Toggle> localHeroDamageToggle;
    engine::Ref<engine::ui::Toggle> partyHeroDamageToggle;
    engine::Ref<engine::ui::Toggle> skillEffectsToggle;
    engine::Ref<engine::ui::Toggle> hitEffectsToggle;
    engine::Ref<engine::ui::Slider> chatSizeSlider;
    engine::Ref<engine::ui::Text> chatSizeValueText;
    engine::Ref<engine::Component> basicChatUI;  // a chat window (IChatWindow); else the scene's
    engine::Ref<engine::ui::Dropdown> languageDropdown;  // 0 default language, 1 English, 2 Japanese
    engine::Ref<engine::ui::Button> logoutButton;
    engine::Ref<engine::ui::Button> deleteAccountButton;
    engine::Ref<engine::GameObject> logoutConfirmPopup;
    engine::Ref<engine::ui::Button> logoutConfirmButton;
    engine::Ref<engine::ui::Button> logoutCancelButton;
    engine::Ref<engine::GameObject> deleteAccountConfirmPopup;
    engine::Ref<engine::ui::InputField> deleteAccountInputField;
    engine::Ref<engine::ui::Button> deleteAccountConfirmButton;
    engine::Ref<engine::ui::Button> deleteAccountCancelButton;

    // The settings screen of the loaded scenes, or null.
    [[nodiscard]] static SettingsUI* Instance();

    // Builds the host "Settings" under `parent` (the field screen's layer of screens) with the
    // hidden panel "SettingsCanvas" and wakes the component.
    static SettingsUI& Build(engine::Transform& parent);

    // Shows the screen with the stored values.
    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const;

    // Sets every control to its stored value; a control already showing it stores nothing.
    void LoadSettings();

    void OnBgmVolumeChanged(float volume);
    void OnSfxVolumeChanged(float volume);
    void OnLocalHeroDamageToggled(bool on);
    void OnPartyHeroDamageToggled(bool on);
    void OnSkillEffectsToggled(bool on);
    void OnHitEffectsToggled(bool on);
    void OnChatSizeChanged(float size);
    void OnLanguageSelected(int index);

    void OnLogoutClicked();
    void OnLogoutConfirmed();
    void OnLogoutCancelled();
    void OnDeleteAccountClicked();
    void OnDeleteConfirmTextChanged(const std::string& text);
    void OnDeleteAccountConfirmed();
    void OnDeleteAccountCancelled();

    // The text of an account result in the display language; a fallback for another key.
    [[nodiscard]] static std::string GetAccountResultMessage(std::string_view key);
    // The dropdown index of a stored language code: 1 English, 2 Japanese, 0 anything else.
    [[nodiscard]] static int LanguageIndexOf(std::string_view code);
    // The code stored for a dropdown index.
    [[nodiscard]] static std::string_view LanguageCodeOf(int index);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindControls();
    void UnbindControls();
    // The chat window reads the stored size.
    void ApplyChatSize();
    [[nodiscard]] IChatWindow* ChatWindow() const;
    static void PostDeletionFailed();
    static void LoadFirstScene();
    engine::Routine ApplyLanguageRoutine(std::string code);
    engine::Routine LogoutRoutine();
    engine::Routine DeleteAccountRoutine();

    engine::Subscription closeClicked;
    engine::Subscription bgmChanged;
    engine::Subscription sfxChanged;
    engine::Subscription localHeroDamageChanged;
    engine::Subscription partyHeroDamageChanged;
    engine::Subscription skillEffectsChanged;
    engine::Subscription hitEffectsChanged;
    engine::Subscription chatSizeChanged;
    engine::Subscription languageChanged;
    engine::Subscription logoutClicked;
    engine::Subscription deleteAccountClicked;
    engine::Subscription logoutConfirmed;
    engine::Subscription logoutCancelled;
    engine::Subscription deleteAccountConfirmed;
    engine::Subscription deleteAccountCancelled;
    engine::Subscription deleteTextChanged;
};

}  // namespace game
