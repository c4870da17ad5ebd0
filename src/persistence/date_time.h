// Instants as the game stores and shows them: milliseconds since the Unix epoch in the
// database, and Korea Standard Time texts for people. A DateTime is a reading on the UTC time
// line (or, after adding KstOffset, the KST wall-clock reading of it), in microseconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

using DateTime = std::chrono::sys_time<std::chrono::microseconds>;
using Duration = std::chrono::milliseconds;

// Korea Standard Time is UTC + 9 h, with no daylight saving.
inline constexpr std::chrono::hours KstOffset{9};

// The unset instant: 0001-01-01 00:00:00, the earliest representable reading.
inline constexpr DateTime UnsetDateTime{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
// The last representable reading: 9999-12-31 23:59:59.999999.
inline constexpr DateTime MaxDateTime{std::chrono::sys_days{std::chrono::year{10000} / 1 / 1} -
                                      std::chrono::microseconds{1}};

// Milliseconds since the epoch -> instant. Throws std::out_of_range outside the years 1..9999.
[[nodiscard]] DateTime DateTimeFromUnixMillis(std::int64_t millis);
// Instant -> milliseconds since the epoch, the sub-millisecond part dropped (toward the past).
[[nodiscard]] std::int64_t UnixMillisOf(DateTime instant);

// "2026-01-01 09:00:00": the pattern of every KST text the game stores and shows.
[[nodiscard]] std::string FormatDateTime(DateTime reading);
// "2026-01-01 09:00:00,123": the same with milliseconds, and usable as a database key (no '.').
[[nodiscard]] std::string FormatKeySafeDateTime(DateTime reading);
// The KST text "2030-01-31 23:59:59" (a 'T' may stand for the space) as milliseconds since the
// Unix epoch (UTC), or nothing when it is not such a text of a real date and time.
[[nodiscard]] std::optional<std::int64_t> ParseKstDateTime(std::string_view text);

}  // namespace game
