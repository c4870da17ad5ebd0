// UTF-8 decoding and the text helpers built on it.
#include "engine/text.h"

#include <cassert>

namespace engine::text {

namespace {

// Turns UTF-8 bytes into code points and back, and builds the counting, truncating, trimming and
// UTF-16 helpers on that. DecodeNext is the single decoder: the loops here call it until the
// position reaches the end, and they finish because it moves on by at least one byte even over
// invalid input. AppendUtf8 is its counterpart for output. Splitting, replacing and ASCII case
// mapping work on raw bytes and never decode. The functions share no state, so they can be called
// in any order.
constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0u) == 0x80u; }

// A character at or above this needs two UTF-16 units.
constexpr char32_t FirstSupplementary = 0x10000;

std::size_t Utf16Units(char32_t codePoint) { return codePoint >= FirstSupplementary ? 2 : 1; }

// The byte offset after the first `maxUnits` units, counting `unitsOf(codePoint)` per character.
template <typename UnitsOf>
std::size_t PrefixEnd(std::string_view text, std::size_t maxUnits, UnitsOf unitsOf) {
    // The position moves on only once a whole character has fitted, so the result is a character
    // boundary. With UTF-16 units and a limit of 2, "a" followed by U+1F600 and "b" stops at
    // offset 1: the second character would bring the total to 3, and "b" is not tried although it
    // would fit.
    std::size_t pos = 0;
    std::size_t used = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const std::size_t units = unitsOf(DecodeNext(text, next));
        if (used + units > maxUnits) break;
        used += units;
        pos = next;
    }
    return pos;
}

// Drops white space from the chosen ends; a text of white space only becomes empty.
std::string TrimEdges(std::string_view text, bool trimStart, bool trimEnd) {
    // The text's size can't be the start of a character, so it doubles as the mark for "none found
    // yet".
    std::size_t first = text.size();  // where the first non-space character starts
    std::size_t last = 0;             // just past the last non-space character
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        // The decoding itself advances the position, which is why the loop header has no step and
        // this can simply continue. Invalid bytes read as U+FFFD, which is not white space, so
        // trimming stops at them.
        if (IsWhiteSpace(DecodeNext(text, pos))) continue;
        if (first == text.size()) first = at;
        last = pos;
    }
    if (first == text.size()) return std::string();
    const std::size_t begin = trimStart ? first : 0;
    const std::size_t end = trimEnd ? last : text.size();
    // For " a b " the loop leaves first at 1 and last at 4, so trimming both ends copies three
    // bytes, "a b"; inner spaces stay.
    return std::string(text.substr(begin, end - begin));
}

// Maps byte by byte, so UTF-8 stays intact only if the map leaves bytes from 0x80 up alone, as
// both callers' maps do.
template <typename Map>
std::string MapBytes(std::string_view text, Map map) {
    std::string out(text);
    for (char& c : out) c = map(c);
    return out;
}

}  // namespace

char32_t DecodeNext(std::string_view text, std::size_t& pos) {
    assert(pos < text.size());
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass
    // the ASCII test below.
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length;
    char32_t value;
    // The allowed range of the second byte rules out overlong forms, surrogates and values
    // above U+10FFFF; later bytes are plain continuations.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    // C0 and C1 are left out because they could only spell values below 0x80, which a single byte
    // already holds.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        ++pos;  // a stray continuation byte or a lead byte that no valid sequence uses
        return ReplacementCharacter;
    }
    std::size_t i = pos + 1;
    // Each continuation byte adds six bits. E2 82 AC starts with value 2, becomes 0x82 and then
    // 0x20AC. The index stays on the first byte that doesn't fit, so that byte is decoded afresh
    // by the next call: E2 82 followed by "A" gives one U+FFFD, then "A".
    for (std::size_t k = 1; k < length; ++k, ++i) {
        if (i >= text.size()) break;
        const unsigned char b = byteAt(i);
        const bool ok = k == 1 ? (b >= secondLow && b <= secondHigh) : IsContinuation(b);
        if (!ok) break;
        value = (value << 6) | (b & 0x3Fu);
    }
    const bool complete = i - pos == length;
    pos = i;  // past the whole character, or past the maximal invalid subpart
    return complete ? value : ReplacementCharacter;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Replaced before the length is chosen, so U+FFFD takes the three-byte branch like any other
    // value of its size.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = ReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // U+1F600, for example, comes out as F0 9F 98 80.
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string out;
    // A character takes at least one byte, so the byte count is an upper bound and the string
    // never has to grow.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(DecodeNext(text, pos));
    return out;
}

std::string FromCodePoints(std::u32string_view codePoints) {
    std::string out;
    // Only a lower bound here: a non-ASCII character needs two to four bytes, and the string grows
    // as needed.
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) AppendUtf8(out, cp);
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = DecodeNext(text, pos);
        if (cp >= FirstSupplementary) {
            // The 20 bits left after the subtraction are split into two halves of ten. U+1F600
            // leaves 0xF600, which gives D83D and DE00.
            const char32_t v = cp - FirstSupplementary;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            // One unit is enough, and it is never a surrogate, since DecodeNext doesn't return
            // those.
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // The bounds test must come before the reads of the following unit, or a high surrogate at
        // the very end would read past the input.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, FirstSupplementary + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            // The low half has been used up; without this extra step it would come out again as a
            // lone surrogate.
            ++i;
        } else {
            AppendUtf8(out, u);  // a lone surrogate comes out as U+FFFD
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // The start is kept so that the bytes themselves can be compared. Length alone would not
        // do: F0 9F 98, a four-byte character cut short, is also three bytes long.
        const std::size_t at = pos;
        // U+FFFD itself is three bytes; a replacement from one invalid subpart never is.
        if (DecodeNext(text, pos) == ReplacementCharacter && text.substr(at, pos - at) != "\xEF\xBF\xBD") {
            return false;
        }
    }
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    // The result can be longer than the input: a single stray byte becomes the three bytes of
    // U+FFFD.
    return FromCodePoints(ToCodePoints(text));
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) DecodeNext(text, pos);
    return n;
}

std::size_t DisplayColumns(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeNext(text, pos);
        n += c >= 0xAC00 && c <= 0xD7AF ? 2 : Utf16Units(c);
    }
    return n;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size();) n += Utf16Units(DecodeNext(text, pos));
    return n;
}

std::string TruncateCodePoints(std::string_view text, std::size_t maxCodePoints) {
    // Every character costs 1. The cut respects code points only, so a combining mark can be
    // separated from its base letter.
    return std::string(text.substr(0, PrefixEnd(text, maxCodePoints, [](char32_t) { return std::size_t{1}; })));
}

std::string TruncateUtf16(std::string_view text, std::size_t maxUnits) {
    // The bytes of the prefix are copied as they are: an invalid sequence counts as one unit but
    // is not replaced.
    return std::string(text.substr(0, PrefixEnd(text, maxUnits, Utf16Units)));
}

bool IsWhiteSpace(char32_t cp) {
    switch (cp) {
        case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D:
        case 0x0020: case 0x0085: case 0x00A0: case 0x1680:
        case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::string Trim(std::string_view text) { return TrimEdges(text, true, true); }
std::string TrimStart(std::string_view text) { return TrimEdges(text, true, false); }
std::string TrimEnd(std::string_view text) { return TrimEdges(text, false, true); }

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> fields;
    // An empty separator would be found at the same offset every time, and the loop below would
    // never end.
    if (separator.empty()) {
        fields.emplace_back(text);
        return fields;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        fields.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // After a trailing separator the start equals the text's size, which substr accepts, so "a,b,"
    // still ends with an empty field.
    fields.emplace_back(text.substr(start));
    return fields;
}

std::string ToLowerAscii(std::string_view text) {
    return MapBytes(text, [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
}

std::string ToUpperAscii(std::string_view text) {
    return MapBytes(text, [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // Inserted text is never searched again, so `to` may contain `from`. Replacing "aa" by "b" in
    // "aaa" splits it into "" and "a", which join to "ba".
    return Join(Split(text, from), to);
}

}  // namespace engine::text
