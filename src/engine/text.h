// Text helpers for UTF-8 strings: decoding to code points, lengths in UTF-16 code units (the
// unit in which the game counts nicknames and chat lines), truncation that never splits a
// character, trimming, splitting and small ASCII conversions. Formatting is fmt's job, not ours.
//
// Bad input is handled safely everywhere: an invalid or cut-off UTF-8 sequence reads as one
// U+FFFD per maximal invalid subpart (the Unicode recommended practice), and no function reads
// past the end of its input.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes the code point that starts at byte `pos` and moves `pos` past it. An invalid sequence
// gives ReplacementCharacter and moves past its maximal invalid subpart (at least one byte).
// REQUIRES: pos < text.size().
char32_t DecodeNext(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of `codePoint`; a surrogate or a value above U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

[[nodiscard]] std::u32string ToCodePoints(std::string_view text);
[[nodiscard]] std::string FromCodePoints(std::u32string_view codePoints);

// UTF-16 conversion; a lone surrogate in the input becomes U+FFFD.
[[nodiscard]] std::u16string ToUtf16(std::string_view text);
[[nodiscard]] std::string FromUtf16(std::u16string_view units);

[[nodiscard]] bool IsValidUtf8(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD; valid text comes back unchanged.
[[nodiscard]] std::string SanitizeUtf8(std::string_view text);

[[nodiscard]] std::size_t CodePointCount(std::string_view text);
// Length in UTF-16 code units: a character above U+FFFF counts 2, any other (and each invalid
// sequence, read as U+FFFD) counts 1.
[[nodiscard]] std::size_t Utf16Length(std::string_view text);

// Width in display columns for aligning labels: each UTF-16 code unit counts 1, except that a
// Hangul syllable (U+AC00 to U+D7AF) counts 2, as the game's fonts draw it twice as wide.
[[nodiscard]] std::size_t DisplayColumns(std::string_view text);

// The longest prefix holding at most `maxCodePoints` code points, cut between characters.
[[nodiscard]] std::string TruncateCodePoints(std::string_view text, std::size_t maxCodePoints);
// The longest prefix whose UTF-16 length is at most `maxUnits`, cut between characters: a
// character above U+FFFF that would straddle the limit is left out whole.
[[nodiscard]] std::string TruncateUtf16(std::string_view text, std::size_t maxUnits);

// Unicode white space (the White_Space property: ASCII tab to carriage return and space, next
// line, no-break space, the U+2000 spaces, line and paragraph separators, ideographic space...).
[[nodiscard]] bool IsWhiteSpace(char32_t codePoint);

// Without leading and/or trailing white space.
[[nodiscard]] std::string Trim(std::string_view text);
[[nodiscard]] std::string TrimStart(std::string_view text);
[[nodiscard]] std::string TrimEnd(std::string_view text);

// Every field between separators, empty ones included: "a||b" on "|" gives "a", "", "b"; an
// empty text gives one empty field. An empty separator gives the whole text as one field.
[[nodiscard]] std::vector<std::string> Split(std::string_view text, std::string_view separator);

// The parts (anything fmt can format) with `separator` between them.
template <typename Range>
[[nodiscard]] std::string Join(const Range& parts, std::string_view separator) {
    return fmt::format("{}", fmt::join(parts, separator));
}

[[nodiscard]] inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
[[nodiscard]] inline bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

// Only A-Z and a-z change; every other byte, and so every non-ASCII character, stays as it is.
[[nodiscard]] std::string ToLowerAscii(std::string_view text);
[[nodiscard]] std::string ToUpperAscii(std::string_view text);

// Every non-overlapping occurrence of `from`, left to right, replaced by `to`. An empty `from`
// matches nothing.
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace engine::text
