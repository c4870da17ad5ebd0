// The desktop device and its stand-ins.
#include "platform/device.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/files.h"
#include "engine/service.h"
#include "engine/world.h"
#include "platform/secrets.h"

namespace platform {

namespace {

// Settles which id a device carries and answers its questions about clock, time zone and language.
// The id comes from an override, from the file in the data directory or from a fresh random draw,
// and the first two must pass DeviceIdError before a device is built. Clock, zone and environment
// are read through the options where those are set and from the system otherwise, so a changed
// option takes effect at the next call. The calendar date is worked out by integer arithmetic; the
// C library supplies only the zone offset.
constexpr std::size_t kMaxDeviceIdLength = 64;

std::int64_t SystemNowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The offset is looked up for the given instant, so it follows daylight saving. tm_gmtoff counts
// seconds east of UTC: 19800 gives 330 minutes.
int SystemUtcOffsetMinutes(std::int64_t utcMillis) {
    const std::time_t seconds = static_cast<std::time_t>(utcMillis / 1000);
    std::tm local{};
    // A time that cannot be converted is read as UTC.
    if (::localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

// "ko_KR.UTF-8" is cut at the underscore and gives "ko". Without a separator the search returns
// npos and the whole name is kept.
std::string LanguageOfLocale(std::string_view locale) {
    const std::size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace

std::string_view ToString(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Desktop: return "Desktop";
        case DevicePlatform::IPhone: return "iPhone";
        case DevicePlatform::Android: return "Android";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "Unknown";
}

std::optional<std::string> DeviceIdError(std::string_view deviceId) {
    if (deviceId.empty() || deviceId.size() > kMaxDeviceIdLength) {
        return fmt::format("a device id must be 1 to {} characters", kMaxDeviceIdLength);
    }
    for (char c : deviceId) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
            return "a device id may hold only letters, digits, - and _";
        }
    }
    return std::nullopt;
}

Device::Device() : Device(DeviceOptions{}, NewRandomHexId(kGeneratedIdLength)) {}

Device::Device(DeviceOptions opts, std::string id) : options(std::move(opts)), deviceId(std::move(id)) {
    // Tests the member, because opts has already been moved from.
    if (options.applicationVersion.empty()) options.applicationVersion = HEROFIELD_VERSION;
}

std::optional<Device> Device::Open(DeviceOptions options, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Device> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // An override settles the id before the data directory is looked at, so the id file is neither
    // read nor created.
    if (options.deviceIdOverride) {
        if (auto bad = DeviceIdError(*options.deviceIdOverride)) {
            return fail(fmt::format("the device id \"{}\" is refused: {}", *options.deviceIdOverride, *bad));
        }
        // Copied out first, because moving options into the constructor takes the override along
        // with it.
        std::string id = *options.deviceIdOverride;
        return Device(std::move(options), std::move(id));
    }
    if (options.dataDirectory.empty()) return Device(std::move(options), NewRandomHexId(kGeneratedIdLength));

    const std::filesystem::path file = options.dataDirectory / kDeviceIdFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string readError;
        std::optional<std::string> text = engine::ReadWholeFile(file, &readError);
        if (!text) return fail(fmt::format("cannot read the device id: {}", readError));
        while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
        // A damaged id is not replaced: a new one would make this device look like another.
        if (auto bad = DeviceIdError(*text)) {
            return fail(fmt::format("the device id file {} is damaged: {}", file.string(), *bad));
        }
        return Device(std::move(options), std::move(*text));
    }
    std::string id = NewRandomHexId(kGeneratedIdLength);
    std::string writeError;
    // The id is stored before a device is returned, so one that could not be kept is reported
    // instead of used. The newline added here is stripped again on reading.
    if (!engine::WriteFileAtomically(file, id + "\n", &writeError)) {
        return fail(fmt::format("cannot create the device id: {}", writeError));
    }
    return Device(std::move(options), std::move(id));
}

Device& Device::Current() {
    engine::World& world = engine::World::Current();
    if (Device* installed = engine::Service<platform::Device>::Find(world)) return *installed;
    // A default desktop reads the world's device clock (the backend clock plus its skew).
    DeviceOptions options;
    // The closure holds the world by reference, so neither this device nor a copy of it may read
    // the clock once the world is gone.
    options.utcNowMillis = [&world] { return world.DeviceNowMillis(); };
    return world.registry().Emplace<Device>(Device(std::move(options), NewRandomHexId(kGeneratedIdLength)));
}

std::optional<std::string> Device::Env(const char* name) const {
    // A supplied reader replaces the process environment entirely: when it finds nothing, getenv
    // is not tried.
    if (options.environment) return options.environment(name);
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string Device::SystemLanguageCode() const {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty value counts as unset, so an empty LC_ALL lets LC_MESSAGES decide.
        if (std::optional<std::string> value = Env(name); value && !value->empty()) {
            locale = *value;
            break;
        }
    }
    // Returns before LANGUAGE is read, so a C or POSIX locale, "C.UTF-8" included, yields no
    // language whatever that list holds.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return {};
    if (std::optional<std::string> list = Env("LANGUAGE"); list && !list->empty()) {
        // "ja:en" gives "ja". A list that starts with a colon gives an empty entry, and the locale
        // decides instead.
        const std::string first = list->substr(0, list->find(':'));
        if (!first.empty()) return LanguageOfLocale(first);
    }
    return LanguageOfLocale(locale);
}

SystemLanguage Device::GetSystemLanguage() const {
    const std::string code = SystemLanguageCode();
    // Unknown means that no language was found; a language without its own value, such as "fr",
    // becomes Other.
    if (code.empty()) return SystemLanguage::Unknown;
    if (code == "ko") return SystemLanguage::Korean;
    if (code == "ja") return SystemLanguage::Japanese;
    if (code == "en") return SystemLanguage::English;
    return SystemLanguage::Other;
}

std::int64_t Device::UtcNowMillis() const { return options.utcNowMillis ? options.utcNowMillis() : SystemNowMillis(); }

LocalDateTime Device::LocalNow() const {
    // The clock is read once, so the offset belongs to the same instant as the time it shifts.
    const std::int64_t now = UtcNowMillis();
    return ToLocalDateTime(now, options.utcOffsetMinutes ? *options.utcOffsetMinutes : SystemUtcOffsetMinutes(now));
}

LocalDateTime ToLocalDateTime(std::int64_t utcMillis, int utcOffsetMinutes) {
    const std::int64_t local = utcMillis + std::int64_t{utcOffsetMinutes} * 60'000;
    // Rounds down where C++ division rounds toward zero. For local = -1 the quotient is 0 with a
    // remainder and differing signs, so the day is -1 and inDay is 86,399,999: 23:59:59.999 on 31
    // December 1969.
    auto floorDiv = [](std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    const std::int64_t days = floorDiv(local, 86'400'000);
    const std::int64_t inDay = local - days * 86'400'000;
    // Days to civil date (proleptic Gregorian), after H. Hinnant's algorithm.
    const std::int64_t z = days + 719468;
    // An era is 400 years, or 146097 days. The shift by 719468 counts days from 1 March of year 0,
    // which puts the leap day at the end of a year. Day 0 gives z = 719468, era 4 and doe 135080.
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365: for doe 135080, (135080 - 92 + 3 - 0) / 365
    // = 369. The day of that year, counted from 1 March, is then 306.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0: doy 306 gives mp 10, which becomes January, and day 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalDateTime out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year: 369 + 1600 + 1 = 1970.
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
    out.hour = static_cast<int>(inDay / 3'600'000);
    out.minute = static_cast<int>(inDay / 60'000 % 60);
    out.second = static_cast<int>(inDay / 1000 % 60);
    out.millisecond = static_cast<int>(inDay % 1000);
    out.utcOffsetMinutes = utcOffsetMinutes;
    return out;
}

}  // namespace platform
