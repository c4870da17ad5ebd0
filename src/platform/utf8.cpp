// A strict UTF-8 decoder (RFC 3629).
#include "platform/utf8.h"

#include <cstdint>

namespace platform {

// Converts between UTF-8 bytes and code points, replacing whatever is not a valid Unicode scalar
// value with U+FFFD instead of stopping. The decoder reads a lead byte, gathers its continuation
// bytes, then checks the value as a whole. Each pass consumes at least one byte, so it ends on
// malformed input too.
std::u32string DecodeUtf8(std::string_view text, bool* valid) {
    std::u32string out;
    // Each code point takes at least one byte, so this reservation is always enough.
    out.reserve(text.size());
    bool allValid = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        }
        int taken = 1;
        // Length is still 0 for a stray continuation byte or a lead of 0xF8 and above; that single
        // byte is then replaced on its own.
        bool ok = length > 0;
        while (ok && taken < length) {
            if (i + taken >= text.size()) {
                ok = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + taken]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
            ++taken;
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte
        // sequence must reach. As the check follows the gathering, such a sequence yields one
        // replacement, not one per byte.
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(cp);
            i += static_cast<std::size_t>(length);
        } else {
            // For E2 82 41 two bytes are taken before 41 breaks the sequence; they become one
            // U+FFFD, and 41 is then decoded as "A".
            out.push_back(U'\uFFFD');
            allValid = false;
            i += static_cast<std::size_t>(taken);  // resynchronise at the first byte that broke the sequence
        }
    }
    if (valid) *valid = allValid;
    return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        // Replaced before the length is chosen, so surrogates and values past U+10FFFF come out as
        // the three bytes of U+FFFD.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // U+00E9 becomes C3 A9: its top bits (3) go into the lead byte, its low six (0x29)
            // into the continuation.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace platform
