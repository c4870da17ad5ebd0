// The intro's record loading, account creation and nickname entry.
#include "startup/intro_manager.h"

#include <exception>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "startup/level_loader.h"
#include "startup/login_manager.h"
#include "startup/player_data.h"
#include "startup/startup_texts.h"

namespace game {

// Takes a signed-in player from the start of loading to the game. UserDataLoadRoutine waits for
// the server time, loads the record under a time limit and branches on how PlayerData classifies
// it; a new account goes through NewUserCreationRoutine first. OnUserDataLoaded, called through
// the subscription to PlayerData, sends a record with a nickname into the game and one without to
// the nickname panel, where SetNicknameAsync registers the name and then enters the game. The load
// failures show a notice, and many of them go back to the start prompt so that the player can try
// again.
engine::Routine IntroManager::UserDataLoadRoutine() {
    SetBlocker(true);
    if (!PlayerData::ServerClockExists()) {
        PlayerData::CreateServerClock();
        co_await engine::WaitSeconds(kServerClockStartDelay);
    }
    // Counting starts after the clock's start delay, so the delay does not use up part of the
    // limit.
    float elapsed = 0.0f;
    while (!PlayerData::IsServerTimeReady() && elapsed < kServerTimeTimeout) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // Readiness is asked again instead of comparing elapsed with the limit, so a time that arrives
    // in the very last frame still counts.
    if (!PlayerData::IsServerTimeReady()) {
        engine::Log::Error("the server time was not known within {} s", kServerTimeTimeout);
        BackToStartPrompt(texts::Show(texts::NoticeServerTimeUnavailable));
        co_return;
    }

    // Without a user id the sign-in itself is undone, so the player lands on the login panel
    // instead of the start prompt.
    if (PlayerData::UserId().empty()) {
        engine::Log::Error("the user-data hub has no user id after sign-in");
        ShowNotice(texts::Show(texts::NoticeSignInLost));
        SetBlocker(false);
        UndoSignIn();
        co_return;
    }

    // The task is held outside the try so that the wait below can use it. The try covers just the
    // call that starts it; a failure while it runs shows up in the task.
    std::optional<engine::Task<UserDataLoadResult>> load;
    try {
        load = PlayerData::LoadUserData();
    } catch (const std::exception& e) {
        engine::Log::Error("loading the user data could not start: {}", e.what());
        BackToStartPrompt(texts::Show(texts::NoticeLoadNotStarted));
        co_return;
    }
    elapsed = 0.0f;
    // The task is polled frame by frame, because a plain await could not give up at the limit.
    // After a timeout the routine stops looking at it; nothing here cancels it.
    while (!load->IsCompleted() && elapsed < kUserDataTimeout) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (!load->IsCompleted()) {
        engine::Log::Error("the user data was not loaded within {} s", kUserDataTimeout);
        BackToStartPrompt(texts::Show(texts::NoticeLoadTimedOut));
        co_return;
    }
    // LoadUserData reports its failures in the result; one that escapes counts the same.
    UserDataLoadResult result;
    // Result() is read just on the branch without a fault. A fault becomes an unsuccessful result,
    // so one check below handles both kinds of failure.
    if (load->IsFaulted()) {
        result.Success = false;
        result.Error = load->ErrorMessage();
    } else {
        result = load->Result();
    }
    if (!result.Success) {
        engine::Log::Error("loading the user data failed: {}", result.Error.value_or("no reason given"));
        BackToStartPrompt(texts::Show(texts::NoticeLoadFailed));
        co_return;
    }

    switch (PlayerData::Classify(result)) {
        case PlayerData::AccountShape::Complete: {
            loadOutcome = IntroLoadOutcome::CompleteAccount;
            auto record = UserDataParser::ParseUserData(result.Snapshot);
            if (!record) {
                engine::Log::Error("a complete account's record could not be read");
                BackToStartPrompt(texts::Show(texts::NoticeLoadFailed));
                co_return;
            }
            // The manager may be gone when SetUserData returns, so a Ref taken beforehand is asked
            // before the members are used again.
            engine::Ref<IntroManager> self(this);
            PlayerData::SetUserData(std::move(record));
            if (!self) co_return;
            PlayerData::UpdateLoginInfo();
            SetBlocker(false);
            co_return;
        }
        // This must not fall into the New case, which would put a default record in place of the
        // game data that is still there.
        case PlayerData::AccountShape::Damaged:
            engine::Log::Warning("the account holds game data without a profile nickname");
            engine::Log::Error("the account data is damaged; no new account is made over it");
            BackToStartPrompt(texts::Show(texts::NoticeAccountDamaged));
            co_return;
        case PlayerData::AccountShape::WithoutNickname: {
            loadOutcome = IntroLoadOutcome::WithoutNickname;
            auto record = UserDataParser::ParseUserData(result.Snapshot);
            if (!record) {
                engine::Log::Error("the record of an account without nickname could not be read");
                Fail(texts::Show(texts::NoticeUserDataUnreadable), /*blockerOff=*/true);
                co_return;
            }
            engine::Ref<IntroManager> self(this);
            PlayerData::SetUserData(std::move(record));
            if (self) SetBlocker(false);
            co_return;
        }
        // The creation routine reports its own failure and goes back to the start prompt, so no
        // result is checked here.
        case PlayerData::AccountShape::New:
            co_await NewUserCreationRoutine();
            SetBlocker(false);
            co_return;
    }
}

// Polls the creation once a frame and counts it as done when the task neither faulted nor returned
// false. The default record is then handed to PlayerData directly, without another load.
engine::Routine IntroManager::NewUserCreationRoutine() {
    engine::Task<bool> creation = PlayerData::CreateNewUser();
    while (!creation.IsCompleted()) co_await engine::NextFrame();
    if (creation.IsCompletedSuccessfully() && creation.Result()) {
        // Set before SetUserData, so that whatever runs as a result of that call already finds the
        // outcome.
        loadOutcome = IntroLoadOutcome::NewAccountCreated;
        PlayerData::SetUserData(PlayerData::CreateDefaultUserData());
        co_return;
    }
    engine::Log::Error("the new account could not be created: {}",
                       creation.IsFaulted() ? creation.ErrorMessage() : std::string("the write was not confirmed"));
    BackToStartPrompt(texts::Show(texts::NoticeAccountCreationFailed));
}

// The checks go from the outside in, because the nickname is read through the profile and the
// profile through the record. The first two failures go back to the start prompt; an empty
// nickname opens the panel.
void IntroManager::OnUserDataLoaded(const std::shared_ptr<UserData>& record) {
    SetBlocker(false);
    if (!record) {
        ShowNotice(texts::Show(texts::NoticeNoUserData));
        BackToStartPrompt();
        return;
    }
    if (!record->profile) {
        engine::Log::Error("the loaded record has no profile");
        ShowNotice(texts::Show(texts::NoticeProfileMissing));
        BackToStartPrompt();
        return;
    }
    if (record->profile->nickname.empty()) {
        ShowNicknamePanel();
        return;
    }
    EnterGame();
}

// Ends in the Error state, where neither the start button nor the back key reacts, unlike the
// failures that go back to the prompt.
void IntroManager::OnDataError(const std::string& message) {
    SetBlocker(false);
    ShowNotice(message);
    SetState(IntroState::Error);
}

void IntroManager::ShowNicknamePanel() {
    SetState(IntroState::WaitingForNickname);
    Show(nicknameCanvas, true);
    // Set without notifying, so OnNicknameChanged does not run for the cleared field; the error
    // text and the button are reset by hand below.
    if (engine::ui::InputField* input = nicknameInput.Get()) input->SetTextWithoutNotify("");
    if (engine::ui::Text* error = nicknameErrorText.Get()) {
        error->SetText("");
        error->gameObject().SetActive(false);
    }
    if (engine::ui::Button* confirm = nicknameConfirmButton.Get()) confirm->SetInteractable(false);
}

// The font check runs only for a name that passed validation, so the message comes from the first
// check that fails.
bool IntroManager::CheckNickname(const std::string& nickname, std::string& message) const {
    return nicknameValidator.ValidateNickname(nickname, message) &&
           nicknameValidator.CheckFontSupport(nickname, nicknameFont.get(), message);
}

void IntroManager::OnNicknameChanged(const std::string& text) {
    std::string message;
    const bool valid = CheckNickname(text, message);
    if (engine::ui::Button* confirm = nicknameConfirmButton.Get()) confirm->SetInteractable(valid);
    engine::ui::Text* error = nicknameErrorText.Get();
    if (error == nullptr) return;
    // An emptied field shows no error, although the button still follows the result of the check.
    if (valid || text.empty()) {
        error->SetText("");
        error->gameObject().SetActive(false);
    } else {
        error->SetText(message);
        error->gameObject().SetActive(true);
    }
}

void IntroManager::OnNicknameConfirm() {
    if (currentState != IntroState::WaitingForNickname) return;
    const engine::ui::InputField* input = nicknameInput.Get();
    const std::string nickname = input != nullptr ? input->text() : std::string();
    std::string message;
    // The text is checked again here instead of relying on the button's state. A missing input
    // field counts as an empty name.
    if (!CheckNickname(nickname, message)) {
        if (engine::ui::Text* error = nicknameErrorText.Get()) {
            error->SetText(message);
            error->gameObject().SetActive(true);
        }
        return;
    }
    // Leaving WaitingForNickname before the request starts makes a second confirm return at the
    // state check, and keeps the back key from signing out while the name is being set.
    SetState(IntroState::SettingNickname);
    if (engine::ui::Button* confirm = nicknameConfirmButton.Get()) confirm->SetInteractable(false);
    SetBlocker(true);
    (void)SetNicknameAsync(engine::Ref<IntroManager>(this), nickname);
}

// Works through self because the manager may be destroyed during the await, and takes the nickname
// by value so that the coroutine has its own copy. An exception leaves registered false and so
// ends like a refusal.
engine::Task<void> IntroManager::SetNicknameAsync(engine::Ref<IntroManager> self, std::string nickname) {
    bool registered = false;
    try {
        engine::Task<bool> setting = PlayerData::SetNickname(nickname);
        registered = co_await setting;
    } catch (const std::exception& e) {
        engine::Log::Error("setting the nickname failed: {}", e.what());
    }
    IntroManager* intro = self.Get();
    if (intro == nullptr) co_return;
    if (registered) {
        intro->Show(intro->nicknameCanvas, false);
        intro->EnterGame();
        co_return;
    }
    // Without the return to WaitingForNickname, OnNicknameConfirm would ignore the next try. The
    // button can be enabled at once, since the name was checked before it was sent.
    intro->SetBlocker(false);
    intro->SetState(IntroState::WaitingForNickname);
    if (engine::ui::Button* confirm = intro->nicknameConfirmButton.Get()) confirm->SetInteractable(true);
    if (engine::ui::Text* error = intro->nicknameErrorText.Get()) {
        error->SetText(texts::Show(texts::NicknameNotSet));
        error->gameObject().SetActive(true);
    }
}

}  // namespace game
