/*
 * Checks the UTF-8 helpers: decoding and encoding, UTF-16 conversion, lengths, truncation,
 * trimming, splitting, ASCII case and replacement. Most tests run a table of inputs through
 * several functions and compare them with each other as well as with the expected values, so that
 * counting, converting and cutting agree. Invalid bytes are replaced by U+FFFD when text is
 * decoded or sanitized, but truncation and trimming leave them as they are.
 */
#include "engine/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace text = engine::text;

namespace {

// Short, so that the expected code points in the table below stay readable.
constexpr char32_t R = text::ReplacementCharacter;

// A copy of `bytes` in a heap block of exactly its size, so the sanitizer build catches any read
// past the end.
struct ExactBuffer {
    // Empty input still allocates one byte, while size stays 0 and nothing is copied. No
    // terminator is added, so the block must be read by its size.
    explicit ExactBuffer(const std::string& bytes)
        : data(std::make_unique<char[]>(bytes.size() + (bytes.empty() ? 1 : 0))), size(bytes.size()) {
        std::memcpy(data.get(), bytes.data(), bytes.size());
    }
    // Borrows the block, so a view must not outlive its buffer.
    std::string_view view() const { return {data.get(), size}; }
    std::unique_ptr<char[]> data;
    std::size_t size;
};

// One decoding example: codePoints is the expected result including replacements, and valid tells
// whether the bytes were well formed as given.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string codePoints;
    bool valid;
};

// A sequence cut short gives one replacement for the part that could have begun a character: E2 82
// gives one. Bytes that cannot begin one are replaced singly: A0 may not follow ED, so ED A0 80
// gives three. Literals such as "a\x80" "b" are split because a hex escape would otherwise take in
// the b.
const std::vector<DecodeCase> decodeCases = {
    {"ascii", "abc", U"abc", true},
    {"two bytes", "\xC3\xA9", U"\u00E9", true},
    {"three bytes", "\xED\x95\x9C", U"\uD55C", true},
    {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600", true},
    {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
    {"a real replacement character", "\xEF\xBF\xBD", U"\uFFFD", true},
    {"stray continuation", "a\x80" "b", {U'a', R, U'b'}, false},
    {"cut off at the end", "a\xE2\x82", {U'a', R}, false},
    {"cut off before ascii", "\xE2\x82" "a", {R, U'a'}, false},
    {"cut off four-byte", "\xF0\x9F\x98", {R}, false},
    {"overlong two bytes", "\xC0\xAF", {R, R}, false},
    {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}, false},
    {"surrogate", "\xED\xA0\x80", {R, R, R}, false},
    {"above the last code point", "\xF4\x90\x80\x80", {R, R, R, R}, false},
    {"unused lead byte", "\xF5\xFF", {R, R}, false},
};

}  // namespace

TEST(Text, DecodesAndReplacesInvalidSequences) {
    for (const auto& row : decodeCases) {
        SCOPED_TRACE(row.name);
        const ExactBuffer buffer(row.bytes);
        EXPECT_EQ(text::ToCodePoints(buffer.view()), row.codePoints);
        EXPECT_EQ(text::CodePointCount(buffer.view()), row.codePoints.size());
        EXPECT_EQ(text::IsValidUtf8(buffer.view()), row.valid);
        const std::string sanitized = text::SanitizeUtf8(buffer.view());
        // Sanitizing must equal decoding and encoding again, so both have to place replacements
        // identically.
        EXPECT_EQ(sanitized, text::FromCodePoints(row.codePoints));
        EXPECT_TRUE(text::IsValidUtf8(sanitized));
        // Only valid rows can return to their own bytes; in the others the original bytes have
        // become U+FFFD.
        if (row.valid) {
            EXPECT_EQ(text::FromCodePoints(row.codePoints), row.bytes);
        }
        // Every other view: each must decode without reading past its end.
        for (std::size_t cut = 0; cut <= row.bytes.size(); ++cut) {
            (void)text::ToCodePoints(buffer.view().substr(0, cut));
            (void)text::Utf16Length(buffer.view().substr(0, cut));
        }
    }
}

TEST(Text, EncodesOnlyScalarValues) {
    std::string out;
    // The first surrogate and the first value above U+10FFFF each become EF BF BD. 0x7F and 0x80
    // then sit on either side of the step from one byte to two.
    text::AppendUtf8(out, 0xD800);
    text::AppendUtf8(out, 0x110000);
    text::AppendUtf8(out, 0x7F);
    text::AppendUtf8(out, 0x80);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD\x7F\xC2\x80");
}

TEST(Text, ConvertsToAndFromUtf16) {
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    EXPECT_EQ(text::ToUtf16("a\xED\x95\x9C\xF0\x9F\x98\x80"), (std::u16string{u'a', 0xD55C, 0xD83D, 0xDE00}));
    EXPECT_EQ(text::FromUtf16(std::u16string{u'a', 0xD55C, 0xD83D, 0xDE00}), "a\xED\x95\x9C\xF0\x9F\x98\x80");
    // Lone surrogates: a high one at the end, a low one alone, a pair in the wrong order.
    EXPECT_EQ(text::FromUtf16(std::u16string{u'x', 0xD83D}), "x\xEF\xBF\xBD");
    // Neither unit finds its partner: DE00 has no high surrogate before it, and D83D is followed
    // by y. Each is replaced alone and y survives.
    EXPECT_EQ(text::FromUtf16(std::u16string{0xDE00, 0xD83D, u'y'}), "\xEF\xBF\xBD\xEF\xBF\xBDy");
}

TEST(Text, LengthsCountUtf16UnitsAndCodePoints) {
    struct Case {
        const char* text;
        std::size_t units;
        std::size_t codePoints;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"Hero", 4, 4},
        {"\xED\x95\x9C\xEA\xB8\x80", 2, 2},          // two Hangul syllables
        {"\xF0\x9F\x98\x80", 2, 1},                  // one emoji above U+FFFF
        {"a\xF0\x9F\x98\x80" "b", 4, 3},
        {"e\xCC\x81", 2, 2},                         // a combining accent is its own unit
        {"\xFF\xFE", 2, 2},                          // invalid bytes read as U+FFFD each
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(text::Utf16Length(row.text), row.units);
        EXPECT_EQ(text::CodePointCount(row.text), row.codePoints);
        // The length is counted separately from the conversion, so the two are held to the same
        // answer, invalid bytes included.
        EXPECT_EQ(text::Utf16Length(row.text), text::ToUtf16(row.text).size());
    }
}

TEST(Text, TruncationKeepsWholeCharacters) {
    struct Case {
        const char* text;
        std::size_t limit;
        const char* byCodePoints;
        const char* byUtf16;
    };
    // The two limits differ once a character needs a surrogate pair. With limit 2, the code point
    // cut keeps a and the emoji, while the UTF-16 cut stops after a, since 1 + 2 units exceed 2.
    const Case cases[] = {
        {"abc", 0, "", ""},
        {"abc", 2, "ab", "ab"},
        {"abc", 10, "abc", "abc"},
        {"\xED\x95\x9C\xEA\xB8\x80", 1, "\xED\x95\x9C", "\xED\x95\x9C"},
        {"a\xF0\x9F\x98\x80" "b", 2, "a\xF0\x9F\x98\x80", "a"},  // the emoji would straddle the cut
        {"a\xF0\x9F\x98\x80" "b", 3, "a\xF0\x9F\x98\x80" "b", "a\xF0\x9F\x98\x80"},
        {"a\xE2\x82" "b", 2, "a\xE2\x82", "a\xE2\x82"},  // a broken sequence counts as one
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.text << " / " << row.limit);
        EXPECT_EQ(text::TruncateCodePoints(row.text, row.limit), row.byCodePoints);
        EXPECT_EQ(text::TruncateUtf16(row.text, row.limit), row.byUtf16);
    }
}

TEST(Text, Utf16TruncationIsTheLongestFittingPrefixAtEveryLimit) {
    const std::string mixed = "Hi \xF0\x9F\x98\x80\xED\x95\x9C\xF0\x9F\x8E\xAE!\xC3\xA9";
    const std::u32string all = text::ToCodePoints(mixed);
    // The text has 10 units, so limits 0 to 11 are tried, the last one beyond its end. At limit 4
    // only the first three characters fit, as the emoji after them would make 5.
    for (std::size_t limit = 0; limit <= text::Utf16Length(mixed) + 1; ++limit) {
        SCOPED_TRACE(limit);
        const std::string cut = text::TruncateUtf16(mixed, limit);
        ASSERT_TRUE(mixed.starts_with(cut));
        EXPECT_TRUE(text::IsValidUtf8(cut));
        EXPECT_LE(text::Utf16Length(cut), limit);
        const std::size_t kept = text::CodePointCount(cut);
        // One more character must break the limit, which proves the prefix is the longest. When
        // everything was kept there is no next character to try.
        if (kept < all.size()) {
            EXPECT_GT(text::Utf16Length(text::FromCodePoints(all.substr(0, kept + 1))), limit);
        }
    }
}

TEST(Text, TrimsAsciiAndUnicodeWhiteSpace) {
    struct Case {
        const char* text;
        const char* both;
        const char* start;
        const char* end;
    };
    // Hair space and zero-width space differ only in their last byte, 8A against 8B, so white
    // space has to be recognised by whole code points.
    const Case cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t\n\v\f\r x \r\n", "x", "x \r\n", "\t\n\v\f\r x"},
        // ideographic space, no-break space, en quad; next line, narrow no-break space, hair space
        {"\xE3\x80\x80\xC2\xA0\xE2\x80\x80name\xC2\x85\xE2\x80\xAF\xE2\x80\x8A", "name",
         "name\xC2\x85\xE2\x80\xAF\xE2\x80\x8A", "\xE3\x80\x80\xC2\xA0\xE2\x80\x80name"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B",
         "\xE2\x80\x8Bx\xE2\x80\x8B"},  // zero-width space is not white space
        {" \xFF ", "\xFF", "\xFF ", " \xFF"},  // invalid bytes are content and stay as they are
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(text::Trim(row.text), row.both);
        EXPECT_EQ(text::TrimStart(row.text), row.start);
        EXPECT_EQ(text::TrimEnd(row.text), row.end);
    }
}

TEST(Text, SplitKeepsEmptyFieldsAndJoinUndoesIt) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> fields;
    };
    // There is one field more than there are separators, which lets Join restore the text exactly.
    // Separators are taken from the left: a:::b uses the first two colons and leaves the third in
    // the second field.
    const std::vector<Case> cases = {
        {"a||b", "|", {"a", "", "b"}},
        {"", "|", {""}},
        {"|", "|", {"", ""}},
        {"abc", "|", {"abc"}},
        {"a::b::", "::", {"a", "b", ""}},
        {"a:::b", "::", {"a", ":b"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << '"' << row.text << "\" on \"" << row.separator << '"');
        const auto fields = text::Split(row.text, row.separator);
        EXPECT_EQ(fields, row.fields);
        EXPECT_EQ(text::Join(fields, row.separator), row.text);
    }
    // An empty separator splits nothing and gives the whole text as one field.
    EXPECT_EQ(text::Split("a|b", ""), std::vector<std::string>{"a|b"});
    EXPECT_EQ(text::Join(std::vector<int>{1, 2, 3}, ", "), "1, 2, 3");
    EXPECT_EQ(text::Join(std::vector<std::string>{}, ", "), "");
}

TEST(Text, AsciiCaseLeavesOtherCharactersAlone) {
    // Both accented letters have case forms of their own, yet their bytes must come through
    // unchanged in either direction.
    const std::string mixed = "\xC3\x80Hero-\xC3\x89z9";  // "ÀHero-Éz9"
    EXPECT_EQ(text::ToLowerAscii(mixed), "\xC3\x80hero-\xC3\x89z9");
    EXPECT_EQ(text::ToUpperAscii(mixed), "\xC3\x80HERO-\xC3\x89Z9");
}

TEST(Text, ReplaceAllReplacesEveryOccurrenceOnce) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // The search resumes after each match: in aaa the first two letters become b and the single a
    // left over cannot match.
    const Case cases[] = {
        {"a.b.c", ".", "::", "a::b::c"},
        {"aaa", "aa", "b", "ba"},     // left to right, no overlap
        {"xx", "x", "xx", "xxxx"},    // the replacement is not searched again
        {"abc", "", "x", "abc"},      // an empty pattern matches nothing
        {"", "a", "b", ""},
        {"abc", "abc", "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.text << " " << row.from << " " << row.to);
        EXPECT_EQ(text::ReplaceAll(row.text, row.from, row.to), row.expected);
    }
}
