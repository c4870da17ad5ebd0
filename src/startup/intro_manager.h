// The intro scene's controller, the entry of the whole client: a state machine that waits for
// the sign-in service, shows a blinking tap-to-start prompt, signs the player in with Google,
// checks for a sign-in on another device, waits for the server clock, loads the player's record
// (or creates it for a new account), takes a nickname from a new player and loads the field.
// Every failure ends in a notice whose only button quits, or back at the start prompt.
//
// All waits poll once a frame and add up the frame times (game time, never the wall clock).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/task.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "persistence/login_result.h"
#include "persistence/user_data.h"
#include "startup/nickname_validator.h"

namespace platform {
class FontAsset;
}

namespace game {

// Stored nowhere as a number; new values go at the end.
enum class IntroState : std::uint8_t {
    Initializing = 0,
    WaitingForStart = 1,
    WaitingForLogin = 2,
    LoggingIn = 3,
    CheckingNestedLogin = 4,
    LoadingData = 5,
    WaitingForNickname = 6,
    SettingNickname = 7,
    Ready = 8,
    Error = 9,  // a notice is up and the flow has stopped; only quitting leaves it
};

[[nodiscard]] std::string_view ToString(IntroState state);

// What the last record load found.
enum class IntroLoadOutcome : std::uint8_t {
    None = 0,
    CompleteAccount = 1,    // a record with a nickname
    WithoutNickname = 2,    // an account that never chose a nickname
    NewAccountCreated = 3,  // a new account's first record was written
};

// Where Build puts the controls players use, for tests and the headless player.
struct IntroPaths {
    static constexpr std::string_view StartButton = "IntroCanvas/StartButton";
    static constexpr std::string_view PressToStart = "IntroCanvas/PressToStart";
    static constexpr std::string_view LoginPanel = "IntroCanvas/LoginPanel";
    static constexpr std::string_view GoogleButton = "IntroCanvas/LoginPanel/GoogleButton";
    static constexpr std::string_view AppleButton = "IntroCanvas/LoginPanel/AppleButton";
    static constexpr std::string_view NestedLoginPanel = "IntroCanvas/NestedLoginPanel";
    static constexpr std::string_view NestedLoginConfirm = "IntroCanvas/NestedLoginPanel/ConfirmButton";
    static constexpr std::string_view NestedLoginCancel = "IntroCanvas/NestedLoginPanel/CancelButton";
    static constexpr std::string_view NicknamePanel = "IntroCanvas/NicknamePanel";
    static constexpr std::string_view NicknameInput = "IntroCanvas/NicknamePanel/NicknameInput";
    static constexpr std::string_view NicknameConfirm = "IntroCanvas/NicknamePanel/ConfirmButton";
    static constexpr std::string_view NicknameError = "IntroCanvas/NicknamePanel/ErrorText";
    static constexpr std::string_view Blocker = "IntroCanvas/Blocker";
    static constexpr std::string_view NoticePanel = "IntroCanvas/NoticePanel";
    static constexpr std::string_view NoticeText = "IntroCanvas/NoticePanel/Box/NoticeText";
    static constexpr std::string_view NoticeClose = "IntroCanvas/NoticePanel/Box/CloseButton";
};

class IntroManager final : public engine::Component {
public:
    // Panels and controls, set by the scene; any may be missing.
    engine::Ref<engine::ui::Button> invisibleStartButton;  // full-screen, transparent: the tap target
    engine::Ref<engine::ui::Text> pressToStartText;        // the blinking prompt
    float blinkSpeed = 0.5f;                               // cycles per second
    engine::Ref<engine::GameObject> loginCanvas;
    engine::Ref<engine::ui::Button> googleLoginButton;
    engine::Ref<engine::ui::Button> appleLoginButton;
    engine::Ref<engine::GameObject> editorLoginCanvas;  // an e-mail form no path shows
    engine::Ref<engine::ui::InputField> emailInput;
    engine::Ref<engine::ui::InputField> passwordInput;
    engine::Ref<engine::ui::Button> editorLoginButton;
    engine::Ref<engine::GameObject> nestedLoginCanvas;
    engine::Ref<engine::ui::Button> confirmNestedLoginButton;
    engine::Ref<engine::ui::Button> cancelNestedLoginButton;
    engine::Ref<engine::GameObject> nicknameCanvas;
    engine::Ref<engine::ui::InputField> nicknameInput;
    engine::Ref<engine::ui::Button> nicknameConfirmButton;
    engine::Ref<engine::ui::Text> nicknameErrorText;
    engine::Ref<engine::GameObject> blockerCanvas;  // swallows input while work runs
    engine::Ref<engine::GameObject> noticeCanvas;
    engine::Ref<engine::ui::Text> noticeText;
    engine::Ref<engine::ui::Button> noticeCloseButton;
    std::shared_ptr<platform::FontAsset> nicknameFont;  // what nicknames are drawn with

    // Time limits of the waits, in seconds of game time.
    static constexpr float kLoginReadyTimeout = 10.0f;
    static constexpr float kStartPromptDelay = 0.5f;
    static constexpr float kHubWaitTimeout = 5.0f;
    static constexpr float kLoginDataTimeout = 10.0f;
    static constexpr float kServerTimeTimeout = 30.0f;
    static constexpr float kServerClockStartDelay = 0.5f;
    static constexpr float kUserDataTimeout = 10.0f;

    // The registered controller, else the first one in the loaded scenes.
    static IntroManager* Instance();

    // Builds the intro's canvas ("IntroCanvas") with every panel, hidden as the controller
    // wakes, and the controller on it. The names of the elements are what tests and the
    // headless player find them by.
    static IntroManager& Build(std::shared_ptr<platform::FontAsset> nicknameFont);

    [[nodiscard]] IntroState CurrentState() const { return currentState; }
    [[nodiscard]] IntroLoadOutcome LoadOutcome() const { return loadOutcome; }

    // Puts `message` in the notice panel and shows it (both must exist). Nothing else changes.
    void ShowNotice(const std::string& message);
    // Quits the application; the notice's only button.
    void QuitApp();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyDisplaySettings();
    void SubscribeEvents();
    void BindControls();
    void HideAll();

    engine::Routine LoginReadyWaitRoutine();
    void ShowStartPrompt();
    engine::Routine StartPromptBlinkRoutine();
    void OnStartTapped();
    void BeginAfterStart();
    void ShowLoginPanel();
    void OnGoogleLogin();
    void OnAppleLogin();
    void OnEditorLogin();
    void OnLoginComplete(const LoginResult& result);
    void OnLoginError(const std::string& message);

    engine::Routine NestedLoginCheckRoutine();
    void OnConfirmNestedLogin();
    void OnCancelNestedLogin();

    engine::Routine UserDataLoadRoutine();
    engine::Routine NewUserCreationRoutine();
    void OnUserDataLoaded(const std::shared_ptr<UserData>& record);
    void OnDataError(const std::string& message);

    void ShowNicknamePanel();
    // Validity of the nickname text: the rules, then the font; `message` is the rules' message.
    bool CheckNickname(const std::string& nickname, std::string& message) const;
    void OnNicknameChanged(const std::string& text);
    void OnNicknameConfirm();
    static engine::Task<void> SetNicknameAsync(engine::Ref<IntroManager> self, std::string nickname);

    void EnterGame();
    void OnBackPressed();

    void SetState(IntroState state);
    void SetBlocker(bool on);
    // ShowNotice with the message, blocker off, state WaitingForStart, the start prompt.
    void BackToStartPrompt(const std::string& message);
    void BackToStartPrompt();
    // A notice and the state Error: the flow stops.
    void Fail(const std::string& message, bool blockerOff);
    // Sign-out and clear, then the login panel: a sign-in that has to be undone.
    void UndoSignIn();
    void Show(engine::Ref<engine::GameObject>& panel, bool shown);

    IntroState currentState = IntroState::Initializing;
    IntroLoadOutcome loadOutcome = IntroLoadOutcome::None;
    bool isStartReady = false;
    bool nestedLoginResolved = false;
    engine::RoutineHandle blinkRoutine;
    NicknameValidator nicknameValidator;
    bool duplicate = false;

    std::vector<engine::Subscription> controls;
    engine::Subscription loginComplete;
    engine::Subscription loginError;
    engine::Subscription userDataLoaded;
    engine::Subscription dataError;
    engine::Subscription fieldLoadFailed;
};

}  // namespace game
