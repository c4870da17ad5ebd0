/*
 * Checks the nickname rules, their localised messages and the test for glyphs a font can draw. The
 * validator takes the language from the current world's localisation, so each case selects a
 * locale before it calls in. ValidateNickname applies length, then allowed characters, then
 * forbidden words, and reports the first rule that fails. CheckFontSupport is a separate step that
 * looks up Hangul syllables in a font's prepared tables and in its direct fallbacks.
 */
#include "startup/nickname_validator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/world.h"
#include "platform/font_asset.h"
#include "platform/localization.h"

namespace {

using game::NicknameErrorKeys;
using game::NicknameValidator;

// The scope makes world the current one, which both SelectLanguage and the validator depend on.
class NicknameValidatorTest : public ::testing::Test {
protected:
    void SelectLanguage(const char* code) { platform::Localization::Current().SetSelectedLocale(std::string(code)); }

    engine::World world;
    engine::WorldScope scope{world};
    NicknameValidator validator;
};

// One row of the rule table: a nickname, the language it is judged in, and the key of the first
// rule it breaks.
struct RuleCase {
    const char* name;
    const char* language;  // "" leaves no locale selected: the default language
    const char* nickname;
    std::string_view failedKey;  // empty: valid
};

TEST_F(NicknameValidatorTest, RulesInOrderLengthPatternForbiddenWords) {
    // Length is counted in UTF-16 units and must be 2 to 8. Seven Latin letters plus one character
    // beyond U+FFFF make 7 + 2 = 9 units and fail, though only eight characters are visible.
    // Several rows break two rules at once to fix the order: "a" in Korean is valid in pattern but
    // short, and "admin!" holds a forbidden word but fails on its "!".
    const RuleCase cases[] = {
        {"two units pass", "ko", "가나", {}},
        {"one unit is too short", "ko", "가", NicknameErrorKeys::TooShort},
        {"empty is too short", "ko", "", NicknameErrorKeys::TooShort},
        {"eight units pass", "ko", "가나다라마바사아", {}},
        {"nine units are too long", "ko", "가나다라마바사아자", NicknameErrorKeys::TooLong},
        {"a character beyond U+FFFF counts two units", "en", "abcdefg\xF0\x9F\x98\x80", NicknameErrorKeys::TooLong},
        {"length before pattern", "ko", "a", NicknameErrorKeys::TooShort},
        {"Hangul, Latin and digits in the default language", "ko", "용사Hero1", {}},
        {"no locale selected reads as the default language", "", "용사12", {}},
        {"a valid prefix does not make a valid nickname", "ko", "용사 1", NicknameErrorKeys::InvalidCharacters},
        {"a valid suffix does not either", "ko", "!용사", NicknameErrorKeys::InvalidCharacters},
        {"a lone jamo is not a syllable", "ko", "ㄱㄴ", NicknameErrorKeys::InvalidCharacters},
        {"kana are not allowed in the default language", "ko", "あいう", NicknameErrorKeys::InvalidCharacters},
        {"kana and kanji in Japanese", "ja", "ゆうしゃ勇者", {}},
        {"katakana with the long mark", "ja", "ヒーロー", {}},
        {"Hangul is not allowed in English", "en", "용사", NicknameErrorKeys::InvalidCharacters},
        {"Latin and digits in English", "en", "Hero99", {}},
        {"invalid UTF-8 is refused", "en", "ab\xFF", NicknameErrorKeys::InvalidCharacters},
        {"a forbidden word in other case", "en", "xAdMiNx", NicknameErrorKeys::ForbiddenWord},
        {"a forbidden word inside a longer name", "ko", "나는운영자다", NicknameErrorKeys::ForbiddenWord},
        {"a Japanese forbidden word", "ja", "運営です", NicknameErrorKeys::ForbiddenWord},
        {"pattern before forbidden words", "en", "admin!", NicknameErrorKeys::InvalidCharacters},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.language == '\0') {
            // Clears the locale chosen by the previous row, which would otherwise still apply.
            platform::Localization::Current().SetSelectedLocale(std::nullopt);
        } else {
            SelectLanguage(c.language);
        }
        // A leftover text shows whether the validator clears the message for a valid nickname
        // instead of leaving it untouched.
        std::string message = "stale";
        const bool valid = validator.ValidateNickname(c.nickname, message);
        EXPECT_EQ(valid, c.failedKey.empty());
        // The code is read back because it has a value even when no locale is selected.
        const std::string code = platform::Localization::Current().CurrentCode();
        EXPECT_EQ(message, c.failedKey.empty() ? "" : NicknameValidator::GetValidationMessage(c.failedKey, code));
    }
}

TEST_F(NicknameValidatorTest, NoLanguageAdmitsADatabaseKeyOrChatSeparatorCharacter) {
    // Each of these would write elsewhere in the database or split a chat message.
    const std::string refused[] = {"/", ".", "#", "$", "[", "]", "|", std::string(1, '\0'), "\t", "\x7F", "\xC2\x85"};
    for (const char* language : {"ko", "en", "ja"}) {
        SelectLanguage(language);
        for (const std::string& character : refused) {
            // The cast keeps bytes above 0x7F positive where char is signed: 0xC2 is shown as 194,
            // not -62. Only the first byte of a longer entry is printed.
            SCOPED_TRACE(std::string(language) + " with byte " + std::to_string(static_cast<unsigned char>(character[0])));
            std::string message;
            // With a single character in the middle the name is five units long, inside the
            // limits, so only the character rule can refuse it.
            EXPECT_FALSE(validator.ValidateNickname("ab" + character + "cd", message));
            EXPECT_EQ(message, NicknameValidator::GetValidationMessage(NicknameErrorKeys::InvalidCharacters, language));
        }
    }
}

TEST_F(NicknameValidatorTest, MessagesFollowTheLanguageAndUnknownKeysGetTheGeneralOne) {
    const std::string_view keys[] = {NicknameErrorKeys::TooShort, NicknameErrorKeys::TooLong,
                                     NicknameErrorKeys::InvalidCharacters, NicknameErrorKeys::ForbiddenWord,
                                     NicknameErrorKeys::UnsupportedCharacters};
    for (std::string_view key : keys) {
        SCOPED_TRACE(std::string(key));
        const std::string korean = NicknameValidator::GetValidationMessage(key, "ko");
        const std::string english = NicknameValidator::GetValidationMessage(key, "en");
        const std::string japanese = NicknameValidator::GetValidationMessage(key, "ja");
        EXPECT_NE(korean, english);
        EXPECT_NE(korean, japanese);
        EXPECT_NE(english, japanese);
        // The messages know the locale code "ja", not "jp", so "jp" falls back to the Korean text
        // like an unrecognised language.
        EXPECT_EQ(NicknameValidator::GetValidationMessage(key, "jp"), korean);  // any other code
    }
    const std::string general = NicknameValidator::GetValidationMessage("somethingElse", "en");
    EXPECT_FALSE(general.empty());
    // The general message is the same for English and Japanese, and an unknown key must still give
    // some text.
    EXPECT_EQ(NicknameValidator::GetValidationMessage("", "ja"), general);
}

// Adds a font with hand-written tables to the validator fixture, so that each way a syllable can
// be undrawable has its own character.
class NicknameFontTest : public NicknameValidatorTest {
protected:
    static constexpr char32_t kGa = U'\uAC00';    // 가
    static constexpr char32_t kNa = U'\uB098';    // 나
    static constexpr char32_t kDa = U'\uB2E4';    // 다
    static constexpr char32_t kRa = U'\uB77C';    // 라

    NicknameFontTest() {
        // The nickname font as the editor left it: 가 drawn, 나 with glyph index 0, 다 with an
        // empty glyph, 라 with no entry at all.
        font->SetCharacterEntry(kGa, 1);
        // Only this syllable has both a non-zero index and a glyph with an area, 10 by 12.
        font->SetGlyphEntry({.index = 1, .rect = {0, 0, 10, 12}});
        font->SetCharacterEntry(kNa, 0);
        font->SetCharacterEntry(kDa, 3);
        // The entry exists and its index is valid, but the width is 0, so nothing would be drawn.
        font->SetGlyphEntry({.index = 3, .rect = {20, 0, 0, 12}});
        SelectLanguage("ko");
    }

    // Member initialisers run before the constructor body, so the font exists when the body fills
    // it. It has no source and can only offer what is entered by hand.
    std::shared_ptr<platform::FontAsset> font = std::make_shared<platform::FontAsset>("nickname", nullptr);
};

TEST_F(NicknameFontTest, EverySyllableMustBeDrawableByTheFontOrAFallback) {
    auto fallback = std::make_shared<platform::FontAsset>("fallback", nullptr);
    // Index 7 gets no glyph entry here, yet the fallback is expected to count: for a fallback a
    // non-zero character entry is enough.
    fallback->SetCharacterEntry(kNa, 7);
    auto missing = std::shared_ptr<platform::FontAsset>();

    struct Case {
        const char* name;
        const char* nickname;
        bool withFallback;
        bool expected;
    } cases[] = {
        {"drawn by the font", "가가", false, true},
        {"non-Hangul characters are not checked", "가Ab1", false, true},
        {"glyph index 0 counts as missing", "가나", false, false},
        {"glyph index 0 passes through a fallback", "가나", true, true},
        {"a glyph of zero width counts as missing", "가다", true, false},
        {"no entry and no fallback has it", "라가", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The font is shared by all cases, so fallbacks from the previous one must be removed
        // first.
        font->fallbackFontAssetTable.clear();
        if (c.withFallback) font->fallbackFontAssetTable = {missing, fallback};  // a missing entry is skipped
        std::string message = "stale";
        // For example, "가다" passes on its first syllable, then 다 maps to glyph 3 of width 0, and
        // the fallback holds only 나, so the name is refused even with a fallback.
        EXPECT_EQ(validator.CheckFontSupport(c.nickname, font.get(), message), c.expected);
        EXPECT_EQ(message, c.expected ? "" : NicknameValidator::GetValidationMessage(
                                                 NicknameErrorKeys::UnsupportedCharacters, "ko"));
    }
}

TEST_F(NicknameFontTest, OnlyTheDefaultLanguageIsCheckedAndNoFontPasses) {
    std::string message;
    // Korean is selected here, so it is the null font alone that lets this name pass.
    EXPECT_TRUE(validator.CheckFontSupport("라라", nullptr, message));
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        SelectLanguage(language);
        // In Korean this font would refuse the same name, since it has no entry for 라. Passing
        // shows that the tables are not consulted for these languages.
        EXPECT_TRUE(validator.CheckFontSupport("라라", font.get(), message));
        EXPECT_EQ(message, "");
    }
}

TEST_F(NicknameFontTest, AFallbackIsAskedWithoutItsOwnFallbacksAndWithoutAdding) {
    // The fallback could add 라 from its source and its own fallback holds it: neither counts.
    auto source = std::make_shared<platform::CoverageTableFontSource>(
        "Test", std::vector<platform::CoverageTableFontSource::Entry>{{kRa, 4, 10, 12}});
    auto fallback = std::make_shared<platform::FontAsset>("fallback", source);
    auto deeper = std::make_shared<platform::FontAsset>("deeper", nullptr);
    deeper->SetCharacterEntry(kRa, 9);
    fallback->fallbackFontAssetTable = {deeper};
    // The chain is font, fallback, deeper. 라 is entered only in the last one, two links away,
    // while the search goes one link down.
    font->fallbackFontAssetTable = {fallback};

    std::string message;
    EXPECT_FALSE(validator.CheckFontSupport("라가", font.get(), message));
    EXPECT_FALSE(fallback->characterLookupTable().contains(kRa));  // nothing was drawn into it
}

}  // namespace
