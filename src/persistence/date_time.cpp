// Conversions and texts of instants.
#include "persistence/date_time.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

namespace {

struct Reading {
    int year, month, day, hour, minute, second, millisecond;
};

Reading ReadingOf(DateTime instant) {
    using namespace std::chrono;
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss<microseconds> clock{instant - day};
    return Reading{int(date.year()),
                   int(unsigned(date.month())),
                   int(unsigned(date.day())),
                   int(clock.hours().count()),
                   int(clock.minutes().count()),
                   int(clock.seconds().count()),
                   int(duration_cast<milliseconds>(clock.subseconds()).count())};
}

}  // namespace

DateTime DateTimeFromUnixMillis(std::int64_t millis) {
    const std::int64_t lowest = UnixMillisOf(UnsetDateTime);
    const std::int64_t highest = UnixMillisOf(MaxDateTime);
    if (millis < lowest || millis > highest) {
        throw std::out_of_range(fmt::format("{} ms since the epoch is outside the representable dates (years 1 to 9999)", millis));
    }
    return DateTime{std::chrono::milliseconds{millis}};
}

std::int64_t UnixMillisOf(DateTime instant) {
    return std::chrono::floor<std::chrono::milliseconds>(instant).time_since_epoch().count();
}

std::string FormatDateTime(DateTime reading) {
    const Reading r = ReadingOf(reading);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", r.year, r.month, r.day, r.hour, r.minute, r.second);
}

std::string FormatKeySafeDateTime(DateTime reading) {
    const Reading r = ReadingOf(reading);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02},{:03}", r.year, r.month, r.day, r.hour, r.minute, r.second,
                       r.millisecond);
}

}  // namespace game
