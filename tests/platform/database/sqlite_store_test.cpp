/*
 * Runs a DatabaseServer on a real file in a temporary directory and checks that a later open reads
 * back exactly what was committed. The usual path is to open, write, commit, destroy the server,
 * then reopen the file or read its rows with plain SQLite calls. An open server keeps its
 * directory in use, so it has to be destroyed before the next open for writing. Other tests spoil
 * the file, its folder or its write-ahead log first, and expect an open that fails with the reason
 * and leaves the data as it was.
 */
#include "platform/database/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "platform/database/database_server.h"
#include "support/ordinary_user.h"

namespace platform::database {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Gives each test a directory of its own, removed again afterwards. Open may be called repeatedly
// in one test to play successive runs of the program on the same file, as long as the previous
// server is gone.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/herofield-db-XXXXXX";
        dir = ::mkdtemp(pattern);
        file = DatabaseServer::FileIn(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<DatabaseServer> Open() { return DatabaseServer::Open(clock, file); }

    // The message of the error that opening the file gives.
    std::string OpenError() {
        // The server returned here is a discarded temporary, destroyed at the end of the
        // statement, so a successful open does not keep the directory in use for the caller's next
        // one. Only DatabaseOpenError is caught; an exception of another type escapes and fails
        // the test.
        try {
            (void)Open();
        } catch (const DatabaseOpenError& e) {
            return e.what();
        }
        return "<opened>";
    }

    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Stream buffer iterators copy every byte, whitespace included, which a comparison of
        // whole files needs.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // sqlite3_open creates a missing file, and some cases below rely on that to make a database
    // that the server did not write. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void RawSql(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Every stored row, path to value text, read from the closed file.
    std::map<std::string, std::string> Rows() {
        // EXPECT is used here because ASSERT returns without a value and so cannot stand in a
        // function that returns a map.
        std::map<std::string, std::string> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT path, value FROM nodes", -1, &stmt, nullptr), SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite owns the column text and may free it at the next step, so both texts are
            // copied into the map at once.
            rows.emplace(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        }
        // The statement goes first: sqlite3_close refuses to close a connection that still has an
        // unfinalized statement.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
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
        // The block ends the server's life before the file is opened again below.
        auto server = Open();
        ASSERT_TRUE(server->IsDurable());
        ASSERT_TRUE(server->Set(op, Path::Parse("users/u1"), {{"profile", {{"level", 1}}}, {"gold", 5}}).ok());
        // This leaf is committed as a row of its own. The next batch writes x/was/a/leaf, which
        // turns x/was into a map, so the old row has to disappear or the reopened file would hold
        // a leaf and a path below it.
        ASSERT_TRUE(server->Set(op, Path::Parse("x/was"), 1).ok());
        ASSERT_TRUE(server->Commit().ok());
        // A second batch: replace a leaf by a map, remove a subtree, update several paths.
        ASSERT_TRUE(server->Set(op, Path::Parse("x/was/a/leaf"), 1).ok());
        ASSERT_TRUE(server->Set(op, Path::Parse("gone"), {{"deep", {{"er", 1}}}}).ok());
        // Written and removed within one batch, this subtree must leave no trace in the file,
        // although no earlier commit ever held it.
        ASSERT_TRUE(server->Remove(op, Path::Parse("gone")).ok());
        // The gold value is passed as a double with no fraction. After the reopen it has to come
        // back as an integer, while 0.25 stays a fraction.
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
    // The extra parentheses are for the preprocessor, which would otherwise split the braced list
    // at its comma into two macro arguments.
    EXPECT_EQ(Open()->Dump(Path()), (json{{"only", 1}}));
}

// A map written over a stored map, however much of it changes: the rows are the new map's,
// each value's text as the JSON library writes it.
TEST_F(SqliteStoreTest, AMapOverAStoredMapLeavesExactlyItsRows) {
    const json stored = {{"a", 1}, {"b", "text"}, {"c", true}, {"d", {{"e", 0.5}, {"f", 2}}}, {"g", -3}};
    struct Case {
        const char* name;
        json written;
    };
    // Several cases aim at shortcuts in comparing old and new values. The number 1 and the string
    // "1" look alike but are stored as the texts 1 and "1" with quotes, so the row must be
    // rewritten. 9007199254740993 is 2^53 + 1, which a double cannot hold; passing through one
    // would store a text ending in 992.
    const Case cases[] = {
        {"every leaf changed", {{"a", 2}, {"b", "other"}, {"c", false}, {"d", {{"e", 0.25}, {"f", 3}}}, {"g", -4}}},
        {"one leaf changed", {{"a", 1}, {"b", "text"}, {"c", true}, {"d", {{"e", 0.75}, {"f", 2}}}, {"g", -3}}},
        {"the same map", stored},
        {"equal-looking values of other kinds", {{"a", "1"}, {"b", "text"}, {"c", 1}, {"d", {{"e", "0.5"}, {"f", 2}}}, {"g", -3}}},
        {"leaves removed and added", {{"a", 1}, {"d", {{"f", 2}, {"h", {{"i", 1}}}}}, {"z", "new"}}},
        {"maps and leaves trading places", {{"a", {{"x", 1}}}, {"b", "text"}, {"c", true}, {"d", 9}, {"g", -3}}},
        {"numbers of every kind",
         {{"a", 0.1}, {"b", 1e-300}, {"c", 1.7976931348623157e308}, {"d", std::numeric_limits<std::int64_t>::min()},
          {"g", std::numeric_limits<std::uint64_t>::max()}, {"h", 9007199254740993}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto server = Open();
            // Writing the root resets what the previous case left in the same file. The sibling
            // "other" lies outside the map being replaced, so its row must come through each write
            // to "m" unchanged.
            ASSERT_TRUE(server->Set(op, Path(), {{"m", stored}, {"other", 1}}).ok());
            ASSERT_TRUE(server->Commit().ok());
            ASSERT_TRUE(server->Set(op, Path::Parse("m"), c.written).ok());
            ASSERT_TRUE(server->Commit().ok());
        }
        std::map<std::string, std::string> expected{{"other", "1"}};
        auto node = NodeFromJson(c.written, Path::Parse("m"), 0).value();
        // The expected rows come from the written value itself, one per leaf with its full path:
        // in "one leaf changed" the row m/d/e holds 0.75. Rows that the new map no longer has,
        // such as m/b in "leaves removed and added", must be gone.
        ForEachLeaf(node, Path::Parse("m"), [&](const Path& p, const json& v) { expected.emplace(p.ToString(), v.dump()); });
        EXPECT_EQ(Rows(), expected);
        EXPECT_EQ(Open()->Dump(Path::Parse("m")), NodeToJson(node));
    }
}

TEST_F(SqliteStoreTest, RemovingBelowALeafKeepsTheLeafOnDisk) {
    // Removing a path below a leaf changes nothing; the leaf stays, in memory and on disk, also
    // when the same commit holds a write that turned a leaf into a map and back.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, json>> writes;  // path, value (null removes)
        json tree;
    };
    // In the third case a/b = 2 turns the leaf a into a map. Removing a/b then empties that map,
    // which is pruned, so neither the old leaf 1 nor an empty a remains and only k is left. In the
    // fourth, a is a leaf again when the removal arrives, so it keeps its 3.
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
            // The writes of a case share one commit, so the store has to save their combined
            // effect and not the effect of each one alone.
            for (const auto& [path, value] : c.writes) ASSERT_TRUE(server->Set(op, Path::Parse(path), value).ok());
            ASSERT_TRUE(server->Commit().ok());
            EXPECT_EQ(server->Dump(Path()), c.tree);
        }
        // The same tree is expected twice: above from memory, here from the file, where a wrongly
        // deleted row would show.
        EXPECT_EQ(Open()->Dump(Path()), c.tree);
    }
}

// Random sets, updates and removals over a few short keys, so paths often share ancestors, turn
// leaves into maps and back and remove below leaves: after each batch the reopened file holds
// exactly the tree in memory.
TEST_F(SqliteStoreTest, RandomWritesReadBackAsTheTreeInMemory) {
    // The seed is fixed, so a failing batch fails again on the next run with the same standard
    // library.
    std::mt19937 random(7);
    const char* const keys[] = {"a", "b", "0", "1"};
    const auto randomPath = [&] {
        std::string path;
        // Depth 0 gives the root path, so now and then a set or removal hits the whole tree at
        // once.
        const int depth = std::uniform_int_distribution<int>(0, 4)(random);
        for (int i = 0; i < depth; ++i) path += std::string(i ? "/" : "") + keys[random() % 4];
        return path;
    };
    const auto randomValue = [&]() -> json {
        switch (random() % 4) {
            case 0: return nullptr;
            case 1: return static_cast<int>(random() % 100);
            case 2: return {{keys[random() % 4], 1}, {keys[random() % 4], {{keys[random() % 4], "x"}}}};
            default: return "text";
        }
    };
    // A default json is null, which is also what a newly created database dumps in the first
    // round.
    json expected;
    for (int batch = 0; batch < 40; ++batch) {
        SCOPED_TRACE(batch);
        // Opening inside the loop makes the check below read the previous batch from disk and not
        // from a server that still remembers it.
        auto server = Open();
        ASSERT_EQ(server->Dump(Path()), expected);
        for (int i = 0; i < 8; ++i) {
            const std::string path = randomPath();
            if (random() % 3 == 0) {
                json update = json::object();
                for (int e = 0; e < 3; ++e) {
                    const std::string child = randomPath();
                    // An empty entry would name the updated path itself, so it is left out and the
                    // update may hold fewer than three entries.
                    if (!child.empty()) update[child] = randomValue();
                }
                (void)server->Update(op, Path::Parse(path), update);  // may be refused: overlapping entries
            } else {
                ASSERT_TRUE(server->Set(op, Path::Parse(path), randomValue()).ok());
            }
        }
        ASSERT_TRUE(server->Commit().ok());
        // The tree in memory after the commit becomes the reference for the file opened in the
        // next round, or after the loop for the last batch.
        expected = server->Dump(Path());
    }
    EXPECT_EQ(Open()->Dump(Path()), expected);
}

// Writes change the tree in place, keeping only what they replaced since the last commit: a
// failed commit goes back to the saved tree, a snapshot taken in between keeps what it showed,
// and each commit stores exactly the tree (leaves over leaves, maps over leaves and back, removals
// that prune, several writes to one place, writes under users/ as the user herself).
TEST_F(SqliteStoreTest, RandomWritesWithFailedCommitsGoBackToWhatWasSaved) {
    std::mt19937 random(11);
    const char* const keys[] = {"a", "b", "0", "1", "10"};
    const auto key = [&] { return keys[random() % 5]; };
    const auto randomPath = [&](int minDepth) {
        std::string path = random() % 2 ? "users/u1" : "x";
        // Set and Read pass a minimum of 0 and can hit "users/u1" or "x" itself. The entries of an
        // update pass 1, so they lie below those two.
        const int depth = std::uniform_int_distribution<int>(minDepth, 3)(random);
        for (int i = 0; i < depth; ++i) path += std::string("/") + key();
        return path;
    };
    const auto randomValue = [&]() -> json {
        switch (random() % 5) {
            case 0: return nullptr;
            case 1: return static_cast<int>(random() % 100);
            case 2: return {{key(), 1}, {key(), {{key(), "x"}, {key(), 2.5}}}};
            case 3: return json::array({1, {{key(), true}}});
            default: return "text";
        }
    };
    const Identity user = Identity::User("u1");
    auto server = Open();
    json saved = server->Dump(Path());
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        // Pairs each snapshot with the value it showed when taken. The pairs live to the end of
        // the round, past the commit and past a possible replacement of the server, so releasing a
        // snapshot must not need the server it came from.
        std::vector<std::pair<Snapshot, json>> held;
        const int writes = std::uniform_int_distribution<int>(1, 6)(random);
        for (int i = 0; i < writes; ++i) {
            const std::string path = randomPath(0);
            // && binds tighter than ?:, so the user is chosen only for a path starting with
            // "users/u1", and then about half the time. Writes under "x" are left to the operator.
            const Identity& who = path.rfind("users/u1", 0) == 0 && random() % 2 ? user : op;
            if (random() % 3 == 0) {
                json update = json::object();
                for (int e = 0; e < 3; ++e) update[randomPath(1)] = randomValue();
                (void)server->Update(op, Path(), update);  // may be refused: overlapping entries
            } else {
                ASSERT_TRUE(server->Set(who, Path::Parse(path), randomValue()).ok());
            }
            if (random() % 3 == 0) {
                // Taken in the middle of a batch, the snapshot shows writes that are not committed
                // yet. Later writes change the tree in place, and a failed commit undoes it, but
                // neither may reach into the snapshot.
                const Snapshot snapshot = server->Read(op, Path::Parse(randomPath(0))).value();
                held.emplace_back(snapshot, snapshot.Value());
            }
        }
        // Has to be read before the commit, because a failed commit discards these writes from
        // memory.
        const json written = server->Dump(Path());
        const bool fail = random() % 3 == 0;
        if (fail) server->FailNextCommit("the disk is full");
        ASSERT_EQ(server->Commit().ok(), !fail);
        // After a success the tree is what was just written; after a failure it is the tree of the
        // last good commit, whatever the batch did in between.
        EXPECT_EQ(server->Dump(Path()), fail ? saved : written);
        saved = server->Dump(Path());
        for (const auto& [snapshot, value] : held) EXPECT_EQ(snapshot.Value(), value);
        // Reopens after rounds 19, 39 and so on up to 119. In between one server lives through
        // twenty rounds, so what it remembers for undoing a batch must be correct after failed and
        // successful commits alike. The reset comes first because the old server still holds the
        // directory.
        if (round % 20 == 19) {
            server.reset();
            server = Open();
            ASSERT_EQ(server->Dump(Path()), saved);
        }
    }
}

TEST_F(SqliteStoreTest, NewFileIsOwnerOnly) {
    { auto server = Open(); }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask 0077 keeps the permission bits of group and others. A mode of 0600 leaves 0, while
    // 0644 would leave 044 and fail.
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(SqliteStoreTest, ASecondOpenOfTheDirectoryFailsNamingIt) {
    auto first = Open();
    const std::string error = OpenError();
    EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    first.reset();
    // Once the first server is destroyed its hold on the directory ends, with no cleanup needed
    // before the next open.
    EXPECT_EQ(OpenError(), "<opened>");
}

TEST_F(SqliteStoreTest, DamagedOrForeignFilesAreRefusedAndKept) {
    // Each damage function starts from an empty directory. The cases that need a valid schema open
    // and close a server first and then alter the file with plain SQL, which goes round the checks
    // the server makes on writes.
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
        // Clearing the whole directory also removes side files, such as a lock file or log, that
        // the previous case may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.damage();
        // Measured after the damage, so that it is the refused open alone that must not change the
        // file.
        const auto sizeBefore = fs::file_size(file);
        const std::string error = OpenError();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(fs::file_size(file), sizeBefore) << "the refused file was changed";
    }
}

TEST_F(SqliteStoreTest, UnreadableFileIsAnError) {
    { auto s = Open(); }
    fs::permissions(file, fs::perms::none);
    std::string error;
    {
        // Permission bits do not stop root, so the open has to run as an ordinary user for the
        // missing read permission to take effect.
        testing_support::AsOrdinaryUser ordinary(dir);
        error = OpenError();
    }
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

// A good file the program cannot use right now is refused with the reason, and never called
// damaged: the advice to move a damaged file away would throw the player's data away.
TEST_F(SqliteStoreTest, AFileThatCannotBeUsedIsRefusedWithItsReasonAndKept) {
    struct Case {
        const char* name;
        std::function<void()> prepare;  // on a directory holding a saved database
        std::vector<std::string> mentions;
        bool ordinaryUser = false;  // permission bits must bind
    };
    // Set by the case that locks the file and kept open across the tested open. The loop closes it
    // before the next case deletes the directory.
    sqlite3* holder = nullptr;
    // The two read-only folder cases expect different messages. With the lock file still present
    // the refusal names the database file and its folder; once it is removed, the folder itself is
    // reported. The cases that need another kind of file delete the saved one first, so that
    // RawSql creates a new database instead of adding to the old.
    const Case cases[] = {
        {"a read-only file", [&] { fs::permissions(file, fs::perms::owner_read); }, {file.string(), "is read-only"}, true},
        {"a read-only folder",
         [&] { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
         {file.string(), dir.string() + " cannot be written"},
         true},
        {"a read-only folder without the lock file",
         [&] {
             fs::remove(file.string() + ".lock");
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
         },
         {dir.string(), "the folder cannot be written"},
         true},
        {"a file another program holds locked",
         [&] {
             ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
             // BEGIN alone takes no lock in SQLite. The SELECT starts the read transaction, which
             // stays open until the connection is closed.
             ASSERT_EQ(sqlite3_exec(holder, "BEGIN; SELECT count(*) FROM nodes;", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         {file.string(), "locked by another program"}},
        {"an empty file", [&] { std::ofstream(file, std::ios::trunc); }, {file.string(), "0 bytes", "not a herofield database"}},
        {"a file holding only a view",
         [&] {
             fs::remove(file);
             RawSql("CREATE VIEW v AS SELECT 1");
         },
         {file.string(), "not a herofield database"}},
        {"an SQLite file holding nothing",
         [&] {
             fs::remove(file);
             RawSql("PRAGMA user_version = 7");
         },
         {file.string(), "not a herofield database"}},
        {"a folder in place of the file",
         [&] {
             fs::remove(file);
             fs::create_directory(file);
         },
         {file.string(), "not a regular file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto server = Open();
            ASSERT_TRUE(server->Set(op, Path::Parse("a"), 1).ok());
            ASSERT_TRUE(server->Commit().ok());
        }
        c.prepare();
        // Read after prepare, which may itself have replaced the file. A folder in place of the
        // file has no bytes to compare, so that case skips the check here and below.
        const std::string before = fs::is_regular_file(file) ? Bytes(file) : "";
        std::string error;
        {
            std::optional<testing_support::AsOrdinaryUser> ordinary;
            // The optional limits the change of user to the cases that depend on permission bits,
            // and its block ends it before the files are examined.
            if (c.ordinaryUser) ordinary.emplace(dir);
            error = OpenError();
        }
        for (const std::string& part : c.mentions) EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(error.find("damaged"), std::string::npos) << error;
        EXPECT_EQ(error.find("Move it away"), std::string::npos) << error;
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(Bytes(file), before) << "the refused file was changed";
        }
        if (holder != nullptr) {
            sqlite3_close(holder);
            holder = nullptr;
        }
        // Gives the owner write permission on the folder again. Without it, the next case or
        // TearDown could not delete the entries of a read-only folder.
        fs::permissions(dir, fs::perms::owner_all);
    }
}

TEST_F(SqliteStoreTest, AMissingDataDirectoryIsNamedAsMissing) {
    const fs::path missing = dir / "not-there";
    try {
        (void)DatabaseServer::Open(clock, DatabaseServer::FileIn(missing));
        ADD_FAILURE() << "opened";
    } catch (const DatabaseOpenError& e) {
        const std::string error = e.what();
        EXPECT_NE(error.find(missing.string() + ": the folder does not exist"), std::string::npos) << error;
    }
    // A mistyped directory must not be created on the way to the error.
    EXPECT_FALSE(fs::exists(missing));
}

// A process killed after a commit leaves the commit in the write-ahead log beside the file.
// Reading opens the file read-only: it sees the commit and leaves file and log as they are.
TEST_F(SqliteStoreTest, ReadingOnlyKeepsTheWriteAheadLogOfAnInterruptedRun) {
    const fs::path crashed = dir / "crashed";
    fs::create_directories(crashed);
    const fs::path copy = DatabaseServer::FileIn(crashed);
    {
        auto server = Open();
        ASSERT_TRUE(server->Set(op, Path::Parse("gold"), 150).ok());
        ASSERT_TRUE(server->Commit().ok());
        ASSERT_TRUE(fs::exists(file.string() + "-wal"));
        // The copies are made while the server is still open. When the last connection to such a
        // database closes, SQLite normally moves the log into the main file and deletes it, and
        // the interrupted state would be lost.
        fs::copy_file(file, copy);
        fs::copy_file(file.string() + "-wal", copy.string() + "-wal");
    }
    const std::string base = Bytes(copy);
    const std::string log = Bytes(copy.string() + "-wal");
    {
        auto reader = DatabaseServer::Open(clock, copy, StoreAccess::ReadOnly);
        EXPECT_EQ(reader->Dump(Path::Parse("gold")), 150);
        // A reader accepts writes to its tree in memory; it is the commit that is refused.
        ASSERT_TRUE(reader->Set(op, Path::Parse("gold"), 1).ok());
        const Status saved = reader->Commit();
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.error().message.find("reading only"), std::string::npos) << saved.error().message;
    }
    EXPECT_EQ(Bytes(copy), base);
    EXPECT_EQ(Bytes(copy.string() + "-wal"), log);
    EXPECT_FALSE(fs::exists(copy.string() + ".lock")) << "a reader creates no lock file";
    // Opened for writing only after the comparisons above, since such an open may change both file
    // and log. It finds the committed 150 and not the reader's 1.
    EXPECT_EQ(DatabaseServer::Open(clock, copy)->Dump(Path::Parse("gold")), 150);

    // An empty file beside a log would make SQLite delete the log: it is refused first.
    const fs::path emptied = dir / "emptied";
    fs::create_directories(emptied);
    const fs::path empty = DatabaseServer::FileIn(emptied);
    std::ofstream(empty).flush();
    std::ofstream(empty.string() + "-wal", std::ios::binary) << log;
    // Both modes run on the same pair of files, so the log has to survive the first refusal for
    // the second open to meet the same state.
    for (StoreAccess access : {StoreAccess::ReadOnly, StoreAccess::ReadWrite}) {
        EXPECT_THROW((void)DatabaseServer::Open(clock, empty, access), DatabaseOpenError);
        EXPECT_EQ(Bytes(empty.string() + "-wal"), log);
    }
}

TEST_F(SqliteStoreTest, ANewFileIsCreatedWholeAndALogWithoutItsFileIsRefused) {
    { auto server = Open(); }
    // The ".new" name must not remain once the first open has finished.
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
    EXPECT_EQ(OpenError(), "<opened>");

    // Only the main file moves away; a log is then placed under the old name. Its content is no
    // real log, so the refusal has to come from its presence beside a missing file.
    fs::rename(file, dir / "moved.sqlite");
    std::ofstream(file.string() + "-wal") << "a log of the moved file";
    const std::string error = OpenError();
    EXPECT_NE(error.find("is missing but its write-ahead log"), std::string::npos) << error;
    // The refusal must come before a new database is created next to the log.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SqliteStoreTest, AFailedCommitKeepsTheMessageOfTheStepThatFailed) {
    {
        auto server = Open();
        ASSERT_TRUE(server->Set(op, Path::Parse("a/b"), 1).ok());
        ASSERT_TRUE(server->Commit().ok());
    }
    // Another program's trigger stands in for a disk that fails one statement.
    RawSql("CREATE TRIGGER refuse BEFORE DELETE ON nodes WHEN OLD.path = 'a/b' "
           "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END;");
    auto server = Open();
    // Makes a map of the saved leaf a/b, so the commit has to delete the row a/b. That delete
    // fires the trigger, which aborts the statement with its own message.
    ASSERT_TRUE(server->Set(op, Path::Parse("a/b/c"), 2).ok());
    const Status saved = server->Commit();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, DatabaseErrorCode::StorageFailure);
    EXPECT_NE(saved.error().message.find("the disk is full"), std::string::npos) << saved.error().message;
    EXPECT_NE(saved.error().message.find(file.string()), std::string::npos) << saved.error().message;
    // The batch held one write, the set of a/b/c, and the failed commit dropped it.
    EXPECT_EQ(server->LostWriteCount(), 1u);
    ASSERT_TRUE(server->LastCommitFailure().has_value());
    EXPECT_EQ(server->Dump(Path()), (json{{"a", {{"b", 1}}}})) << "the tree went back to what was saved";
}

TEST_F(SqliteStoreTest, APrimitiveAtTheRootSurvivesAReopenAndGivesWayToAMap) {
    {
        auto server = Open();
        ASSERT_TRUE(server->Set(op, Path(), 5).ok());
        ASSERT_TRUE(server->Commit().ok());
    }
    {
        auto server = Open();
        EXPECT_EQ(server->Dump(Path()), 5);
        // Writing below the root turns the saved 5 into a map, so the row of the root itself has
        // to go. Left in place, it would overlap a/b at the next open.
        ASSERT_TRUE(server->Set(op, Path::Parse("a/b"), 1).ok());
        ASSERT_TRUE(server->Commit().ok());
    }
    EXPECT_EQ(Open()->Dump(Path()), (json{{"a", {{"b", 1}}}}));
}

TEST_F(SqliteStoreTest, StoredRowsDeeperThanTheTreeHoldsAreRefusedByName) {
    { auto s = Open(); }
    std::string deep = "k";
    // The text starts with one key and the loop adds kMaxDepth more, one level beyond the limit.
    // The expected message says 33, so the limit is 32.
    for (std::size_t i = 1; i <= kMaxDepth; ++i) deep += "/k";
    // Plain SQL is needed to get such a row into the file. The joined string is a temporary that
    // lives until the end of the statement, so its c_str stays valid during the call.
    RawSql(("INSERT INTO nodes VALUES ('" + deep + "', '1')").c_str());
    const std::string error = OpenError();
    EXPECT_NE(error.find("33 levels deep"), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::database
