// `herofield run`: the command line of the headless game (game_run.h does the run).
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace CLI {
class App;
}

namespace app {

// Adds the `run` command. `dataDirectory` gives the data directory chosen by the global option;
// `terminal` is the player's terminal, or null. `exitCode` receives the result.
void AddRunCommand(CLI::App& cli, std::function<std::filesystem::path()> dataDirectory, std::istream* terminal,
                   std::ostream& out, std::ostream& err, int& exitCode);

}  // namespace app
