// The `run` command.
#include "app/run_command.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "app/screen_show.h"

namespace app {

// Declares the options of `run` and, once they are parsed, turns them into a GameRunOptions for
// RunGame, whose result goes to exitCode. Parsing happens after this function has returned, so the
// values live in shared pointers that the callback copies and thereby keeps alive. The streams and
// exitCode are captured by reference and must still exist when the command line is parsed.
void AddRunCommand(CLI::App& cli, std::function<std::filesystem::path()> dataDirectory, std::istream* terminal,
                   std::ostream& out, std::ostream& err, int& exitCode) {
    auto options = std::make_shared<GameRunOptions>();
    // These strings stay empty when their option is not given. The callback copies only the filled
    // ones, so the defaults in GameRunOptions hold otherwise.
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
                // An empty result accepts the text. std::stod also parses "inf" and "nan":
                // isfinite rejects the first, and the second fails the comparison with 0.
                return value > 0.0 && std::isfinite(value) ? std::string() : "must be more than 0";
            },
            "SECONDS"))
        ->capture_default_str();
    command->add_option("--device-id", *deviceId, "Play as another device (1 to 64 letters, digits, - or _)");
    command->add_flag("--offline", options->offline, "Run as if the internet could not be reached");
    command->add_option("--content-dir", options->contentDirectory, "The game's content folder (default: this build's)");
    command->add_flag("--verbose", options->verbose, "Print the game's warnings and notes too");
    auto companions = std::make_shared<std::vector<std::string>>();
    command->add_option("--with", *companions,
                        "Play another account in a world of this run too, NAME or NAME=NICK (the nickname of a new "
                        "account); may be repeated")
        ->type_name("NAME[=NICK]");
    command->add_flag("--party", options->party, "Make a party and invite every --with account, who accepts");
    command->add_flag("--idle", options->idle,
                      "Enter idle mode from the sub-menu on reaching the field; print its overlay before quitting");
    command->add_option("--say", options->say,
                        "Type TEXT into the chat input and send it, one line every 3 s from entering the field; may be "
                        "repeated")
        ->type_name("TEXT");
    // The accepted names come from the same table that PrintScreens looks them up in, so a reader
    // added there is accepted here too.
    command->add_option("--show", options->show, "Before quitting, print one line of each screen named (comma-separated)")
        ->delimiter(',')
        ->check(CLI::IsMember(ShowableScreens()))
        ->type_name("SCREEN[,SCREEN...]");
    command->callback([=, &out, &err, &exitCode] {
        GameRunOptions run = *options;
        // Asked for only now, when the global option that sets it has been parsed.
        run.dataDirectory = dataDirectory();
        if (!account->empty()) run.account = *account;
        if (!nickname->empty()) run.nickname = *nickname;
        if (!deviceId->empty()) run.deviceId = *deviceId;
        for (const std::string& companion : *companions) {
            // Splits at the first '='. "Lee=Park" gives the name Lee and the nickname Park. "Lee"
            // has no '=', so substr takes it whole and the nickname stays unset.
            const std::size_t equals = companion.find('=');
            CompanionAccount with{companion.substr(0, equals), std::nullopt};
            if (equals != std::string::npos) with.nickname = companion.substr(equals + 1);
            run.companions.push_back(std::move(with));
        }
        exitCode = RunGame(run, terminal, out, err);
    });
}

}  // namespace app
