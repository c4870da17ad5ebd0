// The `db` command.
#include "app/db_command.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <ostream>
#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/files.h"
#include "platform/database/database_server.h"

namespace app {

namespace {

namespace db = platform::database;

// 1: the database could not be opened or written; 2: a bad path or value.
constexpr int kFailed = 1;
constexpr int kBadInput = 2;

}  // namespace

int DbGet(const std::filesystem::path& dataDirectory, const std::string& path, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto parsed = db::Path::TryParse(path, &error);
    if (!parsed) {
        err << "herofield db get: " << error << "\n";
        return kBadInput;
    }
    const auto file = db::DatabaseServer::FileIn(dataDirectory);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        out << "null\n";  // nothing stored yet; do not create a database just to read it
        return 0;
    }
    try {
        engine::SystemUtcClock clock;
        auto server = db::DatabaseServer::Open(clock, file);
        auto read = server->Read(db::Identity::Operator(), *parsed);
        out << db::NodeToJsonText(read.value().node(), 2) << "\n";
        return 0;
    } catch (const db::DatabaseOpenError& e) {
        err << "herofield db get: " << e.what() << "\n";
        return kFailed;
    }
}

int DbSet(const std::filesystem::path& dataDirectory, const std::string& path, const std::string& jsonText,
          std::ostream& err) {
    std::string error;
    const auto parsed = db::Path::TryParse(path, &error);
    if (!parsed) {
        err << "herofield db set: " << error << "\n";
        return kBadInput;
    }
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::parse_error& e) {
        err << fmt::format("herofield db set: the value is not JSON: {}\n", e.what());
        return kBadInput;
    }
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
    command->require_subcommand(1);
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
