// `herofield run`: the game client headless. It opens the backend on the data directory, starts
// a client world (and one more per companion account, stepped in turn), plays the intro to the
// field as a person would (headless_player.h), prints each world's party and party events
// (party_watch.h) and its field (field_run_report.h), with `party` has the player make a party
// the companions join, steps the field for the game time asked, prints each world's field
// summary, then quits cleanly: every component hears the quit and each
// world is pumped until its database requests are done. SIGINT and SIGTERM end it the same
// way, and a run whose writes could not all be saved says so and fails.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// Another account played by the same run in a world of its own (--with NAME[=NICK]).
struct CompanionAccount {
    std::string account;
    // The nickname it takes when it is a new account.
    std::optional<std::string> nickname;
};

struct GameRunOptions {
    std::filesystem::path dataDirectory;
    // The local account to sign in with; none: chosen on the terminal.
    std::optional<std::string> account;
    // The nickname a new account takes; none: asked on the terminal.
    std::optional<std::string> nickname;
    double seconds = 3.0;  // of game time on the field
    float step = 1.0f / 60.0f;  // a frame, unless the game sets a target frame rate
    std::optional<std::string> deviceId;  // stands for another device
    bool offline = false;
    // The game's content folder; the build's default when empty.
    std::filesystem::path contentDirectory;
    // Warnings and notes of the game's log on the error stream too (errors always are).
    bool verbose = false;
    // Game time the intro may take to reach the field before the run gives up.
    double introLimitSeconds = 300.0;
    // Called after each frame played on the field, in no world scope: tests act there as the
    // game or the player would.
    std::function<void(engine::World&)> afterFieldFrame;
    // More accounts as worlds of this process; their lines start with "NAME: ". Each keeps its
    // kept sign-in and preferences in companions/<account> of the data directory.
    std::vector<CompanionAccount> companions;
    // The player makes a party (or keeps the one it leads) and invites every companion, who
    // accepts.
    bool party = false;
    // Lines the player types into the chat input and sends, one every 3 s of field time, the
    // first 3 s after entering the field.
    std::vector<std::string> say;
    // Game time a party step may take.
    double partyStepLimitSeconds = 30.0;
    // Screens each player reads and prints one line of before the run quits (screen_show.h).
    std::vector<std::string> show;
    // The player enters idle mode from the sub-menu on reaching the field and prints the idle
    // overlay before the run quits.
    bool idle = false;
};

// The exit code: 0 after the field was played, 1 when the game stopped (a notice, a failure, a
// data directory in use) or when writes could not be saved, 2 when the player's input was missing
// or refused, 128 + the signal's number when SIGINT or SIGTERM ended the run (after the quit's
// saves). `terminal` is the player's terminal, or null when there is none.
int RunGame(const GameRunOptions& options, std::istream* terminal, std::ostream& out, std::ostream& err);

}  // namespace app
