// The server-time facade.
#include "persistence/server_time_helper.h"

#include <exception>

#include "engine/log.h"
#include "persistence/database_keys.h"
#include "persistence/database_value.h"
#include "persistence/server_time_manager.h"
#include "platform/database/server_value.h"

namespace game {

namespace {

// The ready clock, or a logged error and ServerTimeNotReadyError.
const ServerTimeManager& ReadyClock() {
    const ServerTimeManager* clock = ServerTimeManager::Instance();
    // The null test must come first. A clock can exist and still be unready, since it has no time
    // until its first accepted server value, so both cases end in the same error.
    if (clock == nullptr || !clock->IsServerTimeReady()) {
        engine::Log::Error("the server time was asked for before the server clock was ready");
        throw ServerTimeNotReadyError("the server clock is not ready yet: wait for ServerTimeHelper::IsServerTimeReady()");
    }
    return *clock;
}

}  // namespace

bool ServerTimeHelper::IsServerTimeReady() {
    const ServerTimeManager* clock = ServerTimeManager::Instance();
    return clock != nullptr && clock->IsServerTimeReady();
}

DateTime ServerTimeHelper::GetCurrentServerTimeUtc() { return ReadyClock().CurrentTimeUtc(); }
DateTime ServerTimeHelper::GetCurrentServerTimeKST() { return ReadyClock().CurrentTimeKST(); }
std::int64_t ServerTimeHelper::GetCurrentServerTimestamp() { return ReadyClock().ServerTimestamp(); }
// The KST instant already includes the offset, so it is formatted as it is; passing it to
// ToKSTString would add the offset twice.
std::string ServerTimeHelper::GetCurrentServerTimeKSTString() { return FormatDateTime(GetCurrentServerTimeKST()); }

nlohmann::json ServerTimeHelper::GetServerTimestamp() {
    const ServerTimeManager* clock = ServerTimeManager::Instance();
    // Tests the clock itself instead of calling ReadyClock, so an unready clock gives the
    // placeholder and not an exception.
    if (clock != nullptr && clock->IsServerTimeReady()) return clock->ServerTimestamp();
    return platform::database::ServerValue::Timestamp();
}

nlohmann::json ServerTimeHelper::GetDatabaseTimestamp() {
    const ServerTimeManager* clock = ServerTimeManager::Instance();
    // The clock chooses between its time and the placeholder; only the case without a clock is
    // handled here.
    return clock != nullptr ? clock->DatabaseTimestamp() : platform::database::ServerValue::Timestamp();
}

nlohmann::json ServerTimeHelper::GetTimestampWithKST(std::string_view fieldName) {
    nlohmann::json both = nlohmann::json::object();
    both[std::string(fieldName)] = GetServerTimestamp();
    // Throws without a ready clock, so the object holding just the first field is never returned.
    both[KstKeyOf(fieldName)] = GetCurrentServerTimeKSTString();
    return both;
}

DateTime ServerTimeHelper::ParseTimestamp(std::string_view text) {
    const std::optional<std::int64_t> millis = DatabaseValue::ParseLong(text);
    if (!millis) return UnsetDateTime;
    try {
        // The conversion throws for an instant it cannot represent; the catch turns that into the
        // same unset result as unreadable text.
        return DateTimeFromUnixMillis(*millis);
    } catch (const std::exception&) {
        return UnsetDateTime;
    }
}

// The inverse of ParseTimestamp for whole milliseconds: the Unix epoch gives "0".
std::string ServerTimeHelper::ToTimestampString(DateTime instant) { return std::to_string(UnixMillisOf(instant)); }

// Expects UTC, because the offset is added here: midnight UTC reads as 09:00:00 on the same day.
std::string ServerTimeHelper::ToKSTString(DateTime utcTime) { return FormatDateTime(utcTime + KstOffset); }

Duration ServerTimeHelper::GetTimeDifference(std::string_view timestamp1, std::string_view timestamp2) {
    const DateTime first = ParseTimestamp(timestamp1);
    const DateTime second = ParseTimestamp(timestamp2);
    if (first == UnsetDateTime || second == UnsetDateTime) return Duration::zero();
    // The result is signed: "1000" and "4500" give 3.5 seconds, and the same texts swapped give
    // minus 3.5 seconds.
    return std::chrono::floor<Duration>(second - first);
}

}  // namespace game
