// Conversions and texts of instants.
#include "persistence/date_time.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

namespace {

// Plain calendar and clock fields with no time zone attached; any shift to local time has to
// happen before ReadingOf is called.
struct Reading {
    int year, month, day, hour, minute, second, millisecond;
};

Reading ReadingOf(DateTime instant) {
    using namespace std::chrono;
    // Rounds toward the past, so the time of day is never negative: 1 ms before the epoch reads as
    // 1969-12-31 23:59:59.999.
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

// Takes digits only, with no sign or space. On failure out may already hold zero or a partial
// number, so callers must not use it.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

DateTime DateTimeFromUnixMillis(std::int64_t millis) {
    const std::int64_t lowest = UnixMillisOf(UnsetDateTime);
    const std::int64_t highest = UnixMillisOf(MaxDateTime);
    // Both ends are allowed. Checking the raw count first means no out-of-range value reaches the
    // conversion to DateTime.
    if (millis < lowest || millis > highest) {
        throw std::out_of_range(fmt::format("{} ms since the epoch is outside the representable dates (years 1 to 9999)", millis));
    }
    return DateTime{std::chrono::milliseconds{millis}};
}

std::int64_t UnixMillisOf(DateTime instant) {
    // Floors instead of truncating, so half a millisecond before the epoch gives -1, not 0.
    return std::chrono::floor<std::chrono::milliseconds>(instant).time_since_epoch().count();
}

std::string FormatDateTime(DateTime reading) {
    const Reading r = ReadingOf(reading);
    // Fractions of a second are dropped. Zero padding gives four-digit years the 19-character
    // layout that ParseKstDateTime reads.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", r.year, r.month, r.day, r.hour, r.minute, r.second);
}

std::string FormatKeySafeDateTime(DateTime reading) {
    const Reading r = ReadingOf(reading);
    // Milliseconds are padded to three digits, so 45 ms ends in ",045"; at 23 characters this text
    // is refused by ParseKstDateTime.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02},{:03}", r.year, r.month, r.day, r.hour, r.minute, r.second,
                       r.millisecond);
}

std::optional<std::int64_t> ParseKstDateTime(std::string_view text) {
    using namespace std::chrono;
    // The length test comes first, which makes the fixed positions after it valid to read.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
        !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s)) {
        return std::nullopt;
    }
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Two digits can still form an impossible date, such as month 13 or February 30, and ok()
    // refuses those. Hour 24 and second 60 are refused too.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // The fields are first taken as if they were UTC, then the offset is subtracted: with nine
    // hours, "1970-01-01 09:00:00" gives 0, and earlier times give negative results.
    const sys_seconds kst = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
    return duration_cast<milliseconds>((kst - KstOffset).time_since_epoch()).count();
}

}  // namespace game
