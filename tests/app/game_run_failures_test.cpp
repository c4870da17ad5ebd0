// `herofield run` and `herofield db` when the data directory cannot be used, when saves fail and
// when a signal ends the run: each says what is wrong, exits with its code, and leaves the
// player's data as it was or saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/game_run.h"
#include "engine/clock.h"
#include "engine/service.h"
#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/resource_manager.h"
#include "platform/database/database_client.h"
#include "platform/database/database_server.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace db = platform::database;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameRunFailuresTest : public ::testing::Test {
protected:
    Outcome Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", data.string()});
        std::ostringstream out;
        std::ostringstream err;
        const int code = app::RunCommandLine(args, nullptr, out, err);
        return {code, out.str(), err.str()};
    }
    Outcome Play(const std::string& account, const std::string& nickname, double seconds = 0.2) {
        return Cli({"run", "--account", account, "--nickname", nickname, "--seconds", std::to_string(seconds)});
    }
    Outcome Run(app::GameRunOptions options) {
        options.dataDirectory = data;
        std::ostringstream out;
        std::ostringstream err;
        const int code = app::RunGame(options, nullptr, out, err);
        return {code, out.str(), err.str()};
    }
    // The stored record of the one user of the data directory.
    nlohmann::json OnlyUser() {
        engine::SystemUtcClock clock;
        const nlohmann::json users = db::DatabaseServer::Open(clock, db::DatabaseServer::FileIn(data))->Dump(db::Path::Parse("users"));
        EXPECT_EQ(users.size(), 1u) << users.dump();
        return users.empty() ? nlohmann::json() : users.begin().value();
    }

    testing_support::TempDir temp;
    fs::path data = temp.path() / "data";
    fs::path file = db::DatabaseServer::FileIn(data);
};

// Each case: how the data directory is spoiled after a first save, and what `run`, `db set` and
// `db get` then say. The database file is never changed.
TEST_F(GameRunFailuresTest, ADataDirectoryThatCannotBeUsedIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::vector<std::string> mentions;  // in the refusals of run and db set
        std::optional<std::string> read;    // what db get prints; none: it is refused too
        bool ordinaryUser = false;
    };
    sqlite3* holder = nullptr;
    const Case cases[] = {
        {"a read-only database file", [&] { fs::permissions(file, fs::perms::owner_read); },
         {file.string(), "is read-only, so nothing could be saved"}, "1\n", true},
        {"a database file another program holds",
         [&] {
             ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(holder, "BEGIN; SELECT count(*) FROM nodes;", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         {file.string(), "is locked by another program"}, "1\n"},
        {"an empty database file", [&] { std::ofstream(file, std::ios::trunc).flush(); },
         {file.string(), "is not a herofield database (it is empty, 0 bytes)"}, std::nullopt},
        {"a database file holding only a view",
         [&] {
             fs::remove(file);
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "CREATE VIEW v AS SELECT 1", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(other);
         },
         {file.string(), "is not a herofield database"}, std::nullopt},
        {"a read-only data directory", [&] { fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec); },
         {file.string(), data.string() + " cannot be written"}, "1\n", true},
        {"a data directory that is a file",
         [&] {
             fs::remove_all(data);
             std::ofstream(data) << "not a folder";
         },
         {data.string(), "not a folder"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        ASSERT_EQ(Cli({"db", "set", "x", "1"}).code, 0);
        c.spoil();
        const fs::path kept = fs::is_regular_file(file) ? file : data;
        const std::string before = Bytes(kept);
        std::vector<Outcome> refused;
        Outcome read;
        {
            std::optional<testing_support::AsOrdinaryUser> ordinary;
            if (c.ordinaryUser) ordinary.emplace(temp.path());
            refused.push_back(Play("alice", "Alice1"));
            refused.push_back(Cli({"db", "set", "x", "2"}));
            read = Cli({"db", "get", "x"});
        }
        if (c.read) {
            refused.push_back(read);  // only its messages: it read the value
            EXPECT_EQ(read.code, 0) << read.err;
            EXPECT_EQ(read.out, *c.read);
        } else {
            EXPECT_EQ(read.code, 1) << read.out << read.err;
            EXPECT_TRUE(Has(read.err, c.mentions.front())) << read.err;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(refused[i].code, 1) << refused[i].out << refused[i].err;
            for (const std::string& part : c.mentions) EXPECT_TRUE(Has(refused[i].err, part)) << refused[i].err;
        }
        for (const Outcome& o : refused) {
            EXPECT_FALSE(Has(o.err, "damaged")) << o.err;
            EXPECT_FALSE(Has(o.err, "Move it away")) << o.err;
        }
        EXPECT_EQ(Bytes(kept), before) << "the refused file was changed";
        if (holder != nullptr) {
            sqlite3_close(holder);
            holder = nullptr;
        }
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, ec);
    }
}

// A run whose writes could not be saved says so and fails, with the storage's own message.
TEST_F(GameRunFailuresTest, ARunWhoseSavesFailedExitsWithTheReason) {
    ASSERT_EQ(Play("alice", "Alice1").code, 0);
    app::GameRunOptions options;
    options.account = "alice";
    options.seconds = 0.2;
    bool failed = false;
    options.afterFieldFrame = [&](engine::World& world) {
        if (failed) return;
        failed = true;
        engine::Service<db::DatabaseClient>::Find(world)->server().FailNextCommit("the disk is full");
    };
    const Outcome outcome = Run(options);
    EXPECT_EQ(outcome.code, 1) << outcome.out << outcome.err;
    EXPECT_TRUE(Has(outcome.err, "of the game's writes could not be saved: the disk is full")) << outcome.err;
    EXPECT_TRUE(Has(outcome.out, "played")) << outcome.out;
}

// SIGTERM (or Ctrl-C) on the field ends the run as a quit does: the writes still queued land.
TEST_F(GameRunFailuresTest, ASignalEndsTheRunAsAQuitDoesAndTheQueuedGoldIsWritten) {
    ASSERT_EQ(Play("alice", "Alice1").code, 0);
    const std::int64_t goldBefore = OnlyUser()["resources"]["gold"].get<std::int64_t>();
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        app::GameRunOptions options;
        options.account = "alice";
        options.seconds = 100'000;
        int frames = 0;
        options.afterFieldFrame = [&](engine::World& world) {
            if (++frames != 2) return;
            engine::WorldScope scope(world);
            ASSERT_TRUE(game::DataManager::Instance()->ResourceManager()->AddGold(1234));  // queued
            std::raise(signal);
        };
        const Outcome outcome = Run(options);
        EXPECT_EQ(outcome.code, 128 + signal) << outcome.out << outcome.err;
        EXPECT_TRUE(Has(outcome.out, "received: saving and quitting")) << outcome.out;
        EXPECT_EQ(frames, 2) << "the run went on after the signal";
    }
    EXPECT_EQ(OnlyUser()["resources"]["gold"], goldBefore + 2 * 1234);
}

// The kept sign-in names who to resume; the server says who that is. An edited e-mail in the
// file does not let --account bob play alice's record.
TEST_F(GameRunFailuresTest, AnEditedKeptSignInDoesNotPlayAnotherAccount) {
    ASSERT_EQ(Play("alice", "Alice1").code, 0);
    const fs::path kept = data / "sign-in.json";
    nlohmann::json signIn = nlohmann::json::parse(Bytes(kept));
    signIn["email"] = "bob@local";
    std::ofstream(kept, std::ios::trunc) << signIn.dump();
    const Outcome bob = Play("bob", "Bob11");
    ASSERT_EQ(bob.code, 0) << bob.out << bob.err;
    EXPECT_TRUE(Has(bob.out, "signing out alice@local (kept from the last run) to play as bob@local")) << bob.out;
    EXPECT_TRUE(Has(bob.out, "new account: record created")) << bob.out;
    EXPECT_TRUE(Has(bob.out, "nickname Bob11 registered")) << bob.out;
}

}  // namespace
