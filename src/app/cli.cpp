// Command-line parsing and dispatch.
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include <unistd.h>

#include "app/data_directory.h"
#include "app/db_command.h"
#include "app/run_command.h"

namespace app {

int RunCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Each progress line reaches a pipe or a log as it is printed, not when the run ends.
    std::cout << std::unitbuf;
    return RunCommandLine(args, ::isatty(STDIN_FILENO) != 0 ? &std::cin : nullptr, std::cout, std::cerr);
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunCommandLine(args, nullptr, out, err);
}

int RunCommandLine(const std::vector<std::string>& args, std::istream* terminal, std::ostream& out, std::ostream& err) {
    CLI::App cli{"herofield: an online hero-collecting role-playing game client"};
    cli.name("herofield");
    cli.set_version_flag("--version", std::string("herofield ") + HEROFIELD_VERSION);
    cli.require_subcommand(0, 1);
    // The global options may also follow the command: `herofield run --account A --data-dir D`.
    cli.fallthrough();
    std::string dataDirectory;
    cli.add_option("--data-dir", dataDirectory,
                   "Where the database, preferences, accounts and device id are kept "
                   "(default: $XDG_DATA_HOME/herofield)");

    int exitCode = 0;
    auto chosenDataDirectory = [&dataDirectory] {
        return dataDirectory.empty() ? DefaultDataDirectory() : std::filesystem::path(dataDirectory);
    };
    AddRunCommand(cli, chosenDataDirectory, terminal, out, err, exitCode);
    AddDbCommand(cli, chosenDataDirectory, out, err, exitCode);

    // CLI11 parses a vector back to front.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e, out, err);
    }
    if (cli.get_subcommands().empty()) out << cli.help();
    return exitCode;
}

}  // namespace app
