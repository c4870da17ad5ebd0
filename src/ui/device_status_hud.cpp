// The HUD's battery and clock.
#include "ui/device_status_hud.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "engine/game_object.h"
#include "engine/mathf.h"
#include "engine/time.h"

namespace game {

// Draws the battery and the clock once at the start, then polls them from Update on game time. The
// instance methods only pass their own text elements to the static ones, which hold the display
// rules and can serve other screens. FormatLocalTime turns the device's time into a std::tm and
// reports a refused pattern as an empty optional, which ShowClock answers with the built-in
// pattern.
void DeviceStatusHUD::Start() {
    RefreshBattery();
    RefreshClock();
}

void DeviceStatusHUD::Update() {
    const float now = engine::Time::time();
    if (updateInterval <= now - lastRefreshTime) {
        RefreshBattery();
        RefreshClock();
        // Counts from the actual refresh: with an interval of 30, one done at 30.4 puts the next
        // at 60.4 or later.
        lastRefreshTime = now;
    }
}

void DeviceStatusHUD::RefreshBattery() { ShowBattery(batteryText.Get()); }

void DeviceStatusHUD::RefreshClock() { ShowClock(timeText.Get(), timeFormat); }

void DeviceStatusHUD::ShowBattery(engine::ui::Text* text) {
    if (text == nullptr) return;
    const float level = platform::Device::Current().BatteryLevel();
    if (level < 0.0f) {
        text->gameObject().SetActive(false);
        return;
    }
    // Undoes an earlier hide once the device reports a level again.
    text->gameObject().SetActive(true);
    text->SetText(screen_texts::FormatBattery(engine::Mathf::RoundToInt(level * 100.0f)));
}

void DeviceStatusHUD::ShowClock(engine::ui::Text* text, std::string_view pattern) {
    if (text == nullptr) return;
    const platform::LocalDateTime now = platform::Device::Current().LocalNow();
    std::optional<std::string> shown = FormatLocalTime(now, pattern);
    if (!shown) shown = FormatLocalTime(now, screen_texts::ClockPattern);
    // An invalid date fails with both patterns, and the clock is then blank.
    text->SetText(shown.value_or(std::string()));
}

std::optional<std::string> DeviceStatusHUD::FormatLocalTime(const platform::LocalDateTime& time,
                                                            std::string_view pattern) {
    // The pattern goes inside one replacement field: braces would end it or open another.
    if (pattern.find_first_of("{}") != std::string_view::npos) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year(time.year), month(static_cast<unsigned>(time.month)),
                              day(static_cast<unsigned>(time.day))};
    if (!date.ok()) return std::nullopt;
    const sys_days days{date};
    const int offsetMinutes = time.utcOffsetMinutes;
    // The sign is written separately, since the remainder of a negative number is negative too:
    // -210 gives 210, then 3 and 30, so "UTC-03:30".
    const int absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    const std::string zone = fmt::format("UTC{}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    tm.tm_wday = static_cast<int>(weekday(days).c_encoding());
    // Days since January 1, counted from 0: March 1 of a leap year gives 31 + 29 = 60.
    tm.tm_yday = static_cast<int>((days - sys_days{date.year() / January / 1}).count());
    tm.tm_isdst = 0;
    tm.tm_gmtoff = static_cast<long>(offsetMinutes) * 60;
    // tm only points at the text, so zone has to live until the formatting below is done.
    tm.tm_zone = zone.c_str();
    try {
        return fmt::format(fmt::runtime("{:" + std::string(pattern) + "}"), tm);
    } catch (const fmt::format_error&) {
        return std::nullopt;
    }
}

}  // namespace game
