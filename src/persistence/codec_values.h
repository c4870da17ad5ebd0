// Value forms the record codecs share: int-keyed maps and the decimals of saved fractions.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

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

// In-place writes into a kept JSON value (any value: platform::database::AssignKeepingRoom): a
// text is copied into the slot's text (keeping its room), and a map is written into the entries it
// already has when its keys are the same; only a change of kind or of keys builds anew. The
// value afterwards equals what building it afresh gives.
inline void AssignText(nlohmann::json& slot, std::string_view text) {
    if (slot.is_string()) {
        slot.get_ref<std::string&>().assign(text);
    } else {
        slot = std::string(text);
    }
}

// The entry of `object` at the decimal text of `id`, or null (the text is short: no heap).
[[nodiscard]] inline nlohmann::json* IntKeyedEntry(nlohmann::json& object, std::int32_t id) {
    auto it = object.find(std::to_string(id));
    return it == object.end() ? nullptr : &*it;
}

// `slot` made equal to IntKeyedMap(map): in place when it holds exactly the map's keys.
template <typename T>
void AssignIntKeyedMap(nlohmann::json& slot, const std::map<std::int32_t, T>& map) {
    bool sameKeys = slot.is_object() && slot.size() == map.size();
    for (auto it = map.begin(); sameKeys && it != map.end(); ++it) {
        nlohmann::json* entry = IntKeyedEntry(slot, it->first);
        if (entry == nullptr) {
            sameKeys = false;
        } else {
            *entry = it->second;
        }
    }
    if (!sameKeys) slot = IntKeyedMap(map);
}

// Saved HP/MP ratios keep two decimals, skill cool-downs one, rounded half to even.
[[nodiscard]] inline double Ratio(float value) { return DatabaseValue::WithDecimals(value, 2); }
[[nodiscard]] inline double Cooldown(float seconds) { return DatabaseValue::WithDecimals(seconds, 1); }

}  // namespace game::CodecValues
