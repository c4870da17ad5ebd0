// The shape every nickname has, whatever the language it was made in: its length, the characters
// of its language's pattern, none that a database key or a chat field refuses. The start-up's
// nickname rules add the selected language, forbidden words and the font; a name typed by
// another player (an invitation's target) is held to this shape alone before it is looked up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

struct NicknameForm {
    // Lengths are counted in UTF-16 code units.
    static constexpr std::size_t kMinLength = 2;
    static constexpr std::size_t kMaxLength = 8;
    // Characters no nickname may hold whatever the pattern: a nickname is a database key (which
    // refuses these and every control character) and a field of chat messages (split on '|').
    static constexpr std::string_view kRefusedCharacters = "/.#$[]|";
    // Anchored patterns, matched on code points. The default language: Hangul syllables, Latin
    // letters and digits.
    static constexpr std::string_view kDefaultLanguagePattern = "^[0-9A-Za-z\\uAC00-\\uD7A3]+$";
    // The other languages: Latin letters, digits, hiragana, katakana with the prolonged-sound
    // mark, and the unified ideographs.
    static constexpr std::string_view kOtherLanguagesPattern =
        "^[0-9A-Za-z\\u3041-\\u3096\\u30A1-\\u30FA\\u30FC\\u4E00-\\u9FFF]+$";

    // The characters neither pattern allows, as one class: what a typed nickname loses.
    static constexpr std::string_view kNotANicknameCharacterPattern =
        "[^0-9A-Za-z\\uAC00-\\uD7A3\\u3041-\\u3096\\u30A1-\\u30FA\\u30FC\\u4E00-\\u9FFF]";

    [[nodiscard]] static std::size_t Length(std::string_view nickname);
    // A control character or one of kRefusedCharacters.
    [[nodiscard]] static bool HoldsRefusedCharacter(std::string_view nickname);
    // `pattern` is one of the two above; it must cover the whole nickname.
    [[nodiscard]] static bool MatchesPattern(std::string_view nickname, std::string_view pattern);
    // `text` without every character that kNotANicknameCharacterPattern matches.
    [[nodiscard]] static std::string RemoveNonNicknameCharacters(std::string_view text);
    // 2 to 8 units, the default language's or the other languages' pattern, no refused
    // character, one database key.
    [[nodiscard]] static bool IsWellFormed(std::string_view nickname);
};

}  // namespace game
