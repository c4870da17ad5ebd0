// `herofield run --seconds S`: runs the client headless for S seconds of game time at a fixed
// step, as fast as the machine allows, and prints a progress line. For now the world is empty.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace CLI {
class App;
}

namespace app {

struct RunOptions {
    double seconds = 3.0;
    float step = 1.0f / 60.0f;
};

struct RunResult {
    std::int64_t frames = 0;
    double gameSeconds = 0.0;
};

// Steps a world on wall-clock time (stored times stay real) for the game time asked.
RunResult RunHeadless(const RunOptions& options);

// Adds the `run` command; `exitCode` receives its result.
void AddRunCommand(CLI::App& cli, std::ostream& out, int& exitCode);

}  // namespace app
