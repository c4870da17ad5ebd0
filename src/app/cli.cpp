// Command-line parsing and dispatch.
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace app {

int RunCommandLine(int argc, char** argv) {
    CLI::App cli{"herofield: an online hero-collecting role-playing game client"};
    cli.set_version_flag("--version", std::string("herofield ") + HEROFIELD_VERSION);
    cli.require_subcommand(0, 1);
    auto* demo = cli.add_subcommand("demo", "Run a short headless demo and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (demo->parsed()) {
        fmt::print("herofield {}: demo finished\n", HEROFIELD_VERSION);
        return 0;
    }
    fmt::print("{}", cli.help());
    return 0;
}

}  // namespace app
