// The shape of a nickname.
#include "persistence/nickname_form.h"

#include <regex>
#include <string>

#include "engine/text.h"
#include "platform/database/path.h"

namespace game {

namespace {

// Wide copies each code point into one wchar_t, so a 16-bit wchar_t would cut every point above
// U+FFFF down to another character.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "patterns are matched on code points");

std::wstring Wide(std::string_view utf8) {
    std::u32string points = engine::text::ToCodePoints(utf8);
    return {points.begin(), points.end()};
}

const std::wregex& Compiled(std::string_view pattern) {
    // The patterns are constants: compile each once.
    static const std::wregex defaultPattern(Wide(NicknameForm::kDefaultLanguagePattern));
    static const std::wregex otherPattern(Wide(NicknameForm::kOtherLanguagesPattern));
    static const std::wregex filter(Wide(NicknameForm::kNotANicknameCharacterPattern));
    // Patterns are told apart by their text, and anything that is neither the filter nor the
    // default falls through to the other languages' pattern. A further pattern needs its own
    // branch here.
    if (pattern == NicknameForm::kNotANicknameCharacterPattern) return filter;
    return pattern == NicknameForm::kDefaultLanguagePattern ? defaultPattern : otherPattern;
}

}  // namespace

std::size_t NicknameForm::Length(std::string_view nickname) { return engine::text::Utf16Length(nickname); }

bool NicknameForm::HoldsRefusedCharacter(std::string_view nickname) {
    for (char32_t c : engine::text::ToCodePoints(nickname)) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
        // The test for c < 0x80 must come before the cast: U+012F cut to one byte would read as
        // 0x2F, the refused '/'.
        if (c < 0x80 && kRefusedCharacters.find(static_cast<char>(c)) != std::string_view::npos) return true;
    }
    return false;
}

bool NicknameForm::MatchesPattern(std::string_view nickname, std::string_view pattern) {
    return std::regex_match(Wide(nickname), Compiled(pattern));
}

std::string NicknameForm::RemoveNonNicknameCharacters(std::string_view text) {
    // What is left may still be too short, or mix Hangul with kana, which the filter keeps but
    // neither pattern accepts, so the result still has to pass IsWellFormed.
    const std::wstring kept = std::regex_replace(Wide(text), Compiled(kNotANicknameCharacterPattern), L"");
    return engine::text::FromCodePoints(std::u32string(kept.begin(), kept.end()));
}

bool NicknameForm::IsWellFormed(std::string_view nickname) {
    const std::size_t length = Length(nickname);
    if (length < kMinLength || length > kMaxLength) return false;
    if (HoldsRefusedCharacter(nickname) || platform::database::KeyProblem(nickname)) return false;
    return MatchesPattern(nickname, kDefaultLanguagePattern) || MatchesPattern(nickname, kOtherLanguagesPattern);
}

}  // namespace game
