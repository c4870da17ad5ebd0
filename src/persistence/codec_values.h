// Value forms the record codecs share: int-keyed maps and the decimals of saved fractions.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/database_value.h"

namespace game::CodecValues {

// A map with decimal-text keys ("3": value): a plain JSON conversion of std::map<int, T> would
// give a list of pairs.
template <typename T>
[[nodiscard]] nlohmann::json IntKeyedMap(const std::map<std::int32_t, T>& map) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : map) out[std::to_string(key)] = value;
    return out;
}

// Saved HP/MP ratios keep two decimals, skill cool-downs one, rounded half to even.
[[nodiscard]] inline double Ratio(float value) { return DatabaseValue::WithDecimals(value, 2); }
[[nodiscard]] inline double Cooldown(float seconds) { return DatabaseValue::WithDecimals(seconds, 1); }

}  // namespace game::CodecValues
