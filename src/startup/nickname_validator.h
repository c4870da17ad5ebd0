// Decides whether a text may be a player's nickname before it is registered: its length, the
// characters allowed in the selected language, the forbidden words, and whether the nickname
// font can draw every Hangul syllable. Whether the nickname is taken is for the registry to say.
//
// Every rule reads the current world's language (the selected locale's code, or the default
// code without one).
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "persistence/nickname_form.h"

namespace platform {
class FontAsset;
}

namespace game {

// The keys of the validator's messages.
struct NicknameErrorKeys {
    static constexpr std::string_view TooShort = "tooShort";
    static constexpr std::string_view TooLong = "tooLong";
    static constexpr std::string_view InvalidCharacters = "invalidCharacters";
    static constexpr std::string_view ForbiddenWord = "forbiddenWord";
    static constexpr std::string_view UnsupportedCharacters = "unsupportedCharacters";
};

class NicknameValidator {
public:
    // The shape of every nickname (persistence/nickname_form.h): UTF-16 lengths, and the
    // characters refused whatever the pattern.
    static constexpr std::size_t kMinLength = NicknameForm::kMinLength;
    static constexpr std::size_t kMaxLength = NicknameForm::kMaxLength;
    static constexpr std::string_view kRefusedCharacters = NicknameForm::kRefusedCharacters;
    // The Hangul syllables, the only characters the font check looks at.
    static constexpr char32_t kHangulFirst = U'\uAC00';
    static constexpr char32_t kHangulLast = U'\uD7A3';

    NicknameValidator();

    // Length, pattern (as a whole) and forbidden words, in that order. `message` is empty on
    // success and the message of the first failed rule otherwise.
    bool ValidateNickname(std::string_view nickname, std::string& message) const;

    // Whether every Hangul syllable of the nickname can be drawn with `font` or, failing its
    // own tables, one of its fallbacks. Only default-language nicknames are checked; no font
    // passes everything.
    bool CheckFontSupport(std::string_view nickname, platform::FontAsset* font, std::string& message) const;

    // The allowed-character pattern of a language code (anchored: it covers the whole text).
    [[nodiscard]] static std::string_view GetNicknamePattern(std::string_view languageCode);
    // The message of `key` in the language of `languageCode`; the general message for a key
    // outside the five.
    [[nodiscard]] static std::string GetValidationMessage(std::string_view key, std::string_view languageCode);

    // Whether a character of the nickname may be drawn with `font` (its tables, then its
    // fallbacks asked without their own fallbacks and without adding).
    [[nodiscard]] static bool FontCanDraw(platform::FontAsset& font, char32_t character);

private:
    // Whether the lower-cased nickname holds a forbidden word anywhere.
    [[nodiscard]] bool ContainsForbiddenWord(std::string_view nickname) const;

    std::set<std::string, std::less<>> forbiddenWords;  // lower case
};

}  // namespace game
