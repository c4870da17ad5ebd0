// The intro's state machine: waking, the start prompt, sign-in, the other-device check, the
// back key and the notices. The record's loading and the nickname are in intro_data_flow.cpp.
#include "startup/intro_manager.h"

#include <cmath>
#include <exception>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/service.h"
#include "engine/time.h"
#include "startup/application.h"
#include "startup/level_loader.h"
#include "startup/login_manager.h"
#include "startup/player_data.h"
#include "startup/scene_indices.h"
#include "startup/startup_texts.h"

namespace game {

// Leads the player from the start of the app to the loading of the account record. Awake registers
// the instance, subscribes and hides the panels; Start waits for the sign-in service and then
// shows the start prompt. A tap there goes to the login panel, to the other-device check or
// straight to loading, depending on the sign-in and on nestedLoginResolved. currentState decides
// which taps and back presses count, so it is set before a sign-in call or a loading routine
// starts. The waiting routines poll once a frame against a time limit, and their failures end at
// the start prompt or in the Error state.
std::string_view ToString(IntroState state) {
    switch (state) {
        case IntroState::Initializing: return "Initializing";
        case IntroState::WaitingForStart: return "WaitingForStart";
        case IntroState::WaitingForLogin: return "WaitingForLogin";
        case IntroState::LoggingIn: return "LoggingIn";
        case IntroState::CheckingNestedLogin: return "CheckingNestedLogin";
        case IntroState::LoadingData: return "LoadingData";
        case IntroState::WaitingForNickname: return "WaitingForNickname";
        case IntroState::SettingNickname: return "SettingNickname";
        case IntroState::Ready: return "Ready";
        case IntroState::Error: return "Error";
    }
    return "unknown";
}

IntroManager* IntroManager::Instance() { return engine::Service<IntroManager>::FindInScenes(); }

// Only the instance that gets registered sets itself up. A second one destroys its object and
// remembers that it is a duplicate, which makes Start and OnDestroy return at once.
void IntroManager::Awake() {
    if (!engine::Service<IntroManager>::Register(*this)) {
        duplicate = true;
        engine::Destroy(gameObject());
        return;
    }
    ApplyDisplaySettings();
    SubscribeEvents();
    BindControls();
    HideAll();
}

void IntroManager::Start() {
    if (duplicate) return;
    StartRoutine(LoginReadyWaitRoutine());
}

// The handlers capture this, so the subscriptions must not outlive the object. A duplicate returns
// first: it subscribed to nothing, and the registration belongs to the other instance.
void IntroManager::OnDestroy() {
    if (duplicate) return;
    engine::Service<IntroManager>::Release(*this);
    loginComplete.Unsubscribe();
    loginError.Unsubscribe();
    userDataLoaded.Unsubscribe();
    dataError.Unsubscribe();
    controls.clear();
    StopRoutine(blinkRoutine);
}

void IntroManager::ApplyDisplaySettings() {
    engine::Screen::SetResolution(1080, 1920, true);
    Application& application = Application::Current();
    application.targetFrameRate = 60;
    application.vSyncCount = 0;
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void IntroManager::SubscribeEvents() {
    loginComplete = LoginManager::OnLoginComplete().Subscribe([this](const LoginResult& r) { OnLoginComplete(r); });
    loginError = LoginManager::OnLoginError().Subscribe([this](const std::string& m) { OnLoginError(m); });
    userDataLoaded = PlayerData::SubscribeUserDataLoaded(
        [this](const std::shared_ptr<UserData>& record) { OnUserDataLoaded(record); });
    dataError = PlayerData::SubscribeDataError([this](const std::string& m) { OnDataError(m); });
}

// Buttons that are not set are skipped. The subscriptions are kept in controls, which OnDestroy
// clears to let go of the handlers.
void IntroManager::BindControls() {
    auto bind = [this](engine::Ref<engine::ui::Button>& button, auto handler) {
        if (engine::ui::Button* b = button.Get()) controls.push_back(b->onClick().Subscribe(handler));
    };
    bind(invisibleStartButton, [this] { OnStartTapped(); });
    bind(googleLoginButton, [this] { OnGoogleLogin(); });
    bind(appleLoginButton, [this] { OnAppleLogin(); });
    bind(editorLoginButton, [this] { OnEditorLogin(); });
    bind(confirmNestedLoginButton, [this] { OnConfirmNestedLogin(); });
    bind(cancelNestedLoginButton, [this] { OnCancelNestedLogin(); });
    bind(nicknameConfirmButton, [this] { OnNicknameConfirm(); });
    // Closing a notice quits the app; it does not lead back to the panel behind it.
    bind(noticeCloseButton, [this] { QuitApp(); });
    if (engine::ui::InputField* input = nicknameInput.Get()) {
        controls.push_back(input->onValueChanged().Subscribe([this](const std::string& t) { OnNicknameChanged(t); }));
    }
}

// A panel that is unset or already gone is skipped, so callers need no check of their own.
void IntroManager::Show(engine::Ref<engine::GameObject>& panel, bool shown) {
    if (engine::GameObject* p = panel.Get()) p->SetActive(shown);
}

void IntroManager::HideAll() {
    if (engine::ui::Button* start = invisibleStartButton.Get()) start->gameObject().SetActive(false);
    if (engine::ui::Text* prompt = pressToStartText.Get()) prompt->gameObject().SetActive(false);
    Show(loginCanvas, false);
    Show(editorLoginCanvas, false);
    Show(nestedLoginCanvas, false);
    Show(nicknameCanvas, false);
    Show(blockerCanvas, false);
    Show(noticeCanvas, false);
}

void IntroManager::SetState(IntroState state) { currentState = state; }

void IntroManager::SetBlocker(bool on) { Show(blockerCanvas, on); }

// Needs both the panel and the text. If one is missing nothing is shown, and the message is not
// reported to Application either.
void IntroManager::ShowNotice(const std::string& message) {
    engine::GameObject* panel = noticeCanvas.Get();
    engine::ui::Text* text = noticeText.Get();
    if (panel == nullptr || text == nullptr) return;
    text->SetText(message);
    panel->SetActive(true);
    Application::Current().ReportNotice(message);
}

void IntroManager::QuitApp() { Application::Current().Quit(); }

void IntroManager::BackToStartPrompt(const std::string& message) {
    ShowNotice(message);
    BackToStartPrompt();
}

// The blocker and the state are set here as well, because ShowStartPrompt leaves both alone when
// start-up is not ready.
void IntroManager::BackToStartPrompt() {
    SetBlocker(false);
    SetState(IntroState::WaitingForStart);
    ShowStartPrompt();
}

// Unlike BackToStartPrompt, this offers no new try: in Error the start button and the back key do
// nothing. With blockerOff false the blocker stays as it was.
void IntroManager::Fail(const std::string& message, bool blockerOff) {
    if (blockerOff) SetBlocker(false);
    ShowNotice(message);
    SetState(IntroState::Error);
}

// The manager may be gone after Logout, so self is asked before the members are used. Resetting
// nestedLoginResolved makes the next sign-in go through the other-device check instead of
// inheriting this one's result.
void IntroManager::UndoSignIn() {
    engine::Ref<IntroManager> self(this);
    if (LoginManager* login = LoginManager::Instance()) login->Logout();
    if (!self) return;
    PlayerData::ClearData();
    nestedLoginResolved = false;
    ShowLoginPanel();
}

// The prompt needs both the sign-in service and the user-data hub. The service is waited for up to
// the limit, while the hub is looked for once after that wait.
engine::Routine IntroManager::LoginReadyWaitRoutine() {
    SetBlocker(true);
    isStartReady = false;
    float elapsed = 0.0f;
    // Looks the instance up on each call, so a login manager that appears after this routine has
    // started is still found.
    auto ready = [] {
        LoginManager* login = LoginManager::Instance();
        return login != nullptr && login->IsReady();
    };
    while (!ready() && elapsed < kLoginReadyTimeout) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (ready() && PlayerData::HubExists()) {
        co_await engine::WaitSeconds(kStartPromptDelay);
        // Has to be true before ShowStartPrompt is called, which otherwise logs a warning and
        // returns.
        isStartReady = true;
        SetBlocker(false);
        ShowStartPrompt();
        co_return;
    }
    if (ready()) {
        engine::Log::Error("start-up failed: the sign-in service is ready but there is no user-data hub");
    } else {
        engine::Log::Error("start-up failed: the sign-in service was not ready within {} s", kLoginReadyTimeout);
    }
    ShowNotice(texts::Show(texts::NoticeStartupFailed));
    SetState(IntroState::Error);
}

// Puts the whole prompt back, including the button's interactable flag that OnStartTapped turned
// off and the state that a tap is checked against.
void IntroManager::ShowStartPrompt() {
    if (!isStartReady) {
        engine::Log::Warning("the start prompt was asked for before start-up was ready");
        return;
    }
    if (engine::ui::Button* start = invisibleStartButton.Get()) {
        start->gameObject().SetActive(true);
        start->SetInteractable(true);
    }
    if (engine::ui::Text* prompt = pressToStartText.Get()) prompt->gameObject().SetActive(true);
    // A running blink is stopped first: the prompt can be asked for while it is already up, and
    // two routines would then write the same colour.
    StopRoutine(blinkRoutine);
    blinkRoutine = StartRoutine(StartPromptBlinkRoutine());
    SetState(IntroState::WaitingForStart);
    SetBlocker(false);
}

engine::Routine IntroManager::StartPromptBlinkRoutine() {
    for (;;) {
        if (engine::ui::Text* prompt = pressToStartText.Get()) {
            // A triangle wave: r runs from 0 to 2 and the alpha is 1 minus its distance from 1, so
            // one blink takes 1 / blinkSpeed seconds. With blinkSpeed 0.5, r and the alpha are
            // both 0.5 at 0.5 s and both 1 at 1 s; at 1.5 s r is 1.5 and the alpha is back to 0.5;
            // at 2 s r wraps to 0 and the text is invisible.
            const double r = std::fmod(2.0 * blinkSpeed * engine::Time::timeAsDouble(), 2.0);
            engine::Color color = prompt->color();
            color.a = static_cast<float>(1.0 - std::abs(r - 1.0));
            prompt->SetColor(color);
        }
        co_await engine::NextFrame();
    }
}

void IntroManager::OnStartTapped() {
    if (currentState != IntroState::WaitingForStart) {
        engine::Log::Warning("the start button was tapped in state {}", ToString(currentState));
        return;
    }
    if (!isStartReady) {
        engine::Log::Warning("the start button was tapped before start-up was ready");
        return;
    }
    // Turned off before the work begins, so that a second tap cannot start the flow twice;
    // ShowStartPrompt turns it on again.
    if (engine::ui::Button* start = invisibleStartButton.Get()) start->SetInteractable(false);
    try {
        BeginAfterStart();
    } catch (const std::exception& e) {
        engine::Log::Error("starting failed: {}", e.what());
        // BeginAfterStart may have turned the blocker on before it threw, so it is taken off here.
        Fail(texts::Show(texts::NoticeStartingFailed), /*blockerOff=*/true);
    }
}

// Takes the prompt down and picks the next step: loading when the player is signed in and the
// other-device check has passed, the check when signed in without it, the login panel otherwise. A
// missing login manager counts as not signed in.
void IntroManager::BeginAfterStart() {
    StopRoutine(blinkRoutine);
    if (engine::ui::Text* prompt = pressToStartText.Get()) prompt->gameObject().SetActive(false);
    if (engine::ui::Button* start = invisibleStartButton.Get()) start->gameObject().SetActive(false);
    SetBlocker(true);

    LoginManager* login = LoginManager::Instance();
    const bool signedIn = login != nullptr && login->IsLoggedIn();
    if (signedIn && nestedLoginResolved) {
        // A check that has passed is not repeated, for example when a load timed out and the
        // player tapped start again. The hub is given the user again just when it has none.
        if (PlayerData::UserId().empty()) PlayerData::SetSignedInUser(login->UserId(), login->UserProvider());
        SetState(IntroState::LoadingData);
        StartRoutine(UserDataLoadRoutine());
    } else if (signedIn) {
        // A sign-in kept from an earlier run (or made before the flow came back here): the hub
        // takes the user and the provider it was made with.
        PlayerData::SetSignedInUser(login->UserId(), login->UserProvider());
        SetState(IntroState::CheckingNestedLogin);
        StartRoutine(NestedLoginCheckRoutine());
    } else {
        SetBlocker(false);
        ShowLoginPanel();
    }
}

// Shows the Google button and hides the Apple button, whatever the scene had set for them.
void IntroManager::ShowLoginPanel() {
    SetState(IntroState::WaitingForLogin);
    Show(loginCanvas, true);
    if (engine::ui::Button* apple = appleLoginButton.Get()) apple->gameObject().SetActive(false);
    if (engine::ui::Button* google = googleLoginButton.Get()) google->gameObject().SetActive(true);
}

// A second tap is ignored because the first has moved the state to LoggingIn. The state and the
// blocker change before the sign-in call, so a result reported during the call is not overwritten
// afterwards.
void IntroManager::OnGoogleLogin() {
    if (currentState != IntroState::WaitingForLogin) return;
    SetState(IntroState::LoggingIn);
    SetBlocker(true);
    if (LoginManager* login = LoginManager::Instance()) login->LoginWithGoogle();
}

void IntroManager::OnAppleLogin() {
    if (currentState != IntroState::WaitingForLogin) return;
    SetState(IntroState::LoggingIn);
    SetBlocker(true);
    if (LoginManager* login = LoginManager::Instance()) login->LoginWithApple();
}

void IntroManager::OnEditorLogin() {
    if (currentState != IntroState::WaitingForLogin) return;
    const engine::ui::InputField* email = emailInput.Get();
    const engine::ui::InputField* password = passwordInput.Get();
    // An incomplete form is turned away before the state changes, so it stays at WaitingForLogin.
    if (email == nullptr || password == nullptr || email->text().empty() || password->text().empty()) {
        ShowNotice(texts::Show(texts::NoticeEmailPasswordRequired));
        return;
    }
    SetState(IntroState::LoggingIn);
    SetBlocker(true);
    if (LoginManager* login = LoginManager::Instance()) login->LoginWithEmail(email->text(), password->text());
}

// An unsuccessful result changes nothing here. On success the user id is set before the check
// starts, because the check leads on to UserDataLoadRoutine, which undoes the sign-in when the id
// is empty.
void IntroManager::OnLoginComplete(const LoginResult& result) {
    if (!result.Success) return;
    Show(loginCanvas, false);
    Show(editorLoginCanvas, false);
    SetState(IntroState::CheckingNestedLogin);
    PlayerData::SetUserId(result.UserId);
    StartRoutine(NestedLoginCheckRoutine());
}

// The return to WaitingForLogin is what lets the sign-in buttons react again, as their handlers
// ignore taps in LoggingIn. An empty message brings up no notice.
void IntroManager::OnLoginError(const std::string& message) {
    SetBlocker(false);
    SetState(IntroState::WaitingForLogin);
    if (!message.empty()) ShowNotice(message);
}

engine::Routine IntroManager::NestedLoginCheckRoutine() {
    // Cleared first, so that after a timeout it is still false and the next tap on start runs the
    // check again.
    nestedLoginResolved = false;
    float elapsed = 0.0f;
    while (!PlayerData::LoginDataManagerExists() && elapsed < kHubWaitTimeout) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (!PlayerData::LoginDataManagerExists()) {
        engine::Log::Error("start-up failed: {} after {} s", PlayerData::HubExists() ? "the hub has no login-data manager"
                                                                                     : "there is no user-data hub",
                           kHubWaitTimeout);
        Fail(texts::Show(texts::NoticeStartupFailed), /*blockerOff=*/true);
        co_return;
    }

    PlayerData::LoadLoginData();
    // The count starts over, so time spent waiting for the login-data manager is not taken from
    // this limit.
    elapsed = 0.0f;
    bool timedOut = false;
    for (;;) {
        // The time is tested first: data arriving in the frame the limit is reached is too late.
        if (elapsed >= kLoginDataTimeout) {
            timedOut = true;
            break;
        }
        if (PlayerData::IsLoginDataLoaded()) break;
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (timedOut) {
        engine::Log::Error("the login data was not loaded within {} s", kLoginDataTimeout);
        engine::Log::Error("the user-data hub exists: {}", PlayerData::HubExists());
        engine::Log::Error("its login-data manager exists: {}", PlayerData::LoginDataManagerExists());
        // This can log true after a timeout, when the data arrived in the very frame the limit was
        // reached.
        engine::Log::Error("the login data is loaded: {}", PlayerData::IsLoginDataLoaded());
        ShowNotice(texts::Show(texts::NoticeLoginDataFailed));
        BackToStartPrompt();
        co_return;
    }
    // On a hit the routine ends with the dialog open and the state still CheckingNestedLogin, so
    // the back key does nothing. The flow goes on from OnConfirmNestedLogin or
    // OnCancelNestedLogin.
    if (PlayerData::CheckNestedLogin()) {
        SetBlocker(false);
        Show(nestedLoginCanvas, true);
        co_return;
    }
    nestedLoginResolved = true;
    SetState(IntroState::LoadingData);
    StartRoutine(UserDataLoadRoutine());
}

// Confirming counts as passing the check, so a later retry of the load skips it. UpdateLoginInfo
// is called here before the record is loaded, and UserDataLoadRoutine calls it again for a
// complete account.
void IntroManager::OnConfirmNestedLogin() {
    Show(nestedLoginCanvas, false);
    SetBlocker(true);
    PlayerData::UpdateLoginInfo();
    nestedLoginResolved = true;
    SetState(IntroState::LoadingData);
    StartRoutine(UserDataLoadRoutine());
}

// Declining signs the player out and leads back to the login panel, where another account can be
// chosen.
void IntroManager::OnCancelNestedLogin() {
    Show(nestedLoginCanvas, false);
    UndoSignIn();
}

void IntroManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackPressed();
}

// States without a case ignore the key, so a sign-in, a check or a load under way is not
// interrupted. The login panel goes back to the start prompt with no sign-in to undo, while the
// nickname panel has to sign out, since the player is already signed in there.
void IntroManager::OnBackPressed() {
    switch (currentState) {
        case IntroState::WaitingForStart:
            QuitApp();
            break;
        case IntroState::WaitingForLogin:
            Show(loginCanvas, false);
            Show(editorLoginCanvas, false);
            ShowStartPrompt();
            break;
        case IntroState::WaitingForNickname:
            Show(nicknameCanvas, false);
            UndoSignIn();
            break;
        default:
            break;
    }
}

// Reached with a nickname in place, either from the loaded record or just registered by
// SetNicknameAsync. In Ready the back key no longer does anything.
void IntroManager::EnterGame() {
    SetState(IntroState::Ready);
    LevelLoader* loader = LevelLoader::instance();
    if (loader == nullptr) return;
    // A field that cannot be loaded leaves this scene up: end in the quit notice, not in a wait.
    fieldLoadFailed = loader->loadFailed.Subscribe([this](int) { Fail(texts::Show(texts::NoticeStartingFailed), true); });
    // Comes after the subscription, so that a failure raised during this call is heard too.
    loader->LoadLevel(kFieldSceneIndex);
}

}  // namespace game
