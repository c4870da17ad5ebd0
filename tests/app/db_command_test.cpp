#include "app/db_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
        char pattern[] = "/tmp/herofield-dbcmd-XXXXXX";
        dir = ::mkdtemp(pattern);
        dir /= "data";  // not created yet
    }
    void TearDown() override { fs::remove_all(dir.parent_path()); }

    std::string Get(const std::string& path, int expectedCode = 0) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(DbGet(dir, path, out, err), expectedCode) << err.str();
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
    EXPECT_EQ(Get("requiredVersion"), "null\n");
    EXPECT_FALSE(fs::exists(dir)) << "reading creates nothing";
    Set("requiredVersion", "3");
    Set("deviceBans/dev1", R"({"description": "cheating", "since": 1767225600000.0})");
    EXPECT_EQ(Get("requiredVersion"), "3\n");
    EXPECT_EQ(Get("/deviceBans/"), "{\n  \"dev1\": {\n    \"description\": \"cheating\",\n    \"since\": 1767225600000\n  }\n}\n");
    Set("deviceBans/dev1", "null");
    EXPECT_EQ(Get("deviceBans"), "null\n");
}

TEST_F(DbCommandTest, BadInputAndALockedDirectoryAreClearErrors) {
    EXPECT_NE(Set("users/a.b", "1", 2).find("\"a.b\""), std::string::npos);
    EXPECT_NE(Set("x", "{not json", 2).find("not JSON"), std::string::npos);
    EXPECT_NE(Set("x", R"({"bad#key": 1})", 2).find("\"bad#key\""), std::string::npos);
    EXPECT_NE(Get("a[0]", 2).find("\"a[0]\""), std::string::npos);

    Set("x", "1");
    engine::SystemUtcClock clock;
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
    EXPECT_EQ(out.str(), "5\n");
    EXPECT_EQ(RunCommandLine({"--data-dir", dataDir, "db", "set", "bad.path", "1"}, out, err), 2);
    EXPECT_NE(err.str().find("\"bad.path\""), std::string::npos) << err.str();
}

}  // namespace
}  // namespace app
