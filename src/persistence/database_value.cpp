// Lenient value conversions of the user-node reader.
#include "persistence/database_value.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>


namespace game::DatabaseValue {

namespace {

using json = nlohmann::json;

// Tests fixed codes, so the result doesn't depend on the locale and bytes above 127, negative
// where char is signed, simply don't match.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's buffer, valid only as long as that buffer; text made only
// of white space comes back empty.
std::string_view TrimAscii(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The trimmed text without a leading '+' (from_chars takes '-' but not '+').
std::string_view NumberText(std::string_view text) {
    text = TrimAscii(text);
    // A second sign keeps the plus in place, so "+-5" is refused by from_chars instead of being
    // read as -5; a lone "+" stays and fails the same way.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// Shared by the text branch of IntegerOf and by ParseInt and ParseLong, so all of them accept the
// same texts.
template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
    // Plain digits, as every stored id key is, read at once: nine of them fit any Int here.
    if (!text.empty() && text.size() <= 9) {
        Int out = 0;
        std::size_t i = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') out = out * 10 + (text[i++] - '0');
        // Reached with i short of the end at the first non-digit, as in " 42" or "-7"; the partial
        // value is dropped and the slower path starts again from the whole text.
        if (i == text.size()) return out;
    }
    text = NumberText(text);
    if (text.empty()) return std::nullopt;
    Int out{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops quietly at the first character it can't use, so the end check is what
    // refuses "12abc" and "1.5"; the error code covers overflow, such as "2147483648" for 32 bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

// The json library keeps signed, unsigned and floating numbers as separate types, and each needs
// its own range check before the cast.
template <typename Int>
std::optional<Int> IntegerOf(const json& value) {
    constexpr auto lowest = std::numeric_limits<Int>::min();
    constexpr auto highest = std::numeric_limits<Int>::max();
    switch (value.type()) {
        case json::value_t::number_integer: {
            const auto v = *value.get_ptr<const json::number_integer_t*>();
            if (v < lowest || v > highest) return std::nullopt;
            return static_cast<Int>(v);
        }
        case json::value_t::number_unsigned: {
            const auto v = *value.get_ptr<const json::number_unsigned_t*>();
            // Compared as unsigned, because casting v to a signed type first could turn a huge
            // value negative and let it pass.
            if (v > static_cast<std::uint64_t>(highest)) return std::nullopt;
            return static_cast<Int>(v);
        }
        case json::value_t::number_float: {
            // Rounding comes before the range check: 2.5 gives 2 and 3.5 gives 4, while
            // 2147483647.5 rounds up to 2147483648 and is then refused for 32 bits.
            const double rounded = std::nearbyint(*value.get_ptr<const json::number_float_t*>());  // half to even
            // Int's range as doubles: the upper bound 2^(bits-1) itself is already out of range.
            if (!std::isfinite(rounded) || rounded < static_cast<double>(lowest) ||
                rounded >= -static_cast<double>(lowest)) {
                return std::nullopt;
            }
            return static_cast<Int>(rounded);
        }
        case json::value_t::string:
            // Text isn't rounded: the number 2.5 converts to 2, but the text "2.5" gives nothing.
            return ParseInteger<Int>(value.get_ref<const std::string&>());
        case json::value_t::boolean:
            return static_cast<Int>(value.get<bool>() ? 1 : 0);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::int32_t> ToInt(const json& value) { return IntegerOf<std::int32_t>(value); }
std::optional<std::int64_t> ToLong(const json& value) { return IntegerOf<std::int64_t>(value); }

std::optional<float> ToFloat(const json& value) {
    if (value.is_string()) return ParseFloat(value.get_ref<const std::string&>());
    if (!value.is_number()) return std::nullopt;
    // A double too large for float, such as 1e300, becomes infinite here and is refused by the
    // next check. Flags never get this far, unlike in ToInt.
    const float f = static_cast<float>(value.get<double>());
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<bool> ToBool(const json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Only the two words count in text: the number 1 is true, but the text "1" gives nothing.
    if (value.is_string()) return ParseBool(value.get_ref<const std::string&>());
    if (value.is_number()) return value.get<double>() != 0.0;
    return std::nullopt;
}

std::optional<std::string> ToText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return std::string(value.get<bool>() ? "True" : "False");
    // Must come before the signed test, which is also true for unsigned numbers; there a value
    // above 2^63 - 1 would be printed as negative.
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float()) return fmt::format("{}", value.get<double>());
    return std::nullopt;
}

std::optional<std::string> TextOf(const platform::database::Snapshot& snapshot) {
    if (!snapshot.Exists()) return std::nullopt;
    return ToText(snapshot.Value());
}

std::optional<std::int64_t> ToTimestamp(const json& value) {
    if (value.is_number_integer() || value.is_number_unsigned()) return IntegerOf<std::int64_t>(value);
    if (value.is_number_float()) {
        // Cuts the fraction where ToLong would round: 1999.9 becomes 1999 here and 2000 there.
        const double truncated = std::trunc(value.get<double>());
        // The largest 64-bit integer has no exact double and would round up to 2^63, so the limit
        // is 2^63 itself, excluded at the top and allowed as the negative end.
        constexpr double limit = 9223372036854775808.0;  // 2^63
        if (!std::isfinite(truncated) || truncated < -limit || truncated >= limit) return std::nullopt;
        return static_cast<std::int64_t>(truncated);
    }
    // A flag becomes "True" or "False", which doesn't parse, so it gives nothing here although
    // ToLong reads it as 1 or 0.
    const std::optional<std::string> text = ToText(value);
    return text ? ParseLong(*text) : std::nullopt;
}

std::optional<std::int32_t> ParseInt(std::string_view text) { return ParseInteger<std::int32_t>(text); }
std::optional<std::int64_t> ParseLong(std::string_view text) { return ParseInteger<std::int64_t>(text); }

std::optional<float> ParseFloat(std::string_view text) {
    text = NumberText(text);
    if (text.empty()) return std::nullopt;
    double out = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const float f = static_cast<float>(out);
    // Catches the texts "inf" and "nan", which from_chars accepts, as well as doubles beyond
    // float's range.
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<bool> ParseBool(std::string_view text) {
    const std::string_view trimmed = TrimAscii(text);
    const auto is = [&](std::string_view word) {  // word in lower case; ASCII letter case only
        // Equal lengths also keep the index below inside both texts.
        if (trimmed.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = trimmed[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
        }
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

double WithDecimals(float value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Scaling in double keeps float noise out of the stored value: 0.1f widens to about
    // 0.1000000015, and with two decimals becomes 10, then 0.1. A tie goes to even, so 0.125 gives
    // 0.12.
    return std::nearbyint(static_cast<double>(value) * scale) / scale;
}

}  // namespace game::DatabaseValue
