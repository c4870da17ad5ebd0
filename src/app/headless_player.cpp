// The headless player of the intro.
#include "app/headless_player.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <istream>
#include <ostream>

#include "engine/scene_manager.h"
#include "engine/service.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_driver.h"
#include "persistence/user_data_hub.h"
#include "startup/application.h"
#include "startup/login_manager.h"
#include "startup/scene_indices.h"

namespace app {

namespace {

using engine::ui::UiDriver;
using game::IntroPaths;
using game::IntroState;

}  // namespace

// Plays the intro by polling: Act compares the intro's state with the last one it handled, and
// OnEnter clicks or types once for each change. A click can move the flow on at once, so the steps
// that click call Act again instead of waiting for the next frame. Beside the polling,
// subscriptions made here react to events: a notice or a quit request stops the run, and loading
// the field scene marks the field as reached. Once stopped or on the field, Act does nothing more.
HeadlessPlayer::HeadlessPlayer(engine::World& world, PlayerScript script, std::ostream& out)
    : world(world), script(std::move(script)), out(out) {
    engine::WorldScope scope(world);
    game::Application& application = game::Application::Current();
    noticeShown = application.OnNoticeShown().Subscribe([this](const std::string& message) {
        Stop(kStoppedByGame, fmt::format("notice: {}", message));
    });
    quitRequested = application.OnQuitRequested().Subscribe([this] { Stop(kStoppedByGame, "the game quit"); });
    // The onField check keeps the line to one per run, even if the field scene is loaded again.
    sceneLoaded = world.scenes().OnSceneLoaded().Subscribe([this](engine::Scene& scene) {
        if (scene.buildIndex() == game::kFieldSceneIndex && !onField) {
            onField = true;
            fmt::print(this->out, "entered the field\n");
        }
    });
}

void HeadlessPlayer::Stop(int code, const std::string& line) {
    // The first reason wins: when a notice is followed by a quit request, the notice's line and
    // code stay and the second call prints nothing.
    if (stopped) return;
    stopped = code;
    fmt::print(out, "{}\n", line);
}

void HeadlessPlayer::Act() {
    if (stopped || onField) return;
    engine::WorldScope scope(world);
    game::IntroManager* intro = engine::Service<game::IntroManager>::Find();
    if (intro == nullptr) return;
    const IntroState state = intro->CurrentState();
    // The other-device prompt leaves the state as it is: it is watched for itself.
    if (state == IntroState::CheckingNestedLogin && !nestedConfirmed && UiDriver::IsShown(IntroPaths::NestedLoginPanel)) {
        nestedConfirmed = true;
        fmt::print(out, "the account is signed in on another device; continuing on this one\n");
        UiDriver::Click(IntroPaths::NestedLoginConfirm);
    }
    // lastState is empty before the first call, so the first state seen counts as a change.
    if (lastState == state) return;
    const std::optional<IntroState> previous = lastState;
    // Stored before OnEnter, which may call Act again. The inner call then returns at once if the
    // click did not change the state; without this order it would enter the same state again.
    lastState = state;
    // The outcome is reported on leaving LoadingData, whichever state comes next, because it is
    // the result of that step.
    if (previous == IntroState::LoadingData) {
        switch (intro->LoadOutcome()) {
            case game::IntroLoadOutcome::CompleteAccount: fmt::print(out, "record loaded\n"); break;
            case game::IntroLoadOutcome::WithoutNickname: fmt::print(out, "record loaded (no nickname yet)\n"); break;
            case game::IntroLoadOutcome::NewAccountCreated: fmt::print(out, "new account: record created\n"); break;
            case game::IntroLoadOutcome::None: break;
        }
    }
    OnEnter(state, *intro);
}

void HeadlessPlayer::OnEnter(IntroState state, game::IntroManager& intro) {
    switch (state) {
        case IntroState::WaitingForStart:
            // Coming back here after the tap means the flow fell back to its beginning. Stopping
            // keeps the player from tapping round in a loop.
            if (startTapped) return Stop(kStoppedByGame, "the game went back to the start prompt");
            startTapped = true;
            UiDriver::Click(IntroPaths::StartButton);
            // The tap may have moved the flow on at once.
            Act();
            return;
        case IntroState::WaitingForLogin:
            if (loginTried) return Stop(kStoppedByGame, "the sign-in was cancelled");
            loginTried = true;
            // Stays false when the intro passes sign-in without asking, which is how
            // CheckingNestedLogin knows to add "(kept from the last run)".
            sawLoginPanel = true;
            UiDriver::Click(IntroPaths::GoogleButton);
            Act();
            return;
        case IntroState::CheckingNestedLogin: {
            const game::LoginManager* login = game::LoginManager::Instance();
            const std::string who = login != nullptr ? login->UserEmail() : script.accountName;
            fmt::print(out, "signed in as {}{}\n", who, sawLoginPanel ? "" : " (kept from the last run)");
            return;
        }
        case IntroState::WaitingForNickname:
            // False on the first visit. True when a submitted nickname led back to this state, so
            // the scripted one is not tried again.
            EnterNickname(nicknameGiven);
            return;
        case IntroState::Ready: {
            const game::IUserDataHub* hub = engine::Service<game::IUserDataHub>::Find();
            // The hub's nickname is preferred; the one typed here stands in when there is no hub
            // or its nickname is empty.
            const std::string nickname = hub != nullptr && !hub->Nickname().empty() ? hub->Nickname() : chosenNickname;
            if (nicknameGiven) {
                fmt::print(out, "nickname {} registered\n", nickname);
            } else {
                fmt::print(out, "nickname: {}\n", nickname);
            }
            return;
        }
        case IntroState::Error:
            return Stop(kStoppedByGame, "the game stopped");
        default:
            (void)intro;
            return;
    }
}

void HeadlessPlayer::EnterNickname(bool again) {
    if (again && UiDriver::IsShown(IntroPaths::NicknameError)) {
        fmt::print(out, "nickname refused: {}\n", UiDriver::VisibleText(IntroPaths::NicknameError));
    }
    // Each pass tries one nickname. The loop ends when one is submitted or when NextNickname has
    // none to give and has stopped the run. A scripted nickname that leaves the confirm button
    // disabled is refused on the first pass and stops the run on the second.
    for (;;) {
        const std::optional<std::string> nickname = NextNickname(again);
        if (!nickname) return;
        UiDriver::Get<engine::ui::InputField>(IntroPaths::NicknameInput).SetText("");
        UiDriver::Type(IntroPaths::NicknameInput, *nickname);
        if (UiDriver::IsInteractable(IntroPaths::NicknameConfirm)) {
            // Both fields are set before the click and the nested Act, since entering Ready reads
            // them to choose and fill its line.
            nicknameGiven = true;
            chosenNickname = *nickname;
            UiDriver::Click(IntroPaths::NicknameConfirm);
            Act();
            return;
        }
        fmt::print(out, "nickname refused: {}\n", UiDriver::VisibleText(IntroPaths::NicknameError));
        again = true;
    }
}

std::optional<std::string> HeadlessPlayer::NextNickname(bool again) {
    if (script.nickname && !again) return script.nickname;
    // A scripted nickname gets one try and is not replaced by a question, even when there is a
    // terminal.
    if (script.nickname || script.terminal == nullptr) {
        Stop(kNeedsInput, script.nickname
                              ? fmt::format("herofield run: the nickname {} cannot be used; choose another with {}",
                                            *script.nickname, script.nicknameOption)
                              : fmt::format("herofield run: {} is a new account and needs a nickname: pass {}",
                                            script.accountName, script.nicknameOption));
        return std::nullopt;
    }
    fmt::print(out, "choose a nickname (2 to 8 letters or digits): ");
    // The prompt has no newline, so it is flushed to be visible before the read blocks.
    out.flush();
    std::string line;
    // Only the end of the input or a read failure stops the run here. An empty line is returned
    // like any other and left to the confirm button's check.
    if (!std::getline(*script.terminal, line)) {
        Stop(kNeedsInput, "herofield run: no nickname was given");
        return std::nullopt;
    }
    return line;
}

}  // namespace app
