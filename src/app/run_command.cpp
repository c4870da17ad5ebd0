// The `run` command.
#include "app/run_command.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <memory>
#include <string>

#include "app/game_run.h"

namespace app {

void AddRunCommand(CLI::App& cli, std::function<std::filesystem::path()> dataDirectory, std::istream* terminal,
                   std::ostream& out, std::ostream& err, int& exitCode) {
    auto options = std::make_shared<GameRunOptions>();
    auto account = std::make_shared<std::string>();
    auto nickname = std::make_shared<std::string>();
    auto deviceId = std::make_shared<std::string>();
    auto* command = cli.add_subcommand("run", "Play headless: sign in, reach the field and play it for a while");
    command->add_option("--account", *account, "The local account to sign in with (added when new)");
    command->add_option("--nickname", *nickname, "The nickname a new account takes (else asked on the terminal)");
    command->add_option("--seconds", options->seconds, "Seconds of game time to play on the field")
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
    command->add_option("--device-id", *deviceId, "Play as another device (1 to 64 letters, digits, - or _)");
    command->add_flag("--offline", options->offline, "Run as if the internet could not be reached");
    command->add_option("--content-dir", options->contentDirectory, "The game's content folder (default: this build's)");
    command->add_flag("--verbose", options->verbose, "Print the game's warnings and notes too");
    command->callback([=, &out, &err, &exitCode] {
        GameRunOptions run = *options;
        run.dataDirectory = dataDirectory();
        if (!account->empty()) run.account = *account;
        if (!nickname->empty()) run.nickname = *nickname;
        if (!deviceId->empty()) run.deviceId = *deviceId;
        exitCode = RunGame(run, terminal, out, err);
    });
}

}  // namespace app
