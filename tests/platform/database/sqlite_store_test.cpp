#include "platform/database/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/database/database_server.h"

namespace platform::database {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/herofield-db-XXXXXX";
        dir = ::mkdtemp(pattern);
        file = DatabaseServer::FileIn(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<DatabaseServer> Open() { return DatabaseServer::Open(clock, file); }

    // The message of the error that opening the file gives.
    std::string OpenError() {
        try {
            (void)Open();
        } catch (const DatabaseOpenError& e) {
            return e.what();
        }
        return "<opened>";
    }

    void RawSql(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    engine::ManualUtcClock clock;
    fs::path dir;
    fs::path file;
    const Identity op = Identity::Operator();
};

TEST_F(SqliteStoreTest, CommittedWritesSurviveAReopen) {
    const json finalTree = {
        {"users", {{"u1", {{"profile", {{"level", 2}, {"nickname", "Ann"}}}, {"gold", 1767225600000}, {"hp", 0.25},
                           {"flag", false}}}}},
        {"x", {{"was", {{"a", {{"leaf", 1}}}}}}},
    };
    {
        auto server = Open();
        ASSERT_TRUE(server->IsDurable());
        ASSERT_TRUE(server->Set(op, Path::Parse("users/u1"), {{"profile", {{"level", 1}}}, {"gold", 5}}).ok());
        ASSERT_TRUE(server->Set(op, Path::Parse("x/was"), 1).ok());
        ASSERT_TRUE(server->Commit().ok());
        // A second batch: replace a leaf by a map, remove a subtree, update several paths.
        ASSERT_TRUE(server->Set(op, Path::Parse("x/was/a/leaf"), 1).ok());
        ASSERT_TRUE(server->Set(op, Path::Parse("gone"), {{"deep", {{"er", 1}}}}).ok());
        ASSERT_TRUE(server->Remove(op, Path::Parse("gone")).ok());
        ASSERT_TRUE(server->Update(op, Path::Parse("users/u1"),
                                   {{"profile/level", 2}, {"profile/nickname", "Ann"}, {"gold", 1767225600000.0},
                                    {"hp", 0.25}, {"flag", false}})
                        .ok());
        ASSERT_TRUE(server->Commit().ok());
        ASSERT_TRUE(server->Set(op, Path::Parse("uncommitted"), 1).ok());  // never committed: not kept
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->Dump(Path()), finalTree);
    EXPECT_TRUE(reopened->Dump(Path::Parse("users/u1/gold")).is_number_integer());
    // Replacing the whole tree works too.
    ASSERT_TRUE(reopened->Set(op, Path(), {{"only", 1}}).ok());
    ASSERT_TRUE(reopened->Commit().ok());
    reopened.reset();
    EXPECT_EQ(Open()->Dump(Path()), (json{{"only", 1}}));
}

TEST_F(SqliteStoreTest, RemovingBelowALeafKeepsTheLeafOnDisk) {
    // Removing a path below a leaf changes nothing; the leaf stays, in memory and on disk, also
    // when the same commit holds a write that turned a leaf into a map and back.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, json>> writes;  // path, value (null removes)
        json tree;
    };
    const Case cases[] = {
        {"remove below a leaf", {{"a/b", nullptr}}, {{"a", 1}, {"k", 1}}},
        {"remove deeper below a leaf", {{"a/b/c", nullptr}}, {{"a", 1}, {"k", 1}}},
        {"leaf to map, then removed", {{"a/b", 2}, {"a/b", nullptr}}, {{"k", 1}}},
        {"map back to a leaf, then a removal below it", {{"a/b", 2}, {"a", 3}, {"a/b", nullptr}}, {{"a", 3}, {"k", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto server = Open();
            ASSERT_TRUE(server->Set(op, Path(), {{"a", 1}, {"k", 1}}).ok());
            ASSERT_TRUE(server->Commit().ok());
            for (const auto& [path, value] : c.writes) ASSERT_TRUE(server->Set(op, Path::Parse(path), value).ok());
            ASSERT_TRUE(server->Commit().ok());
            EXPECT_EQ(server->Dump(Path()), c.tree);
        }
        EXPECT_EQ(Open()->Dump(Path()), c.tree);
    }
}

TEST_F(SqliteStoreTest, NewFileIsOwnerOnly) {
    { auto server = Open(); }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(SqliteStoreTest, ASecondOpenOfTheDirectoryFailsNamingIt) {
    auto first = Open();
    const std::string error = OpenError();
    EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    first.reset();
    EXPECT_EQ(OpenError(), "<opened>");
}

TEST_F(SqliteStoreTest, DamagedOrForeignFilesAreRefusedAndKept) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* mentions;
    };
    const Case cases[] = {
        {"garbage bytes",
         [&] { std::ofstream(file, std::ios::binary) << std::string(8192, '\x5a'); },
         "damaged"},
        {"another program's database", [&] { RawSql("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1);"); },
         "not a herofield database"},
        {"a newer format",
         [&] {
             { auto s = Open(); }
             RawSql("UPDATE meta SET value = '99' WHERE key = 'format'");
         },
         "format 99"},
        {"a row with a bad path",
         [&] {
             { auto s = Open(); }
             RawSql("INSERT INTO nodes VALUES ('users/a.b', '1')");
         },
         "bad path"},
        {"a row with a bad value",
         [&] {
             { auto s = Open(); }
             RawSql("INSERT INTO nodes VALUES ('users/a', '{oops')");
         },
         "not a plain value"},
        {"overlapping rows",
         [&] {
             { auto s = Open(); }
             RawSql("INSERT INTO nodes VALUES ('a', '1'); INSERT INTO nodes VALUES ('a/b', '2');");
         },
         "overlap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.damage();
        const auto sizeBefore = fs::file_size(file);
        const std::string error = OpenError();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(fs::file_size(file), sizeBefore) << "the refused file was changed";
    }
}

TEST_F(SqliteStoreTest, UnreadableFileIsAnError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    { auto s = Open(); }
    fs::permissions(file, fs::perms::none);
    const std::string error = OpenError();
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace platform::database
