// The server-timestamp placeholder: written anywhere inside a value, the server replaces it by
// its own clock in milliseconds since the Unix epoch when it applies the write.
#pragma once

#include <nlohmann/json.hpp>

namespace platform::database {

struct ServerValue {
    // The placeholder. It is an object with one reserved key, so no stored value can look like it.
    [[nodiscard]] static nlohmann::json Timestamp() { return nlohmann::json{{kTimestampKey, kTimestampName}}; }
    [[nodiscard]] static bool IsTimestamp(const nlohmann::json& value) {
        if (!value.is_object() || value.size() != 1) return false;
        auto it = value.find(kTimestampKey);
        return it != value.end() && it->is_string() && it->get_ref<const std::string&>() == kTimestampName;
    }

    static constexpr const char* kTimestampKey = ".serverValue";
    static constexpr const char* kTimestampName = "timestamp";
};

}  // namespace platform::database
