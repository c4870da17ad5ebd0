// The `db` command.
#include "app/db_command.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string_view>

#include "engine/clock.h"
#include "engine/files.h"
#include "platform/database/database_server.h"

namespace app {

namespace {

namespace db = platform::database;

// 1: the database could not be opened or written; 2: a bad path or value.
constexpr int kFailed = 1;
// A path or value that the server itself refuses in Read or Set also ends with this code. Code 1
// is left for the data directory, the opening of the database and the commit.
constexpr int kBadInput = 2;

// The path of a `db` subcommand, or nothing after telling why it is refused.
std::optional<db::Path> ParsePath(std::string_view command, const std::string& text, std::ostream& err) {
    std::string error;
    auto parsed = db::Path::TryParse(text, &error);
    // Depth is checked only on a path that parsed, and its problem goes into the same string, so
    // one branch below reports both kinds of refusal.
    if (parsed) {
        if (auto problem = db::PathDepthProblem(*parsed)) error = *std::move(problem);
    }
    // The message decides, not `parsed`: a path that is well formed but too deep still holds a
    // value here and must be refused.
    if (!error.empty()) {
        err << fmt::format("herofield db {}: {}\n", command, error);
        return std::nullopt;
    }
    return parsed;
}

// A JSON reader's message without its "[json.exception.parse_error.101] " tag.
std::string Reason(const nlohmann::json::exception& e) {
    // The view points into the exception's own text, so the result is copied into a string before
    // `e` goes away.
    const std::string_view what = e.what();
    // Only the first "] " ends the tag, so brackets later in the message stay. A message without a
    // tag is returned whole.
    const std::size_t tag = what.find("] ");
    return std::string(tag == std::string_view::npos ? what : what.substr(tag + 2));
}

}  // namespace

int DbGet(const std::filesystem::path& dataDirectory, const std::string& path, std::ostream& out, std::ostream& err) {
    const auto parsed = ParsePath("get", path, err);
    if (!parsed) return kBadInput;
    // Nothing stored yet reads as null; nothing is created just to read it. A data directory
    // that is something else than a folder is an error, not an empty database.
    namespace fs = std::filesystem;
    // With an error_code the status calls report trouble instead of throwing. A missing folder may
    // set `ec` as well, so the not_found test has to come before the test of `ec`.
    std::error_code ec;
    const fs::file_status folder = fs::status(dataDirectory, ec);
    if (folder.type() == fs::file_type::not_found) {
        out << "null\n";
        return 0;
    }
    if (ec || !fs::is_directory(folder)) {
        err << fmt::format("herofield db get: the data directory {} cannot be read: {}\n", dataDirectory.string(),
                           ec ? ec.message() : std::string("it is not a folder"));
        return kFailed;
    }
    const auto file = db::DatabaseServer::FileIn(dataDirectory);
    // symlink_status does not follow links: a link whose target is missing still counts as present
    // and goes on to Open, rather than being printed as null.
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) {
        out << "null\n";
        return 0;
    }
    try {
        engine::SystemUtcClock clock;
        // Read-only: a running game's lock is respected, and a write-ahead log left by an
        // interrupted run is read as it is, never checkpointed or discarded.
        auto server = db::DatabaseServer::Open(clock, file, db::StoreAccess::ReadOnly);
        auto read = server->Read(db::Identity::Operator(), *parsed);
        if (!read) {
            err << "herofield db get: " << read.error().message << "\n";
            return kBadInput;
        }
        out << db::NodeToJsonText(read.value().node(), 2) << "\n";
        return 0;
    } catch (const db::DatabaseOpenError& e) {
        err << "herofield db get: " << e.what() << "\n";
        return kFailed;
    }
}

// Path and JSON are both checked before the disk is touched, so a mistyped command creates no
// directory and no database.
int DbSet(const std::filesystem::path& dataDirectory, const std::string& path, const std::string& jsonText,
          std::ostream& err) {
    const auto parsed = ParsePath("set", path, err);
    if (!parsed) return kBadInput;
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::out_of_range& e) {
        err << fmt::format("herofield db set: the value holds a number the database cannot hold: {}\n", Reason(e));
        return kBadInput;
    } catch (const nlohmann::json::exception& e) {
        err << fmt::format("herofield db set: the value is not JSON: {}\n", Reason(e));
        return kBadInput;
    }
    std::string error;
    if (!engine::EnsurePrivateDirectory(dataDirectory, &error)) {
        err << "herofield db set: " << error << "\n";
        return kFailed;
    }
    try {
        engine::SystemUtcClock clock;
        auto server = db::DatabaseServer::Open(clock, db::DatabaseServer::FileIn(dataDirectory));
        auto written = server->Set(db::Identity::Operator(), *parsed, std::move(value));
        if (!written) {
            err << "herofield db set: " << written.error().message << "\n";
            return kBadInput;
        }
        // Success is reported only after Commit. A refused Set has already returned 2 by then, so
        // nothing is committed for it.
        if (db::Status saved = server->Commit(); !saved) {
            err << "herofield db set: " << saved.error().message << "\n";
            return kFailed;
        }
        return 0;
    } catch (const db::DatabaseOpenError& e) {
        err << "herofield db set: " << e.what() << "\n";
        return kFailed;
    }
}

void AddDbCommand(CLI::App& cli, std::function<std::filesystem::path()> dataDirectory, std::ostream& out,
                  std::ostream& err, int& exitCode) {
    auto* command = cli.add_subcommand("db", "Read or write the database of the data directory (as the operator)");
    // Exactly one subcommand is needed: `db` alone is a parse error.
    command->require_subcommand(1);
    // The options write into these strings during the parse, after this function has returned. The
    // callbacks hold copies of the shared pointers and so keep the strings alive.
    auto path = std::make_shared<std::string>();
    auto value = std::make_shared<std::string>();

    auto* get = command->add_subcommand("get", "Print the value at PATH as JSON");
    get->add_option("PATH", *path, "Database path, such as requiredVersion or users/<user id>")->required();
    get->callback([=, &out, &err, &exitCode] { exitCode = DbGet(dataDirectory(), *path, out, err); });

    auto* set = command->add_subcommand("set", "Write JSON at PATH");
    set->add_option("PATH", *path, "Database path")->required();
    set->add_option("JSON", *value, "The value, as JSON (null removes)")->required();
    set->callback([=, &err, &exitCode] { exitCode = DbSet(dataDirectory(), *path, *value, err); });
}

}  // namespace app
