// GUID generation and checking.
#include "engine/guid.h"

#include <random>

namespace engine {

namespace {

// Both NewGuid overloads fill sixteen bytes from a random source and hand them to FormatGuid,
// which overwrites the version and variant bits and writes the text. IsGuid stands apart from that
// path and checks only the shape of a text.
constexpr std::size_t GuidLength = 36;

// Positions in the text: 8 digits put the first hyphen at 8, and each group of 4 puts the next one
// 5 further on.
constexpr bool IsHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

constexpr bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string FormatGuid(GuidBytes bytes) {
    // Six of the 128 bits are lost here and below: a byte 6 of 0xAB becomes 0x4B, a byte 8 of 0xFF
    // becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0Fu) | 0x40u);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3Fu) | 0x80u);  // RFC 4122 variant
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(GuidLength);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // These are byte indices: 4 bytes make 8 digits, so the first hyphen lands at text
        // position 8.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0Fu]);
    }
    return out;
}

std::string NewGuid(Random& random) {
    GuidBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // Masked so that a scripted draw outside 0..65535 still yields two bytes.
        const auto draw = static_cast<std::uint32_t>(random.Range(0, 0x10000)) & 0xFFFFu;
        // High byte first, so a draw of 0x1234 prints as "1234"; changing the order changes the
        // ids a seed gives.
        bytes[i] = static_cast<std::uint8_t>(draw >> 8);
        bytes[i + 1] = static_cast<std::uint8_t>(draw & 0xFFu);
    }
    return FormatGuid(bytes);
}

std::string NewGuid() {
    std::random_device device;
    GuidBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t draw = device();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(draw >> (8 * k));
    }
    return FormatGuid(bytes);
}

bool IsGuid(std::string_view text) {
    if (text.size() != GuidLength) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHyphenPosition(i) ? text[i] != '-' : !IsHexDigit(text[i])) return false;
    }
    return true;
}

}  // namespace engine
