// The game's one way to ask "what time is it" for anything saved or compared across sign-ins:
// a static facade over the world's ServerTimeManager with the two stored forms of a time,
// milliseconds since the Unix epoch and Korea Standard Time texts ("2026-01-01 09:00:00").
//
// The operations that need the clock throw ServerTimeNotReadyError (after logging an error)
// while there is no ready clock: callers check IsServerTimeReady first, or run after it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "persistence/date_time.h"

namespace game {

class ServerTimeNotReadyError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ServerTimeHelper {
public:
    // A clock exists and is ready.
    [[nodiscard]] static bool IsServerTimeReady();
    // Throw ServerTimeNotReadyError without a ready clock.
    [[nodiscard]] static DateTime GetCurrentServerTimeUtc();
    [[nodiscard]] static DateTime GetCurrentServerTimeKST();
    [[nodiscard]] static std::int64_t GetCurrentServerTimestamp();
    [[nodiscard]] static std::string GetCurrentServerTimeKSTString();
    // The server time in ms with a ready clock, else the server-timestamp placeholder (which the
    // database stores as its own time in ms). Never throws.
    [[nodiscard]] static nlohmann::json GetServerTimestamp();
    [[nodiscard]] static nlohmann::json GetDatabaseTimestamp();
    // {fieldName: GetServerTimestamp(), fieldName + "KST": GetCurrentServerTimeKSTString()};
    // throws like the latter.
    [[nodiscard]] static nlohmann::json GetTimestampWithKST(std::string_view fieldName);

    // Decimal milliseconds (optional sign and surrounding white space) -> instant; the unset
    // instant for an empty or unreadable text or one outside the years 1 to 9999.
    [[nodiscard]] static DateTime ParseTimestamp(std::string_view text);
    [[nodiscard]] static std::string ToTimestampString(DateTime instant);
    // The instant as KST text.
    [[nodiscard]] static std::string ToKSTString(DateTime utcTime);
    // ParseTimestamp(timestamp2) - ParseTimestamp(timestamp1); zero when either is unset.
    [[nodiscard]] static Duration GetTimeDifference(std::string_view timestamp1, std::string_view timestamp2);
};

}  // namespace game
