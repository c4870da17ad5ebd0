// Plays the intro as a person would when the program runs headless: it reads the intro's state
// after each frame and taps, types and confirms through the UI, and prints one line per step of
// the way (signed in, record loaded or created, nickname, field entered) and every notice the
// game shows. Every notice's only button quits, so a notice ends the run.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/world.h"
#include "startup/intro_manager.h"

namespace app {

struct PlayerScript {
    std::string accountName;
    // The nickname a new account takes; none: asked on `terminal` when there is one.
    std::optional<std::string> nickname;
    std::istream* terminal = nullptr;  // null: no one to ask
    // How the command line gives this player's nickname, for the errors that ask for one.
    std::string nicknameOption = "--nickname NICK";
};

class HeadlessPlayer {
public:
    // Exit codes of a run that stopped.
    static constexpr int kStoppedByGame = 1;  // a notice, a cancelled sign-in, the intro failed
    static constexpr int kNeedsInput = 2;     // a nickname is needed and cannot be had

    // `world` and `out` must outlive the player.
    HeadlessPlayer(engine::World& world, PlayerScript script, std::ostream& out);

    // Acts on what the screen shows now. Call after each frame.
    void Act();

    [[nodiscard]] bool OnField() const { return onField; }
    [[nodiscard]] bool Stopped() const { return stopped.has_value(); }
    // The exit code of a stopped run.
    [[nodiscard]] int ExitCode() const { return stopped.value_or(0); }

private:
    void Stop(int code, const std::string& line);
    void OnEnter(game::IntroState state, game::IntroManager& intro);
    void EnterNickname(bool again);
    [[nodiscard]] std::optional<std::string> NextNickname(bool again);

    engine::World& world;
    PlayerScript script;
    std::ostream& out;
    std::optional<game::IntroState> lastState;
    bool sawLoginPanel = false;
    bool loginTried = false;
    bool startTapped = false;
    bool nestedConfirmed = false;
    bool nicknameGiven = false;
    std::string chosenNickname;
    bool onField = false;
    std::optional<int> stopped;
    engine::Subscription noticeShown;
    engine::Subscription quitRequested;
    engine::Subscription sceneLoaded;
};

}  // namespace app
