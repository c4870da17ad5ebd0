/*
 * Drives a database server through its public calls: JSON goes in by path, and the tests compare
 * what comes out as snapshots, JSON text, callbacks, commit results and errors. The fixture gives
 * its tests a fresh server on a manual clock, so data does not pass from one test to the next.
 * Refusals are mostly checked together with the data left behind, which must be as it was before
 * the call. The last two tests run without a server and hold a room-reusing routine against a
 * plain one: KeptExpansions against ExpandWrite, and AssignKeepingRoom against an ordinary copy.
 */
#include "platform/database/database_server.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/database/server_value.h"

namespace platform::database {
namespace {

using json = nlohmann::json;

// GoogleTest builds a new fixture object for each test. The clock must stay declared before the
// server: members are made in declaration order and the server is constructed from the clock.
class DatabaseServerTest : public ::testing::Test {
protected:
    engine::ManualUtcClock clock;
    DatabaseServer server{clock};
    const Identity op = Identity::Operator();

    // Replaces the whole value at the path. ASSERT_TRUE returns from Put alone, so after a refused
    // write the failure is recorded and the calling test still runs on.
    void Put(const char* path, json value) { ASSERT_TRUE(server.Set(op, Path::Parse(path), std::move(value)).ok()); }
    // Gives the JSON text of what the tree holds now, without an identity or a Result to check. An
    // absent place reads as "null".
    std::string Text(const char* path) { return NodeToJsonText(server.Peek(Path::Parse(path))); }
};

TEST_F(DatabaseServerTest, SnapshotReadsTheNodeInDatabaseOrder) {
    // As text "10" sorts before "9", and the JSON library's own map keeps them that way; the
    // checks below want 9 first, so they fail if the library's order leaks through.
    Put("users/u1", {{"heroes", json::array({{{"id", 7}}, {{"id", 8}}})},
                     {"skills", {{"10", 1}, {"9", 2}}},
                     {"name", "Ann"}});
    // The slashes at both ends must not count as empty keys: the snapshot's key is still "u1".
    const auto read = server.Read(op, Path::Parse("/users/u1/"));
    ASSERT_TRUE(read.ok());
    const Snapshot& s = read.value();
    EXPECT_TRUE(s.Exists());
    EXPECT_EQ(s.Key(), "u1");
    EXPECT_EQ(s.ChildrenCount(), 3u);
    std::vector<std::string> keys;
    for (const Snapshot& child : s.Child("skills").Children()) keys.push_back(child.Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"9", "10"}));
    // A list is stored as a map keyed by index, so two heroes are found at "0" and "1", and "2" is
    // absent.
    EXPECT_TRUE(s.HasChild("heroes/1/id"));
    EXPECT_FALSE(s.HasChild("heroes/2"));
    EXPECT_EQ(s.Child("heroes/1/id").Value(), json(8));
    EXPECT_TRUE(s.Child("heroes/1/id").Value().is_number_integer());
    EXPECT_EQ(s.Child("skills").GetRawJsonValue(), R"({"9":2,"10":1})");
    // The value read back is a map with the keys "0" and "1", not the list that was written.
    EXPECT_EQ(s.Value()["heroes"], (json{{"0", {{"id", 7}}}, {"1", {{"id", 8}}}}));
    // A key given as text is checked when asked for, and a bad one throws instead of giving an
    // absent child. The cast drops the result on purpose, so that an unused value raises no
    // warning.
    EXPECT_THROW((void)s.Child("bad.key"), InvalidPathError);

    // Reading a place that holds nothing succeeds. The snapshot still knows its key, while its
    // value is null and its child count 0.
    const auto absent = server.Read(op, Path::Parse("users/nobody"));
    ASSERT_TRUE(absent.ok());
    EXPECT_FALSE(absent.value().Exists());
    EXPECT_EQ(absent.value().Key(), "nobody");
    EXPECT_TRUE(absent.value().Value().is_null());
    EXPECT_EQ(absent.value().GetRawJsonValue(), "null");
    EXPECT_EQ(absent.value().ChildrenCount(), 0u);
}

TEST_F(DatabaseServerTest, ChildrenLentByAVisitAreKeptWholeByTheirCopies) {
    Put("users/u1", {{"skills", {{"10", 1}, {"9", 2}, {"fire", 3}}}});
    std::vector<Snapshot> kept;
    std::vector<std::string> seen;
    {
        // This snapshot ends with the block, so what is checked after it can rest on the copies in
        // kept alone.
        const Snapshot user = server.Read(op, Path::Parse("users/u1")).value();
        // The callback gets a reference, and push_back makes the copy that has to outlive both the
        // visit and the parent snapshot.
        user.ForEachChildOf(ValidKey("skills"), [&](const Snapshot& child) {
            seen.push_back(child.Key());
            kept.push_back(child);
        });
        // Asking by ValidKey and asking by text must find the same child, and an absent child
        // still carries the key it was asked by.
        EXPECT_EQ(user.Child(ValidKey("skills")).GetRawJsonValue(), user.Child("skills").GetRawJsonValue());
        EXPECT_FALSE(user.Child(ValidKey("nothing")).Exists());
        EXPECT_EQ(user.Child(ValidKey("nothing")).Key(), "nothing");
    }
    Put("users/u1", nullptr);  // the tree no longer holds what the copies show
    // Numeric keys come first, by value, then text keys. That puts "fire" at index 2 and "9", with
    // the value 2, at index 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"9", "10", "fire"}));
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2].Key(), "fire");
    EXPECT_EQ(kept[2].Value(), json(3));
    // Moving a copied child must carry its key and value along, even though the tree has already
    // dropped the node.
    Snapshot moved = std::move(kept[0]);
    EXPECT_EQ(moved.Key(), "9");
    EXPECT_EQ(moved.Value(), json(2));
}

// A cursor finds what Child finds, whichever order the keys are asked in.
TEST_F(DatabaseServerTest, ChildCursorFindsKeysInAnyOrder) {
    Put("users/u1", {{"10", 1}, {"9", 2}, {"alpha", 3}, {"beta", {{"x", 4}}}, {"gamma", 5}});
    const Snapshot user = server.Read(op, Path::Parse("users/u1")).value();
    struct Row {
        const char* name;
        std::vector<ValidKey> asked;
    };
    // The stored order is 9, 10, alpha, beta, gamma. "alps" falls between alpha and beta, "zeta"
    // after the last key and "a" before alpha, so misses are tried inside and at both sides of the
    // text keys.
    const std::vector<Row> rows = {
        {"in order", {ValidKey("9"), ValidKey("10"), ValidKey("alpha"), ValidKey("beta"), ValidKey("gamma")}},
        {"in order, skipping and absent", {ValidKey("alpha"), ValidKey("alps"), ValidKey("gamma"), ValidKey("zeta")}},
        {"backwards", {ValidKey("gamma"), ValidKey("beta"), ValidKey("alpha"), ValidKey("10"), ValidKey("9")}},
        {"repeated and absent between", {ValidKey("beta"), ValidKey("beta"), ValidKey("a"), ValidKey("alpha"), ValidKey("10")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One cursor serves the whole row, so whatever it keeps from one lookup is carried into
        // the next. A new cursor per key would leave that untested.
        ChildCursor cursor(user);
        for (const ValidKey key : row.asked) {
            SCOPED_TRACE(std::string(key));
            // Compares the nodes found, not their text. For an absent key both sides must report
            // the same nothing.
            EXPECT_EQ(cursor.ChildNode(key), user.ChildNode(key));
        }
    }
    std::vector<std::string> seen;
    ChildCursor cursor(user);
    // The result tells whether the named child exists, not whether the callback ran: gamma is a
    // leaf and gives true without a call, omega is absent and gives false.
    EXPECT_TRUE(cursor.ForEachChildOf(ValidKey("beta"), [&](const Snapshot& child) { seen.push_back(child.Key()); }));
    EXPECT_TRUE(cursor.ForEachChildOf(ValidKey("gamma"), [&](const Snapshot& child) { seen.push_back(child.Key()); }));
    EXPECT_FALSE(cursor.ForEachChildOf(ValidKey("omega"), [&](const Snapshot& child) { seen.push_back(child.Key()); }));
    EXPECT_EQ(seen, std::vector<std::string>{"x"});  // a leaf exists and has no children
    // A cursor over a leaf finds no children, not even under the leaf's own key.
    ChildCursor ofLeaf(user.Child(ValidKey("alpha")));
    EXPECT_EQ(ofLeaf.ChildNode(ValidKey("alpha")), nullptr);
    // The braces matter: with parentheses this line would declare a function instead of a cursor.
    ChildCursor ofNothing{Snapshot()};
    EXPECT_FALSE(ofNothing.HasChild(ValidKey("alpha")));
}

TEST_F(DatabaseServerTest, UpdateIsAtomicAndLeavesOtherPathsAlone) {
    Put("users/u1", {{"profile", {{"level", 1}, {"exp", 5}}}, {"gold", 10}, {"party", {{"leader", "x"}}}});
    // The keys are paths below users/u1, and null removes. "exp" is not named and stays 5, and
    // "party" vanishes because its one child was removed. The missing maps "new" and "deep" are
    // made on the way.
    ASSERT_TRUE(server.Update(op, Path::Parse("users/u1"),
                              {{"profile/level", 2}, {"gold", nullptr}, {"party/leader", nullptr}, {"new/deep/key", true}})
                    .ok());
    EXPECT_EQ(Text("users/u1"), R"({"new":{"deep":{"key":true}},"profile":{"exp":5,"level":2}})");

    // One bad entry refuses the whole update.
    const json bad = {{"profile/level", 3}, {"profile/bad#key", 1}};
    // The entry for profile/level is valid by itself, yet the level must still read 2 afterwards.
    const auto refused = server.Update(op, Path::Parse("users/u1"), bad);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("\"bad#key\""), std::string::npos) << refused.error().message;
    // Here the bad key sits inside a value rather than in a path. The first update removed gold,
    // so "null" below proves that the valid entry {"gold", 1} was not applied either.
    const auto badValue = server.Update(op, Path::Parse("users/u1"), {{"gold", 1}, {"name", {{"a.b", 1}}}});
    ASSERT_FALSE(badValue.ok());
    EXPECT_EQ(Text("users/u1/profile/level"), "2");
    EXPECT_EQ(Text("users/u1/gold"), "null");
}

TEST_F(DatabaseServerTest, UpdateRefusesAPathThatIsAnAncestorOfAnother) {
    Put("a", {{"b", {{"c", 1}}}, {"z", 1}});
    // If one path lies above another, the result would depend on which is written first. "b" and
    // "/b/" are different JSON keys but parse to the same path, so they are refused too. The
    // entries for z and x clash with nothing and must still not be written.
    const std::vector<json> refusedUpdates = {
        {{"b", 1}, {"b/c", 2}},
        {{"b/c", 1}, {"b/c/d", 2}, {"z", 3}},
        {{"b", 1}, {"/b/", 2}},        // the same path twice
        {{"b", 1}, {"x", 2}, {"b/y/z", 3}},
    };
    for (const json& update : refusedUpdates) {
        SCOPED_TRACE(update.dump());
        const auto result = server.Update(op, Path::Parse("a"), update);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, DatabaseErrorCode::InvalidPath);
        EXPECT_NE(result.error().message.find("ancestor"), std::string::npos) << result.error().message;
        EXPECT_EQ(Text("a"), R"({"b":{"c":1},"z":1})");
    }
    EXPECT_TRUE(server.Update(op, Path::Parse("a"), {{"b/c", 5}, {"bc", 6}}).ok());  // "b" is no ancestor of "bc"
    // An update must be a map of paths, so a list is refused. An empty key is refused as well: the
    // base itself cannot be named as an entry.
    EXPECT_FALSE(server.Update(op, Path::Parse("a"), json::array({1})).ok());
    EXPECT_FALSE(server.Update(op, Path::Parse("a"), {{"", 1}}).ok());
}

TEST_F(DatabaseServerTest, TimestampPlaceholderTakesTheServerClock) {
    server.SetClockSkewMillis(-90'000);  // the server runs behind the devices
    Put("t", {{"at", ServerValue::Timestamp()}, {"list", json::array({ServerValue::Timestamp()})}});
    // The skew is added to the clock, so -90,000 gives a server time 90 seconds earlier. The
    // manual clock does not run by itself, which lets the test compare exact milliseconds.
    const std::int64_t expected = clock.NowMillis() - 90'000;
    EXPECT_EQ(server.NowMillis(), expected);
    // Doubled braces are fmt's way to write a single one, and {0} puts the same time in both
    // places. The list's placeholder ends up under the key "0".
    EXPECT_EQ(Text("t"), fmt::format(R"({{"at":{0},"list":{{"0":{0}}}}})", expected));
}

TEST_F(DatabaseServerTest, TransactionsCreateIfAbsentCompareAndAbort) {
    const Path counter = Path::Parse("counter");
    // The callback sees null where nothing is stored. Returning nullopt aborts: the call is still
    // ok, but committed is false and the snapshot shows the value that stood in the way, here 1.
    const auto createIfAbsent = [](const json& current) -> std::optional<json> {
        if (!current.is_null()) return std::nullopt;
        return json(1);
    };
    auto first = server.Transact(op, counter, createIfAbsent);
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first.value().committed);
    auto second = server.Transact(op, counter, createIfAbsent);
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(second.value().committed);
    EXPECT_EQ(second.value().snapshot.Value(), json(1));

    // Starts at 0 so that the check below shows it was filled in. In the commit test, 0 is the
    // sequence carried by changes that come from a revert.
    std::uint64_t sequence = 0;
    auto increment = server.Transact(
        op, counter, [](const json& current) -> std::optional<json> { return current.get<int>() + 1; }, &sequence);
    ASSERT_TRUE(increment.ok());
    EXPECT_EQ(increment.value().snapshot.Value(), json(2));
    EXPECT_GT(sequence, 0u);

    // An exception from the callback does not leave Transact. It comes back as an error carrying
    // the exception's text, and the counter stays at 2.
    auto thrown = server.Transact(op, counter, [](const json&) -> std::optional<json> { throw std::runtime_error("boom"); });
    ASSERT_FALSE(thrown.ok());
    EXPECT_NE(thrown.error().message.find("boom"), std::string::npos);
    EXPECT_EQ(Text("counter"), "2");
}

TEST_F(DatabaseServerTest, WatchSeesEachChangeOfItsSubtreeOnly) {
    std::vector<std::string> seen;
    // The callback gets a snapshot of the watched path, whatever path was written. Nothing is
    // reported at the moment of watching: the first entry in seen comes from the first Put.
    auto watch = server.Watch(Path::Parse("users/u1"), [&](const Snapshot& s) { seen.push_back(s.GetRawJsonValue()); });
    Put("users/u1/gold", 1);
    Put("users/u2/gold", 1);       // elsewhere
    Put("users/u1/gold", 1);       // no change
    // Replaces all of "users", so gold under u1 goes from 1 to 2. The removal that follows empties
    // u1, and the watcher then sees "null".
    Put("users", json{{"u1", {{"gold", 2}}}});  // an ancestor write that changes it
    ASSERT_TRUE(server.Remove(op, Path::Parse("users/u1/gold")).ok());
    EXPECT_EQ(seen, (std::vector<std::string>{R"({"gold":1})", R"({"gold":2})", "null"}));
}

TEST_F(DatabaseServerTest, FailedCommitRevertsToTheSavedTree) {
    Put("a", 1);
    ASSERT_TRUE(server.Commit().ok());
    // The write is visible at once but stays Pending until a commit. The value returned is the
    // handle by which DurabilityOf is asked later.
    const auto lost = server.Set(op, Path::Parse("b"), 2);
    ASSERT_TRUE(lost.ok());
    EXPECT_EQ(server.DurabilityOf(lost.value()), Durability::Pending);
    std::vector<std::string> reverted;
    // A revert is announced to subscribers as a change with sequence 0, and the filter keeps those
    // apart from ordinary writes such as the Put of "c" below.
    auto sub = server.Subscribe([&](const Change& c) {
        if (c.sequence == 0) reverted.push_back(c.paths.at(0).ToString());
    });
    // The failure applies to one commit: the message given here comes back as the reason for the
    // lost write, and the later commit of "c" succeeds.
    server.FailNextCommit("disk full");
    const Status status = server.Commit();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().code, DatabaseErrorCode::StorageFailure);
    DatabaseError why;
    EXPECT_EQ(server.DurabilityOf(lost.value(), &why), Durability::Lost);
    EXPECT_EQ(why.message, "disk full");
    // "b" was written after the last good commit and is gone, while "a" was part of that commit
    // and stays.
    EXPECT_EQ(Text("b"), "null");
    EXPECT_EQ(Text("a"), "1");
    EXPECT_EQ(reverted, std::vector<std::string>{"b"});
    Put("c", 3);
    EXPECT_TRUE(server.Commit().ok());
    EXPECT_EQ(Text("c"), "3");
}

// {"k": {"k": ... 1}} with `levels` keys, and the path "k/k/..." of `keys` keys.
json Nested(std::size_t levels) {
    json value = 1;
    // Moving the value into the next map keeps the work at one step per level. Copying it instead
    // would walk the whole nest each time, and recursively.
    for (std::size_t i = 0; i < levels; ++i) value = json{{"k", std::move(value)}};
    return value;
}
// A Path has no depth limit of its own, so one with 100,000 keys can be built. It is the server
// that refuses it.
Path Deep(std::size_t keys) { return Path::FromValidKeys(std::vector<std::string>(keys, "k")); }

TEST_F(DatabaseServerTest, ValuesAndPathsReachAtMost32LevelsBelowTheRoot) {
    // The values are made when used: copying a deeply nested JSON value recurses.
    struct Case {
        const char* name;
        Path path;
        std::function<json()> value;
        bool allowed;
    };
    // Wraps a ready value and copies it on each call, so it is meant for shallow values.
    const auto just = [](json v) { return [v] { return v; }; };
    // The depth is the path's keys plus the value's levels: 30 + 2 = 32 passes and 30 + 3 = 33
    // does not. Two nested lists below 31 keys also make 33. A placeholder is written as a map but
    // counts 0 levels, so it fits at 32. Removal gets no exemption from the path limit.
    const Case cases[] = {
        {"a value 32 levels deep", Path(), [] { return Nested(32); }, true},
        {"a value 33 levels deep", Path(), [] { return Nested(33); }, false},
        {"a path of 32 keys", Deep(32), just(1), true},
        {"a path of 33 keys", Deep(33), just(1), false},
        {"a value below a path, 32 in all", Deep(30), [] { return Nested(2); }, true},
        {"a value below a path, 33 in all", Deep(30), [] { return Nested(3); }, false},
        {"a list counts as a level", Deep(31), just(json::array({json::array({1})})), false},
        {"a placeholder is a leaf", Deep(32), just(ServerValue::Timestamp()), true},
        {"a removal 33 levels deep", Deep(33), just(nullptr), false},
        {"a value 100,000 levels deep", Path(), [] { return Nested(100'000); }, false},
        {"a path of 100,000 keys", Deep(100'000), just(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto written = server.Set(op, c.path, c.value());
        EXPECT_EQ(written.ok(), c.allowed) << (written.ok() ? "" : written.error().message);
        if (!written.ok()) {
            EXPECT_NE(written.error().message.find("the database holds at most 32"), std::string::npos)
                << written.error().message;
            // The path of 100,000 one-letter keys is 199,999 characters as text, so the message
            // cannot quote it whole.
            EXPECT_LT(written.error().message.size(), 400u) << "a long path is cut in the message";
        }
        // A read depends on the path alone. After the refused value of 33 levels the root is still
        // readable, as its path has no keys.
        const auto read = server.Read(op, c.path);
        EXPECT_EQ(read.ok(), c.path.size() <= kMaxDepth);
        if (!read.ok()) {
            EXPECT_EQ(read.error().code, DatabaseErrorCode::InvalidPath);
        }
    }
    // An update counts the depth of each of its paths and values; a transaction too.
    EXPECT_TRUE(server.Update(op, Deep(30), {{"k/k", 1}}).ok());
    // Three keys below 30 make 33. The next line reaches 33 another way, with two keys and one
    // level of value.
    EXPECT_FALSE(server.Update(op, Deep(30), {{"k/k/k", 1}}).ok());
    EXPECT_FALSE(server.Update(op, Deep(30), {{"k/k", {{"k", 1}}}}).ok());
    EXPECT_FALSE(server.Update(op, Path(), {{Deep(100'000).ToString(), 1}}).ok());
    // The error code tells which part was too deep: the path gives InvalidPath, the value returned
    // by the callback gives InvalidValue.
    const auto deep = server.Transact(op, Deep(33), [](const json&) { return json(1); });
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().code, DatabaseErrorCode::InvalidPath);
    const auto nested = server.Transact(op, Path::Parse("t"), [](const json&) { return Nested(100'000); });
    ASSERT_FALSE(nested.ok());
    EXPECT_EQ(nested.error().code, DatabaseErrorCode::InvalidValue);
}

TEST_F(DatabaseServerTest, AWriteHoldsAtMost16MBOfJsonText) {
    const std::size_t limit = kMaxWriteBytes;
    // Fixes the limit at 16,777,216 bytes, since the message checked below speaks of "16 MB".
    ASSERT_EQ(limit, 16u * 1024 * 1024);
    // A text of n characters is n + 2 bytes of JSON; {"a":"..."} adds 6 more.
    EXPECT_TRUE(server.Set(op, Path::Parse("big"), std::string(limit - 2, 'x')).ok());
    // limit - 1 characters and two quotes come to limit + 1 bytes, one too many.
    const auto over = server.Set(op, Path::Parse("big"), std::string(limit - 1, 'x'));
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().code, DatabaseErrorCode::InvalidValue);
    EXPECT_NE(over.error().message.find("16 MB"), std::string::npos) << over.error().message;
    // An update is measured as the text of its whole map: limit - 8 characters and 8 bytes around
    // them reach the limit exactly.
    EXPECT_TRUE(server.Update(op, Path::Parse("big"), {{"a", std::string(limit - 8, 'x')}}).ok());
    EXPECT_FALSE(server.Update(op, Path::Parse("big"), {{"a", std::string(limit - 7, 'x')}}).ok());
    // Many small entries add up.
    json many = json::object();
    // An entry with a six-digit key takes 33 bytes: 8 for the quoted key, 23 for the quoted value,
    // a colon and a comma. The whole map comes to about 19.7 million bytes, over the limit
    // although no single entry is large.
    for (int i = 0; i < 600'000; ++i) many[std::to_string(i)] = "twenty-one characters";
    EXPECT_FALSE(server.Update(op, Path::Parse("many"), many).ok());
    EXPECT_EQ(server.Dump(Path::Parse("many")), nullptr);
}

// Kept expansions give what ExpandWrite gives, write after write: the same paths and values,
// the same refusals, whether a write's shape was seen before, differs from a kept one in one
// point only, or was pushed out by more shapes than are kept. A new shape is written into the
// room of the one it pushes out, but never into paths still held by a write on its way (the
// second round holds every one it was given).
TEST(KeptExpansions, EachWriteExpandsAsExpandWriteWould) {
    // The two quotes around it already push this text over the limit, whatever else the write
    // holds.
    const std::string big(kMaxWriteBytes, 'x');
    // The order of the rows matters, because what is kept when a row runs was left there by the
    // rows before it. The eight shapes under "k" must stay between the first shape and its return,
    // or that row no longer meets a shape that was pushed out.
    const struct {
        const char* name;
        WriteKind kind;
        const char* path;
        json value;
    } writes[] = {
        {"an update", WriteKind::Update, "users/u1", {{"gold", 1}, {"profile/exp", 2}}},
        {"the same shape, new values", WriteKind::Update, "users/u1", {{"gold", 3}, {"profile/exp", {{"a", 4}}}}},
        {"a key more", WriteKind::Update, "users/u1", {{"gold", 1}, {"profile/exp", 2}, {"zeta", 3}}},
        {"a key less", WriteKind::Update, "users/u1", {{"gold", 1}}},
        {"another key text", WriteKind::Update, "users/u1", {{"gold", 1}, {"profile/level", 2}}},
        {"another base", WriteKind::Update, "users/u2", {{"gold", 1}, {"profile/exp", 2}}},
        {"a set at the base", WriteKind::Set, "users/u1", {{"gold", 1}, {"profile/exp", 2}}},
        {"a remove at the base", WriteKind::Remove, "users/u1", nullptr},
        {"the kept shape again", WriteKind::Update, "users/u1", {{"gold", 5}, {"profile/exp", 6}}},
        {"the kept shape, too large", WriteKind::Update, "users/u1", {{"gold", big}, {"profile/exp", 6}}},
        {"the kept set, too large", WriteKind::Set, "users/u1", big},
        {"the kept shape, not a map", WriteKind::Update, "users/u1", json::array({1, 2})},
        {"an ancestor in the update", WriteKind::Update, "users/u1", {{"profile", 1}, {"profile/exp", 2}}},
        {"a bad key", WriteKind::Update, "users/u1", {{"gold", 1}, {"a#b", 2}}},
        {"an empty update", WriteKind::Update, "users/u1", json::object()},
        {"shape 1", WriteKind::Update, "k", {{"1", 1}}},
        {"shape 2", WriteKind::Update, "k", {{"2", 1}}},
        {"shape 3", WriteKind::Update, "k", {{"3", 1}}},
        {"shape 4", WriteKind::Update, "k", {{"4", 1}}},
        {"shape 5", WriteKind::Update, "k", {{"5", 1}}},
        {"shape 6", WriteKind::Update, "k", {{"6", 1}}},
        {"shape 7", WriteKind::Update, "k", {{"7", 1}}},
        {"shape 8", WriteKind::Update, "k", {{"8", 1}}},
        {"the first shape, pushed out", WriteKind::Update, "users/u1", {{"gold", 7}, {"profile/exp", 8}}},
        {"and kept again", WriteKind::Update, "users/u1", {{"gold", 9}, {"profile/exp", 10}}},
    };
    // Lives through both rounds, so the second round starts with the shapes the first one left
    // behind.
    KeptExpansions kept;
    // Pairs the shared paths with a copy of their contents made at that moment. The loop at the
    // end compares the two, and a difference means that paths still in use were written over.
    std::vector<std::pair<WritePaths, std::vector<Path>>> held;
    for (int round = 0; round < 2; ++round) {
        for (const auto& w : writes) {
            SCOPED_TRACE(fmt::format("{}, round {}", w.name, round));
            const Path path = Path::Parse(w.path);
            const auto expected = ExpandWrite(w.kind, path, w.value);
            std::vector<const json*> values;
            // Returns the paths and fills values alongside them: values[i] belongs to the path at
            // index i.
            const auto got = kept.Expand(w.kind, path, w.value, values);
            ASSERT_EQ(got.ok(), expected.ok());
            if (!expected.ok()) {
                EXPECT_EQ(got.error().code, expected.error().code);
                EXPECT_EQ(got.error().message, expected.error().message);
                continue;
            }
            const std::vector<WriteEntry>& entries = expected.value();
            // The paths may be null when a write has no entries, as an empty update does, and that
            // counts as size 0. The loop below then never dereferences them.
            ASSERT_EQ(got.value() ? got.value()->size() : 0u, entries.size());
            ASSERT_EQ(values.size(), entries.size());
            for (std::size_t i = 0; i < entries.size(); ++i) {
                EXPECT_EQ((*got.value())[i], entries[i].path);
                // Compares addresses, not contents. Both expansions were given the same w.value,
                // so both must point at the same JSON inside it.
                EXPECT_EQ(values[i], entries[i].value) << "the value of " << entries[i].path.ToString();
            }
            if (round == 1 && got.value()) held.emplace_back(got.value(), *got.value());
        }
    }
    for (const auto& [paths, asGiven] : held) EXPECT_EQ(*paths, asGiven);
}

// A kept value written over in place ends as a copy of the new one, types and key order
// included, whatever the two shared.
TEST(AssignKeepingRoom, EndsAsACopyOfTheValueGiven) {
    const struct {
        const char* name;
        json to;
        json from;
    } cases[] = {
        {"the same shape", {{"a", 1}, {"b", "text"}}, {{"a", 2}, {"b", "a longer text than the room it had"}}},
        {"a key added", {{"a", 1}}, {{"a", 1}, {"b", {{"c", 2}}}}},
        {"a key gone", {{"a", 1}, {"b", {{"c", 2}}}}, {{"b", {{"c", 3}}}}},
        {"other keys", {{"a", 1}, {"b", 2}}, {{"c", 1}, {"d", 2}}},
        {"a list grown", json::array({1, "x"}), json::array({1, "y", {{"z", nullptr}}})},
        {"a list shrunk", json::array({1, 2, 3}), json::array({4})},
        {"an integer for a float", {{"a", 1.5}}, {{"a", 1}}},
        {"a float for an integer", {{"a", 1}}, {{"a", 1.0}}},
        {"an unsigned for a signed", {{"a", -1}}, {{"a", 1u}}},
        {"a map for a list", {{"a", json::array({1, 2})}}, {{"a", {{"0", 1}, {"1", 2}}}}},
        {"a list for a map", {{"a", {{"0", 1}}}}, {{"a", json::array({1})}}},
        {"nothing for a map", {{"a", 1}}, json::object()},
        {"a leaf for a map", {{"a", 1}}, 5},
        {"a map for null", nullptr, {{"a", {{"b", json::array({true, false})}}}}},
        {"nested changes", {{"m", {{"x", json::array({1, 2})}, {"y", "old"}}}, {"n", 1}},
         {{"m", {{"x", json::array({2})}, {"w", "new"}}}, {"o", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json kept = c.to;
        AssignKeepingRoom(kept, c.from);
        EXPECT_EQ(kept.dump(), c.from.dump());
        EXPECT_EQ(kept, c.from);
        // Equality and text are not enough here. The library treats 1, 1u and 1.0 as equal, and
        // signed and unsigned 1 print alike, so a kept value with the wrong number type would pass
        // both checks above.
        std::vector<json::value_t> keptTypes, fromTypes;
        // A lambda cannot name itself, so it is passed in as self in order to recurse. Types are
        // listed parent first and then the children in order, so two values of the same shape give
        // lists that can be compared.
        const auto types = [](const json& v, std::vector<json::value_t>& out, auto& self) -> void {
            out.push_back(v.type());
            if (v.is_structured()) for (const auto& e : v) self(e, out, self);
        };
        types(kept, keptTypes, types);
        types(c.from, fromTypes, types);
        EXPECT_EQ(keptTypes, fromTypes);
    }
}

}  // namespace
}  // namespace platform::database
