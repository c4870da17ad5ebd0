/*
 * Tests the functions below the server that turn JSON into nodes and back, assign into a tree,
 * undo assignments and measure values. Most tests are tables of named cases whose input goes
 * through NodeFromJson with a fixed time and whose result is compared as JSON text. The checks
 * that build nothing, such as ValueProblem and ValueTextFits, are held against the routines that
 * do the full work, so that the two cannot drift apart.
 */
#include "platform/database/node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/database/server_value.h"

namespace platform::database {
namespace {

using json = nlohmann::json;
// The time that placeholders take; the placeholder rows below expect exactly these digits.
constexpr std::int64_t kNow = 1767225600123;

// A refused value is reported with its message and gives "<error>", so the caller's comparison
// fails as well and value() is not called on an error.
std::string Stored(const json& value) {
    auto node = NodeFromJson(value, Path::Parse("w"), kNow);
    EXPECT_TRUE(node.ok()) << (node.ok() ? "" : node.error().message);
    return node.ok() ? NodeToJsonText(node.value()) : "<error>";
}

TEST(Node, WrittenValuesAsStored) {
    struct Case {
        const char* name;
        json value;
        const char* stored;
    };
    // Empties vanish from the inside out: {"b":{"c":null}} loses c, then b, then itself. A null in
    // a list does not shift what follows, so the 3 stays under "2". A whole double such as 3.0 is
    // stored as an integer, but 1e20 is beyond 64 bits and stays a double.
    const Case cases[] = {
        {"null removes", nullptr, "null"},
        {"empty map removes", json::object(), "null"},
        {"empty list removes", json::array(), "null"},
        {"map of empties removes", {{"a", json::object()}, {"b", {{"c", nullptr}}}}, "null"},
        {"empties inside are dropped", {{"a", json::object()}, {"b", 1}}, R"({"b":1})"},
        {"list becomes map", json::array({5, "x", true}), R"({"0":5,"1":"x","2":true})"},
        {"null in a list leaves a gap", json::array({1, nullptr, 3}), R"({"0":1,"2":3})"},
        {"integral double reads as integer", 3.0, "3"},
        {"millisecond time in plain digits", 1767225600000.0, "1767225600000"},
        {"negative zero", -0.0, "0"},
        {"fraction kept", 2.5, "2.5"},
        {"past 64 bits stays a double", 1e20, "1e+20"},
        {"large unsigned", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {"placeholder", ServerValue::Timestamp(), "1767225600123"},
        {"placeholder inside", {{"at", ServerValue::Timestamp()}, {"n", 1}}, R"({"at":1767225600123,"n":1})"},
        {"children in database order", {{"b", 1}, {"10", 2}, {"9", 3}, {"-1", 4}}, R"({"-1":4,"9":3,"10":2,"b":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Stored(c.value), c.stored);
        // Values that store nothing are still valid: the check finds no problem with null or with
        // empty maps.
        EXPECT_FALSE(ValueProblem(c.value, Path::Parse("w")).has_value());
    }
}

TEST(Node, RefusedValuesNameTheKeyAndWhere) {
    struct Case {
        const char* name;
        json value;
        DatabaseErrorCode code;
        std::vector<std::string> mentions;
    };
    // Bad keys give InvalidPath and bad values InvalidValue. The place named starts at the base
    // "w" and counts list indexes as keys, as in "w/x/0/no$". The byte \xC3 opens a two-byte UTF-8
    // character that never ends.
    const Case cases[] = {
        {"bad key", {{"a.b", 1}}, DatabaseErrorCode::InvalidPath, {"\"a.b\"", "w/a.b"}},
        {"bad key deep in a list", {{"x", json::array({json{{"ok", 1}, {"no$", 2}}})}}, DatabaseErrorCode::InvalidPath,
         {"\"no$\"", "w/x/0/no$"}},
        {"reserved key that is no placeholder", {{".serverValue", "other"}}, DatabaseErrorCode::InvalidPath,
         {"\".serverValue\""}},
        {"empty key", {{"", 1}}, DatabaseErrorCode::InvalidPath, {"empty key"}},
        {"not finite", {{"hp", std::nan("")}}, DatabaseErrorCode::InvalidValue, {"not finite", "w/hp"}},
        {"not utf-8", {{"name", "\xC3"}}, DatabaseErrorCode::InvalidValue, {"UTF-8", "w/name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = NodeFromJson(c.value, Path::Parse("w"), kNow);
        ASSERT_FALSE(node.ok());
        EXPECT_EQ(node.error().code, c.code);
        for (const auto& m : c.mentions) EXPECT_NE(node.error().message.find(m), std::string::npos) << node.error().message;
        // Checking without building finds the same fault.
        const auto problem = ValueProblem(c.value, Path::Parse("w"));
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->code, c.code);
        EXPECT_EQ(problem->message, node.error().message);
    }
}

// Takes value() without a check, so it is meant for JSON that is known to be valid.
NodePtr Build(const json& value) { return NodeFromJson(value, Path(), kNow).value(); }

TEST(Node, AssignPrunesAndReplacesLeaves) {
    struct Case {
        const char* name;
        json before;
        const char* path;
        json value;
        const char* after;
    };
    // Removal prunes upwards: without c, b is empty and goes, then a, and d is left. Below a leaf,
    // setting and removing differ: writing a/b turns the leaf a into a map, while removing a/b
    // leaves the leaf alone.
    const Case cases[] = {
        {"removing the last leaf prunes empty ancestors", {{"a", {{"b", {{"c", 1}}}}}, {"d", 1}}, "a/b/c", nullptr,
         R"({"d":1})"},
        {"removing everything leaves nothing", {{"a", {{"b", 1}}}}, "a/b", nullptr, "null"},
        {"a leaf on the way becomes a map", {{"a", 1}}, "a/b", 2, R"({"a":{"b":2}})"},
        {"removing below a leaf changes nothing", {{"a", 1}}, "a/b", nullptr, R"({"a":1})"},
        {"removing an absent path changes nothing", {{"a", 1}}, "x/y", nullptr, R"({"a":1})"},
        {"setting the root replaces all", {{"a", 1}}, "", {{"z", 2}}, R"({"z":2})"},
        {"siblings stay", {{"a", {{"b", 1}, {"c", 2}}}}, "a/b", nullptr, R"({"a":{"c":2}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodePtr root = Build(c.before);
        // Removal is asked for with a null node pointer, so a JSON null is turned into one here.
        AssignAt(root, Path::Parse(c.path), c.value.is_null() ? nullptr : Build(c.value));
        EXPECT_EQ(NodeToJsonText(root), c.after);
    }
}

TEST(Node, AssignNeverChangesANodeSomeoneElseHolds) {
    NodePtr root = Build({{"users", {{"u1", {{"gold", 1}}}, {"u2", {{"gold", 2}}}}}});
    const NodePtr held = root;                                         // a snapshot of the whole tree
    const NodePtr heldUser = NodeAt(root, Path::Parse("users/u1"));    // and of one branch
    // The nodes on this path are also reachable from held and heldUser. The assignment must
    // therefore replace them by changed copies, not edit them, or both would show gold as 5.
    AssignAt(root, Path::Parse("users/u1/gold"), Build(5));
    AssignAt(root, Path::Parse("users/u2"), nullptr);
    EXPECT_EQ(NodeToJsonText(held), R"({"users":{"u1":{"gold":1},"u2":{"gold":2}}})");
    EXPECT_EQ(NodeToJsonText(heldUser), R"({"gold":1})");
    EXPECT_EQ(NodeToJsonText(root), R"({"users":{"u1":{"gold":5}}})");
    // 1 and 1.0 are the same value once stored, but a number never equals its text.
    EXPECT_TRUE(NodesEqual(Build({{"a", {{"b", 1}}}}), Build({{"a", {{"b", 1.0}}}})));
    EXPECT_FALSE(NodesEqual(Build({{"a", 1}}), Build({{"a", "1"}})));
}

// One undo record through many commits keeps its entries' room: each round's places, in a shape
// unlike the last round's, must still put back exactly what the last commit saved.
TEST(Node, AnUndoRecordKeptAcrossCommitsRevertsEachRoundToItsSavedTree) {
    struct Round {
        const char* name;
        std::vector<std::pair<std::string, json>> writes;  // null removes
        bool fails;
    };
    // `count` leaves below `map`, after the writes `first`.
    const auto places = [](std::vector<std::pair<std::string, json>> first, const std::string& map, int count) {
        for (int i = 0; i < count; ++i) first.emplace_back(map + "/" + std::to_string(i), i);
        return first;
    };
    // The rounds run in order on one tree and one record, so a row's effect depends on the rows
    // before it. For example, "the same leaf twice" saves a/x as 10; the next round removes it,
    // and the revert must bring back 10, not the 9 written on the way.
    const Round rounds[] = {
        {"deep places under one map", {{"a/b/c", 1}, {"a/b/d", 2}, {"a/x", 3}}, false},
        {"other keys where those entries were", {{"a/y", 4}, {"a/b/e", 5}, {"z/0", 6}}, true},
        {"a place that takes in the ones below it", {{"a/b/c", 7}, {"a/b/d", nullptr}, {"a", {{"q", 1}}}}, true},
        {"more places than any round before", {{"k/0", 1}, {"k/1", 2}, {"k/2", 3}, {"k/10", 4}, {"k/-1", 5}, {"a/b/c", 8}}, false},
        {"fewer and shallower", {{"k", nullptr}}, true},
        {"a leaf on the way turned into a map", {{"z/0/deep", 1}, {"a/x/y", 2}}, true},
        {"the root itself", {{"", {{"only", 1}}}}, true},
        {"a long key", {{"a/a-key-longer-than-any-kept-text-of-earlier-rounds", 1}}, true},
        {"the same leaf twice", {{"a/x", 9}, {"a/x", 10}}, false},
        {"after a commit, what it saved", {{"a/x", nullptr}, {"a/b", "text"}}, true},
        {"more places under one map than an entry is made with room for", places({}, "m", 12), true},
        {"as many under another map, the first entry now a leaf's", places({{"b", 1}}, "n", 20), true},
        {"as many again, kept", places({{"b", 1}}, "n", 20), false},
        {"under a map where the room went", places({}, "b", 12), true},
        {"under a map after one that holds that room", places({{"c/0", 1}, {"c/1", 2}}, "d", 12), true},
        {"the same, kept", places({{"c/0", 1}, {"c/1", 2}}, "d", 12), false},
    };
    NodePtr root = Build({{"a", {{"b", {{"c", 0}}}, {"x", 0}}}, {"z", json::array({1})}});
    UndoRecord unsaved;
    std::string saved = NodeToJsonText(root);
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        for (const auto& [path, value] : round.writes) {
            // Writes go through the record instead of plain AssignAt, because a revert can put
            // back only what the record saw.
            unsaved.Assign(root, Path::Parse(path), value.is_null() ? nullptr : Build(value));
        }
        // Must be taken before the revert, which undoes the very writes it describes.
        std::string written = NodeToJsonText(root);
        if (round.fails) unsaved.Revert(root);
        // Needed after a commit too: entries left over would let the next revert go back past the
        // tree just saved.
        unsaved.Clear();
        EXPECT_EQ(NodeToJsonText(root), round.fails ? saved : written);
        saved = NodeToJsonText(root);
    }
}

// The write limits measure values the way they are written out, without recursion.
TEST(Node, ValueMeasuresMatchTheJsonText) {
    const json values[] = {
        nullptr, true, false, 0, -17, std::numeric_limits<std::uint64_t>::max(), 2.5, 1e-300, -2.2250738585072014e-308,
        json::array({0.1, 1.5e300, -0.000012345678901234567}), "",
        "quote \" backslash \\ newline \n tab \t bell \x07 and \xc3\xa9", json::object(), json::array(),
        {{"a", {{"b", json::array({1, "x", nullptr, json::object()})}}}, {"key \"quoted\"", 3}},
    };
    for (const json& value : values) {
        SCOPED_TRACE(value.dump());
        // The second argument caps the counting, and here it is far above the length of these
        // texts, so the full size comes back.
        EXPECT_EQ(ValueTextSize(value, 1u << 20), value.dump().size());
        // The limit check agrees at the text's own length and one byte short of it, floats too.
        EXPECT_TRUE(ValueTextFits(value, value.dump().size()));
        EXPECT_FALSE(ValueTextFits(value, value.dump().size() - 1));
    }
    // A stored primitive's text is the JSON library's.
    const json primitives[] = {true, false, 0, -17, std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::uint64_t>::max(), 2.5, 0.1, 1e-300, -1.5e300, 1e21, 123456.789,
                               std::numeric_limits<double>::quiet_NaN(), "", "t\"e\nx\x01t \xc3\xa9"};
    // Starts with old content, and the same string is reused for each value: PrimitiveText must
    // replace what is there, not append to it.
    std::string text = "kept from before";
    // JSON has no NaN, and the library writes it as null, so text and size must follow that here.
    for (const json& value : primitives) {
        SCOPED_TRACE(value.dump());
        PrimitiveText(value, text);
        EXPECT_EQ(text, value.dump());
        EXPECT_EQ(ValueTextSize(value, 1u << 20), value.dump().size());
    }
    // A leaf or an empty map is 0 deep, and each map or list around something adds 1. The longest
    // branch counts: a, then b, then a list gives 3, whatever c holds. A placeholder counts as a
    // leaf.
    EXPECT_EQ(ValueDepth(1, 32), 0u);
    EXPECT_EQ(ValueDepth(json::object(), 32), 0u);
    EXPECT_EQ(ValueDepth({{"a", 1}}, 32), 1u);
    EXPECT_EQ(ValueDepth({{"a", {{"b", json::array({1})}}}, {"c", 1}}, 32), 3u);
    EXPECT_EQ(ValueDepth(ServerValue::Timestamp(), 32), 0u);
    json deep = 1;
    for (int i = 0; i < 100'000; ++i) deep = json::array({std::move(deep)});
    // The count stops one past the limit: 33 means "more than 32", not the real depth of 100,000.
    EXPECT_EQ(ValueDepth(deep, 32), 33u);
    // The full text would be 200,001 bytes, but the caller learns no more than that it exceeds the
    // cap of 1,000.
    EXPECT_GT(ValueTextSize(deep, 1000), 1000u);
}

}  // namespace
}  // namespace platform::database
