// `herofield db get PATH` and `herofield db set PATH JSON`: the operator side of the database,
// on the data directory's file, for players running their own world.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace app {

// Prints the value at `path` as JSON (children in database order, "null" when absent). A data
// directory without a database reads as empty and is left as it is; the database is opened
// read-only. Returns the exit code: 1 when the data directory or its database cannot be read
// (a data directory that is not a folder among them), 2 for a bad path.
int DbGet(const std::filesystem::path& dataDirectory, const std::string& path, std::ostream& out, std::ostream& err);

// Writes `jsonText` at `path` as the operator and saves it. Returns the exit code: 1 when the
// database cannot be opened or saved, 2 for a bad path or value (text that is not JSON, a number
// out of range, a key, depth or size the database refuses).
int DbSet(const std::filesystem::path& dataDirectory, const std::string& path, const std::string& jsonText,
          std::ostream& err);

// Adds the `db` command with its `get` and `set` subcommands to `cli`. `dataDirectory` is asked
// when the command runs (after the options are parsed); `exitCode` receives the result. The
// streams must outlive the parse.
void AddDbCommand(CLI::App& cli, std::function<std::filesystem::path()> dataDirectory, std::ostream& out,
                  std::ostream& err, int& exitCode);

}  // namespace app
