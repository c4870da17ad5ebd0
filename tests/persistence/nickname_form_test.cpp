// The shape of a nickname: the filter of typed nicknames keeps exactly the characters one of the
// two language patterns allows.
#include "persistence/nickname_form.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text.h"

namespace {

using game::NicknameForm;

// Encodes one code point as UTF-8 and matches it as a whole nickname. This works as a test of
// single characters because the patterns accept a text of one character.
bool AnyPatternAllows(char32_t c) {
    std::string one;
    engine::text::AppendUtf8(one, c);
    return NicknameForm::MatchesPattern(one, NicknameForm::kDefaultLanguagePattern) ||
           NicknameForm::MatchesPattern(one, NicknameForm::kOtherLanguagesPattern);
}

// The patterns themselves supply the expected text, so the filter cannot drift from them on any
// character up to U+FFFF. Surrogates are skipped because they have no UTF-8 form.
TEST(NicknameForm, TheTypingFilterKeepsWhatEitherPatternAllowsOverTheWholeBasicPlane) {
    std::string every;
    std::u32string allowed;
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;  // no character
        engine::text::AppendUtf8(every, c);
        if (AnyPatternAllows(c)) allowed.push_back(c);
    }
    // These two lie beyond the basic plane and are added to the input only, so the filter has to
    // drop them.
    for (char32_t c : {U'\U0001F600', U'\U00020000'}) engine::text::AppendUtf8(every, c);
    EXPECT_EQ(NicknameForm::RemoveNonNicknameCharacters(every), engine::text::FromCodePoints(allowed));
}

// Spaces go inside the text as well as at its ends, and full-width letters are not taken for plain
// ones, so that input ends up empty.
TEST(NicknameForm, TheTypingFilterOnTypedTexts) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"  abcdefgh  ", "abcdefgh"}, {"Kim_01!", "Kim01"}, {"용사 の剣", "용사の剣"},
        {"a/b.c#d$e[f]g|h", "abcdefgh"}, {"ｋｉｍ", ""}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NicknameForm::RemoveNonNicknameCharacters(c.typed), c.kept) << c.typed;
}

}  // namespace
