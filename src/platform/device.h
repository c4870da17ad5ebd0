// The device a world runs on: its unique identifier, platform, application version, system
// language, battery level and local clock. Each is injectable so tests can stand for any
// device; the desktop program keeps the identifier in the data directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Stored nowhere as a number; new values go at the end.
enum class DevicePlatform : std::uint8_t { Desktop = 0, IPhone = 1, Android = 2 };
[[nodiscard]] std::string_view ToString(DevicePlatform platform);

enum class SystemLanguage : std::uint8_t { Unknown = 0, Korean, Japanese, English, Other };

// A wall-clock reading in the device's time zone.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int utcOffsetMinutes = 0;
};

// The reason a device id is refused, or nothing: 1 to 64 letters, digits, - or _. The id is a
// key of the database (the device-ban records) and a file's content, so nothing else is taken.
[[nodiscard]] std::optional<std::string> DeviceIdError(std::string_view deviceId);

struct DeviceOptions {
    // Where the device id is kept ("device-id"); created at first run. Empty: none is kept and
    // each device object gets a fresh id.
    std::filesystem::path dataDirectory{};
    // Stands for a second simulated device on the same data directory; validated, never stored.
    std::optional<std::string> deviceIdOverride{};
    DevicePlatform platform = DevicePlatform::Desktop;
    std::string applicationVersion{};  // empty: the version of this build
    // Reads an environment variable (nothing when unset). Empty: the process environment.
    std::function<std::optional<std::string>(const char* name)> environment{};
    float batteryLevel = -1.0f;  // a fraction 0..1, negative when the device cannot tell
    // The device's UTC clock in milliseconds. Empty: the system clock.
    std::function<std::int64_t()> utcNowMillis{};
    // The time zone's offset. Empty: the system's time zone at each reading.
    std::optional<int> utcOffsetMinutes{};
};

class Device {
public:
    static constexpr std::string_view kDeviceIdFileName = "device-id";
    static constexpr std::size_t kGeneratedIdLength = 32;

    // A desktop device with a fresh random id, kept nowhere.
    Device();

    // The device described by `options`. Fails, filling `error`, on an invalid override, or a
    // device id file that cannot be read, holds no valid id, or cannot be created.
    static std::optional<Device> Open(DeviceOptions options, std::string* error = nullptr);

    // The device of the current world: the one installed in its registry, else a default
    // desktop device on the world's device clock, created on first use.
    static Device& Current();

    [[nodiscard]] const std::string& UniqueIdentifier() const { return deviceId; }
    [[nodiscard]] DevicePlatform Platform() const { return options.platform; }
    [[nodiscard]] bool IsIPhone() const { return options.platform == DevicePlatform::IPhone; }
    [[nodiscard]] const std::string& ApplicationVersion() const { return options.applicationVersion; }

    // From LC_ALL, LC_MESSAGES or LANG (the first set), then the first entry of LANGUAGE unless
    // the locale is C or POSIX; read at each call.
    [[nodiscard]] SystemLanguage GetSystemLanguage() const;
    // The two-letter code behind it ("ko", "ja", "en", ...), empty when unknown.
    [[nodiscard]] std::string SystemLanguageCode() const;

    [[nodiscard]] float BatteryLevel() const { return options.batteryLevel; }
    void SetBatteryLevel(float level) { options.batteryLevel = level; }

    [[nodiscard]] std::int64_t UtcNowMillis() const;
    [[nodiscard]] LocalDateTime LocalNow() const;
    void SetClock(std::function<std::int64_t()> utcNowMillis) { options.utcNowMillis = std::move(utcNowMillis); }
    void SetUtcOffsetMinutes(std::optional<int> minutes) { options.utcOffsetMinutes = minutes; }

private:
    explicit Device(DeviceOptions options, std::string deviceId);
    [[nodiscard]] std::optional<std::string> Env(const char* name) const;

    DeviceOptions options;
    std::string deviceId;
};

// The calendar reading of `utcMillis` shifted by `utcOffsetMinutes`.
[[nodiscard]] LocalDateTime ToLocalDateTime(std::int64_t utcMillis, int utcOffsetMinutes);

}  // namespace platform
