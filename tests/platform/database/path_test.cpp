/*
 * Checks what a database key may contain, how text becomes a path, and in which order sibling keys
 * sort. A table of keys goes through KeyProblem, then as a map key in a written value, then as a
 * middle part of a parsed path, and these routes must give the same verdict. The later tests pin
 * one child order, which KeyLess, its three-way Compare and its Probe lookups have to share.
 */
#include "platform/database/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/database/database_error.h"
#include "platform/database/node.h"

namespace platform::database {
namespace {

// The key is a std::string and not a C string, so that a case can hold a NUL byte: "a\0b" is built
// with its length 3, since reading it as a C string would stop after "a".
struct KeyCase {
    const char* name;
    std::string key;
    bool valid;
};

TEST(Path, KeyValidation) {
    const std::vector<KeyCase> cases = {
        {"plain", "heroes", true},
        {"digits", "0", true},
        {"hangul nickname", "\xEC\x9A\xA9\xEC\x82\xAC", true},
        {"space and dash", "my hero-1", true},
        {"longest", std::string(kMaxKeyBytes, 'k'), true},
        {"empty", "", false},
        {"too long", std::string(kMaxKeyBytes + 1, 'k'), false},
        {"slash", "a/b", false},
        {"dot", "a.b", false},
        {"hash", "a#b", false},
        {"dollar", "$a", false},
        {"open bracket", "a[", false},
        {"close bracket", "]a", false},
        {"newline", "a\nb", false},
        {"nul", std::string("a\0b", 3), false},
        {"delete", "a\x7f", false},
        {"c1 control", "a\xC2\x85", false},
        {"bad utf-8", "a\xFF", false},
        {"overlong utf-8", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problem = KeyProblem(c.key);
        EXPECT_EQ(!problem.has_value(), c.valid) << problem.value_or("");
        // The same key inside a written value, where '/' is no separator and is refused too.
        const auto inside = NodeFromJson(nlohmann::json{{"profile", {{c.key, 1}}}}, Path::Parse("users/u1"), 0);
        EXPECT_EQ(inside.ok(), c.valid);
        if (!inside.ok()) {
            EXPECT_EQ(inside.error().code, DatabaseErrorCode::InvalidPath) << inside.error().message;
        }
        // A key refused on its own is refused inside a path ('/' just separates two keys there).
        if (c.key.find('/') != std::string::npos) continue;
        std::string error;
        // The key stands between two good ones because outer slashes are dropped in parsing. The
        // empty key gives "users//profile", whose inner empty part is refused, while "users/"
        // would parse as plain "users".
        const auto path = Path::TryParse("users/" + c.key + "/profile", &error);
        EXPECT_EQ(path.has_value(), c.valid) << error;
        // Parsed below a path, it gives that path's keys and then its own.
        const auto child = Path::Parse("users/u1").TryParseChild("profile/" + c.key + "/level", &error);
        EXPECT_EQ(child.has_value(), c.valid) << error;
        if (child) {
            EXPECT_EQ(child->ToString(), "users/u1/profile/" + c.key + "/level");
        }
    }
    std::string error;
    EXPECT_FALSE(Path::TryParse("users/bad.nick/x", &error));
    // The message must quote the whole offending key and also name the character that made it
    // invalid.
    EXPECT_NE(error.find("\"bad.nick\""), std::string::npos) << error;
    EXPECT_NE(error.find("'.'"), std::string::npos) << error;
    EXPECT_THROW((void)Path::Parse("a//b"), InvalidPathError);
}

TEST(Path, ParsingIgnoresOuterSlashesAndRelatesPaths) {
    EXPECT_EQ(Path::Parse("/users/u1/").ToString(), "users/u1");
    EXPECT_TRUE(Path::Parse("").IsRoot());
    EXPECT_TRUE(Path::Parse("///").IsRoot());
    EXPECT_EQ(Path::Parse("/").Describe(), "/");
    const Path a = Path::Parse("users/u1");
    const Path b = Path::Parse("users/u1/profile/level");
    EXPECT_TRUE(a.IsAncestorOrSelfOf(b));
    EXPECT_FALSE(b.IsAncestorOrSelfOf(a));
    EXPECT_TRUE(b.Overlaps(a));
    EXPECT_FALSE(Path::Parse("users/u10").Overlaps(a));  // a key is whole, not a text prefix
    // The argument counts the keys to skip from the front: dropping "users" and "u1" leaves
    // "profile/level".
    EXPECT_EQ(b.Suffix(2).ToString(), "profile/level");
    EXPECT_EQ(b.Parent().Key(), "profile");
}

TEST(Path, ChildOrderPutsInt32KeysFirstNumerically) {
    std::vector<std::string> keys = {"b", "10", "9", "-1", "a", "007", "2147483648", "2147483647", "-0", "B", "0"};
    std::sort(keys.begin(), keys.end(), KeyLess());
    // 2147483647 is the largest 32-bit integer, so it sorts as a number after 10. 2147483648 is
    // one too many and sorts as text, between "007" and "B".
    const std::vector<std::string> expected = {"-1", "0", "9", "10", "2147483647",
                                               // not 32-bit integers in canonical form: byte order
                                               "-0", "007", "2147483648", "B", "a", "b"};
    EXPECT_EQ(keys, expected);
}

TEST(Path, ChildOrderOfKeysThatOnlyStartLikeNumbers) {
    std::vector<std::string> keys = {"1a", "-", "a1", "-a", "12", "-12", "1", "10x", "~", "\xc3\xa9"};
    std::sort(keys.begin(), keys.end(), KeyLess());
    // Among the text keys "-" (0x2D) precedes the digits, and the key starting with 0xC3 comes
    // after "~" (0x7E). That holds only if bytes compare as unsigned; as signed chars 0xC3 would
    // be negative and sort first.
    const std::vector<std::string> expected = {"-12", "1", "12", "-", "-a", "10x", "1a", "a1", "~", "\xc3\xa9"};
    EXPECT_EQ(keys, expected);
}

// The three-way comparison and a looked-up key order every pair as KeyLess does.
TEST(Path, KeyCompareAgreesWithChildOrder) {
    const std::vector<std::string> keys = {"b",  "10", "9",  "-1", "a",  "007", "2147483648", "2147483647", "-0", "B",
                                           "0",  "1a", "-",  "a1", "-a", "12",  "-12",        "ab",         "abc", "\xc3\xa9"};
    const KeyLess less;
    for (const std::string& a : keys) {
        for (const std::string& b : keys) {
            SCOPED_TRACE(a + " vs " + b);
            const int expected = less(a, b) ? -1 : (less(b, a) ? 1 : 0);
            const int order = KeyLess::Compare(a, b);
            // Compare promises only a sign, so its result is reduced to -1, 0 or 1 before it is
            // matched.
            EXPECT_EQ((order > 0) - (order < 0), expected);
            EXPECT_EQ(less(KeyLess::Probe(a), b), expected < 0);  // a key looked up orders the same
            EXPECT_EQ(less(a, KeyLess::Probe(b)), expected < 0);
        }
    }
}

}  // namespace
}  // namespace platform::database
