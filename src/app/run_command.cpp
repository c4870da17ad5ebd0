// The `run` command.
#include "app/run_command.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ostream.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/world.h"

namespace app {

RunResult RunHeadless(const RunOptions& options) {
    engine::World world({.manualTime = false, .name = "client"});
    RunResult result;
    result.frames = world.RunFor(options.seconds, options.step);
    result.gameSeconds = world.time().timeAsDouble;
    return result;
}

void AddRunCommand(CLI::App& cli, std::ostream& out, int& exitCode) {
    auto options = std::make_shared<RunOptions>();
    auto* command = cli.add_subcommand("run", "Run the game headless for a number of seconds of game time");
    command->add_option("--seconds", options->seconds, "Seconds of game time to run")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double value = 0.0;
                try {
                    value = std::stod(text);
                } catch (const std::exception&) {
                    return "expected a number of seconds, got '" + text + "'";
                }
                return value > 0.0 && std::isfinite(value) ? std::string() : "must be more than 0";
            },
            "SECONDS"))
        ->capture_default_str();
    command->callback([options, &out, &exitCode] {
        const RunResult result = RunHeadless(*options);
        fmt::print(out, "herofield: ran {} frames, {:.2f} s of game time\n", result.frames, result.gameSeconds);
        exitCode = 0;
    });
}

}  // namespace app
