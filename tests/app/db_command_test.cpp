/*
 * Checks reading and writing the database from the command line, mostly by calling DbGet and DbSet
 * through the fixture's helpers and once through RunCommandLine. Each test works in a fresh
 * temporary folder whose data directory does not exist at first. The expected exit codes are 0 for
 * success, 2 for a bad path or bad JSON, and 1 for a directory that is in use or unusable. Two
 * tests open a DatabaseServer themselves, one to hold the directory and one to produce files that
 * look like those of an interrupted run.
 */
#include "app/db_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/cli.h"
#include "engine/clock.h"
#include "platform/database/database_server.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class DbCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/herofield-dbcmd-XXXXXX";
        dir = ::mkdtemp(pattern);
        dir /= "data";  // not created yet
    }
    // Removing the parent also clears whatever a test put beside the data directory, such as
    // `stash`.
    void TearDown() override { fs::remove_all(dir.parent_path()); }

    std::string Get(const std::string& path, int expectedCode = 0) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(DbGet(dir, path, out, err), expectedCode) << err.str();
        // Hands back the output of a read expected to succeed and the error text of one expected
        // to fail, so callers can check either directly.
        return expectedCode == 0 ? out.str() : err.str();
    }
    std::string Set(const std::string& path, const std::string& json, int expectedCode = 0) {
        std::ostringstream err;
        EXPECT_EQ(DbSet(dir, path, json, err), expectedCode) << err.str();
        return err.str();
    }

    fs::path dir;
};

TEST_F(DbCommandTest, SetThenGetThroughTheFile) {
    // A path with no value reads as null with exit code 0, even before there is a database.
    EXPECT_EQ(Get("requiredVersion"), "null\n");
    EXPECT_FALSE(fs::exists(dir)) << "reading creates nothing";
    Set("requiredVersion", "3");
    Set("deviceBans/dev1", R"({"description": "cheating", "since": 1767225600000.0})");
    EXPECT_EQ(Get("requiredVersion"), "3\n");
    // Slashes at the ends of the path are ignored, and the whole number written as 1767225600000.0
    // comes back without its fraction.
    EXPECT_EQ(Get("/deviceBans/"), "{\n  \"dev1\": {\n    \"description\": \"cheating\",\n    \"since\": 1767225600000\n  }\n}\n");
    // Writing null removes the entry. It was the only one, so its parent reads as null too.
    Set("deviceBans/dev1", "null");
    EXPECT_EQ(Get("deviceBans"), "null\n");
}

TEST_F(DbCommandTest, BadInputAndALockedDirectoryAreClearErrors) {
    // The message quotes the offending segment, not the whole path.
    EXPECT_NE(Set("users/a.b", "1", 2).find("\"a.b\""), std::string::npos);
    EXPECT_NE(Set("x", "{not json", 2).find("not JSON"), std::string::npos);
    EXPECT_NE(Set("x", R"({"bad#key": 1})", 2).find("\"bad#key\""), std::string::npos);
    EXPECT_NE(Get("a[0]", 2).find("\"a[0]\""), std::string::npos);

    Set("x", "1");
    engine::SystemUtcClock clock;
    // `running` has to live to the end of the test: while it holds the directory, both commands
    // must fail with 1.
    auto running = platform::database::DatabaseServer::Open(clock, platform::database::DatabaseServer::FileIn(dir));
    EXPECT_NE(Get("x", 1).find(dir.string()), std::string::npos);
    EXPECT_NE(Set("x", "2", 1).find("in use"), std::string::npos);
}

TEST_F(DbCommandTest, CommandLineRunsTheSubcommands) {
    std::ostringstream out;
    std::ostringstream err;
    const std::string dataDir = dir.string();
    EXPECT_EQ(RunCommandLine({"--data-dir", dataDir, "db", "set", "requiredVersion", "5"}, out, err), 0) << err.str();
    EXPECT_EQ(RunCommandLine({"--data-dir", dataDir, "db", "get", "requiredVersion"}, out, err), 0) << err.str();
    // Both calls share `out`, so this also shows that the set printed nothing there.
    EXPECT_EQ(out.str(), "5\n");
    EXPECT_EQ(RunCommandLine({"--data-dir", dataDir, "db", "set", "bad.path", "1"}, out, err), 2);
    EXPECT_NE(err.str().find("\"bad.path\""), std::string::npos) << err.str();
}

// Every JSON error is a message and exit code 2, never an exception out of the command.
TEST_F(DbCommandTest, EveryJsonErrorIsAMessageAndExitCode2) {
    // Balanced brackets make this well-formed JSON, so it must be refused for its depth and not
    // for its syntax.
    std::string deep(100'000, '[');
    deep += std::string(100'000, ']');
    struct Case {
        std::string json;
        const char* mentions;
    };
    const Case cases[] = {
        {"1e400", "number the database cannot hold"},
        {"-1e400", "number the database cannot hold"},
        {R"({"gold": 1e999})", "number the database cannot hold"},
        {"[1, 2", "not JSON"},
        {"\"\xff\"", "not JSON"},
        {"", "not JSON"},
        {deep, "at most 32 levels"},
    };
    for (const Case& c : cases) {
        // The first 20 characters are enough to tell the cases apart and keep the
        // 200,000-character one out of the log.
        SCOPED_TRACE(c.json.substr(0, 20));
        const std::string error = Set("x", c.json, 2);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The JSON library's own exception text must not leak into the message.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
    std::string deepPath = "k";
    // One "k" and 32 more make 33 segments, one past the limit.
    for (int i = 0; i < 32; ++i) deepPath += "/k";
    EXPECT_NE(Set(deepPath, "1", 2).find("33 levels deep"), std::string::npos);
    EXPECT_NE(Get(deepPath, 2).find("33 levels deep"), std::string::npos);
    // None of the refused writes left a value behind.
    EXPECT_EQ(Get("x"), "null\n");
}

TEST_F(DbCommandTest, ADataDirectoryThatIsAFileIsAnError) {
    // Puts a plain file where the directory should be. The temporary stream closes at the end of
    // the statement, so the text is on disk before the first read.
    std::ofstream(dir) << "not a folder";
    const std::string got = Get("x", 1);
    EXPECT_NE(got.find(dir.string()), std::string::npos) << got;
    EXPECT_NE(got.find("not a folder"), std::string::npos) << got;
    EXPECT_NE(Set("x", "1", 1).find("not a folder"), std::string::npos);
    std::ifstream in(dir);
    // Neither failed command may have replaced or changed the file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a folder");
}

// Reading does not take the database over: a write-ahead log that an interrupted run left is
// read as it is and stays, and no lock file is made.
TEST_F(DbCommandTest, GetReadsTheWriteAheadLogOfAnInterruptedRunAndKeepsIt) {
    const fs::path stash = dir.parent_path() / "stash";
    fs::create_directories(dir);
    fs::create_directories(stash);
    {
        engine::SystemUtcClock clock;
        auto running = platform::database::DatabaseServer::Open(clock, platform::database::DatabaseServer::FileIn(stash));
        ASSERT_TRUE(running->Set(platform::database::Identity::Operator(), platform::database::Path::Parse("gold"), 150).ok());
        ASSERT_TRUE(running->Commit().ok());
        // Copied while the server is still open, because SQLite normally folds the log into the
        // main file and deletes it when the last connection closes. The copies therefore keep the
        // committed 150 in the log, as after an interrupted run.
        for (const char* name : {"database.sqlite", "database.sqlite-wal"}) fs::copy_file(stash / name, dir / name);
    }
    const auto log = fs::file_size(dir / "database.sqlite-wal");
    EXPECT_EQ(Get("gold"), "150\n");
    // An unchanged size shows that the read did not fold the log into the main file.
    EXPECT_EQ(fs::file_size(dir / "database.sqlite-wal"), log);
    EXPECT_FALSE(fs::exists(dir / "database.sqlite.lock"));
}

}  // namespace
}  // namespace app
