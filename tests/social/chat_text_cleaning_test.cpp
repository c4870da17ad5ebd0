// The chat window's cleaning of a line: what it removes, replaces and cuts, and that a cleaned
// line never reads as markup and cleans to itself.
#include "social/chat_text_cleaning.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/text.h"
#include "engine/ui/rich_text.h"

namespace {

using game::ChatTextCleaning;

// The count is in pieces, not characters: Repeat("abcde", 15) is 75 characters long. A count of
// zero or less gives an empty string.
std::string Repeat(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

struct Row {
    const char* name;
    std::string text;
    std::string cleaned;
};

// Both table tests share these rows: one compares the results, the other feeds the same texts to
// ExpectClean. The static is built at the first call and lives until the program ends, so the
// reference stays valid.
const std::vector<Row>& Rows() {
    // Lengths count UTF-16 units, and U+1F600 takes two. After 59 letters it would end at unit 61
    // and is dropped whole; after 58 it ends at 60 and stays. In the last row the cut leaves 58
    // letters and two blanks, trimmed to 58 letters; joining the blanks first would give exactly
    // 60 units and keep the "b". The control-character row splits its literal because "\x01b"
    // would be read as the single escape 0x1B.
    static const std::vector<Row> rows = {
        {"an honest line stays as it is", "hello | world 안녕 こんにちは", "hello | world 안녕 こんにちは"},
        {"trimmed", "  hi  ", "hi"},
        {"spaces only", "     ", ""},
        {"empty", "", ""},
        {"a colour tag", "<color=#FF0000>red</color> text", "red text"},
        {"a closing tag alone and a size", "a</b><size=80>big", "abig"},
        {"a tag formed by removing one", "<<b>b>x<co<i>lor=red>y", "xy"},
        {"a tag formed by removing an invisible character", "<b\u200B>bold", "bold"},
        {"not a tag: a comparison", "1 < 2 > 0", "1 < 2 > 0"},
        {"a tag that leaves a blank in front", "<b> hi", "hi"},
        {"control characters, direction overrides, the byte-order mark", "a\x01" "b\u202Ec\uFEFFd\re", "abcde"},
        {"tabs and line breaks become spaces", "a\tb\nc", "a b c"},
        {"runs of white space become one", "a  \t b\u3000\u3000c", "a b c"},
        {"a lone wide space stays", "a\u3000b", "a\u3000b"},
        {"dashes, ellipsis, bullet, tilde", "a\u2013b\u2014c\u2026\u2022\uFF5E", "a-b-c...\u30FB~"},
        {"75 characters keep their first 60", Repeat("abcde", 15), Repeat("abcde", 12)},
        {"a character above U+FFFF across unit 60 is left out whole", Repeat("a", 59) + "\U0001F600b",
         Repeat("a", 59)},
        {"a character above U+FFFF ending at unit 60 stays", Repeat("a", 58) + "\U0001F600b", Repeat("a", 58) + "\U0001F600"},
        {"a cut that ends in a blank is trimmed", Repeat("a", 59) + " bcd", Repeat("a", 59)},
        {"the cut comes before runs are joined", Repeat("a", 58) + "    b", Repeat("a", 58)},
    };
    return rows;
}

TEST(ChatTextCleaning, EachStepAsATable) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChatTextCleaning::SanitizeMessage(row.text), row.cleaned);
    }
}

// What the window shows of any text holds no markup, is at most 60 units long, and cleaning it
// again changes nothing: the line a player sends arrives as it was shown to them.
void ExpectClean(const std::string& text) {
    const std::string cleaned = ChatTextCleaning::SanitizeMessage(text);
    EXPECT_EQ(ChatTextCleaning::SanitizeMessage(cleaned), cleaned) << text;
    EXPECT_EQ(engine::ui::RichText::StripMarkup(cleaned), cleaned) << text;
    EXPECT_EQ(engine::ui::RichText::RemoveTags(cleaned), cleaned) << text;
    // The limit is checked in UTF-16 units; the byte size of the string can be well above 60 for
    // Korean or Japanese text.
    EXPECT_LE(engine::text::Utf16Length(cleaned), ChatTextCleaning::kMaxLength) << text;
    EXPECT_EQ(engine::text::Trim(cleaned), cleaned) << text;
}

TEST(ChatTextCleaning, ACleanedLineHoldsNoMarkupAndCleansToItself) {
    for (const Row& row : Rows()) ExpectClean(row.text);
    // Tags are broken into fragments so that random joins form whole, nested and half-open ones,
    // with invisible characters and substituted signs between them.
    const std::vector<std::string> pieces = {"<", ">", "/", "b", "i", "color=", "#FF0000", "red", "size=", "12", "'",
                                             "\"", " ", "\t", "\n", "\u200B", "\u2026", "\u2013", "\uFF5E", "\u3000",
                                             "\U0001F600", "x", "\x01", "\xff"};
    std::mt19937 random(30);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Up to 39 pieces, enough for many texts to pass 60 units, so the cut falls at random
        // places, also inside tags and surrogate pairs.
        for (int i = static_cast<int>(random() % 40); i > 0; --i) text += pieces[random() % pieces.size()];
        ExpectClean(text);
    }
}

// Guards the table against later additions. A replacement holding an angle bracket could complete
// a tag, and one holding another row's source would be replaced again at the next cleaning, so a
// cleaned line would no longer clean to itself.
TEST(ChatTextCleaning, TheTableCanFormNeitherASourceNorATag) {
    for (const auto& substitution : ChatTextCleaning::kSubstitutions) {
        SCOPED_TRACE(std::string(substitution.from));
        EXPECT_EQ(substitution.to.find_first_of("<>"), std::string_view::npos);
        // The inner loop includes the row itself, so a replacement may not contain its own source
        // either. An empty source fails too, since an empty string is found in any text.
        for (const auto& other : ChatTextCleaning::kSubstitutions) {
            EXPECT_EQ(substitution.to.find(other.from), std::string_view::npos);
        }
    }
}

}  // namespace
