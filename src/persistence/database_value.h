// Lenient conversions of the values a database snapshot holds (numbers as 64-bit integers or
// doubles, flags, texts, maps), as the user-node reader uses them: each gives nothing for a
// value it cannot read, and the caller puts its default in its place.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/database/snapshot.h"

namespace game::DatabaseValue {

// General numeric conversion: an integer in range as it is, a double rounded half to even, a
// text parsed as an integer, a flag as 1 or 0; nothing for anything else or out of range.
[[nodiscard]] std::optional<std::int32_t> ToInt(const nlohmann::json& value);
[[nodiscard]] std::optional<std::int64_t> ToLong(const nlohmann::json& value);
// A number as float, a text parsed as a number; nothing when not finite.
[[nodiscard]] std::optional<float> ToFloat(const nlohmann::json& value);
// A flag as it is, the texts "true" and "false" in any letter case, a number as (value != 0).
[[nodiscard]] std::optional<bool> ToBool(const nlohmann::json& value);
// The text form: a text as it is, a number as decimal text, a flag as "True" or "False";
// nothing for null, a map or a list.
[[nodiscard]] std::optional<std::string> ToText(const nlohmann::json& value);
// The text form of the value a snapshot holds (ToText); nothing when it does not exist.
[[nodiscard]] std::optional<std::string> TextOf(const platform::database::Snapshot& snapshot);
// Milliseconds: a 64-bit integer as it is, a double truncated toward zero, anything else's
// text form parsed as a 64-bit integer.
[[nodiscard]] std::optional<std::int64_t> ToTimestamp(const nlohmann::json& value);

// Texts: optional surrounding white space and sign, then decimal digits only.
[[nodiscard]] std::optional<std::int32_t> ParseInt(std::string_view text);
[[nodiscard]] std::optional<std::int64_t> ParseLong(std::string_view text);
// A decimal number ("1.5", "-2", "3e2"); nothing when it is not finite as a float.
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text);
// "true" or "false" in any letter case, surrounded by optional white space.
[[nodiscard]] std::optional<bool> ParseBool(std::string_view text);

// `value` with `decimals` decimals, rounded half to even, as the double the database stores
// (saved HP/MP ratios keep two, skill cool-downs one).
[[nodiscard]] double WithDecimals(float value, int decimals);

}  // namespace game::DatabaseValue
