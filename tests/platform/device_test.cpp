#include "platform/device.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/files.h"
#include "engine/world.h"
#include "support/temp_dir.h"

namespace {

using platform::Device;
using platform::DeviceOptions;

TEST(Device, TheIdIsCreatedAtFirstRunAndStaysAcrossRuns) {
    testing_support::TempDir dir;
    std::string error;
    auto first = Device::Open(DeviceOptions{.dataDirectory = dir.path()}, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->UniqueIdentifier().size(), Device::kGeneratedIdLength);
    EXPECT_FALSE(platform::DeviceIdError(first->UniqueIdentifier()).has_value());
    EXPECT_EQ(testing_support::PermissionBits(dir / "device-id"), 0600u);

    auto second = Device::Open(DeviceOptions{.dataDirectory = dir.path()}, &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->UniqueIdentifier(), first->UniqueIdentifier());

    // A second simulated device on the same directory: its id is used and never stored.
    auto other = Device::Open(DeviceOptions{.dataDirectory = dir.path(), .deviceIdOverride = "phone-2"}, &error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->UniqueIdentifier(), "phone-2");
    EXPECT_EQ(Device::Open(DeviceOptions{.dataDirectory = dir.path()})->UniqueIdentifier(), first->UniqueIdentifier());

    // Without a data directory every device is a new one.
    EXPECT_NE(Device().UniqueIdentifier(), Device().UniqueIdentifier());
}

TEST(Device, UnsafeOrDamagedIdsAreRefused) {
    const char* refused[] = {"", "a/b", "../x", "a.b", "a b", "a#b", "a$b", "a[0]", "é", "line\nbreak"};
    for (const char* id : refused) {
        SCOPED_TRACE(id);
        std::string error;
        EXPECT_FALSE(Device::Open(DeviceOptions{.deviceIdOverride = id}, &error));
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
    EXPECT_FALSE(Device::Open(DeviceOptions{.deviceIdOverride = std::string(65, 'a')}));
    EXPECT_TRUE(Device::Open(DeviceOptions{.deviceIdOverride = std::string(64, 'a')}));
    EXPECT_TRUE(Device::Open(DeviceOptions{.deviceIdOverride = "Dev_1-x"}));

    testing_support::TempDir dir;
    ASSERT_TRUE(engine::WriteFileAtomically(dir / "device-id", "not/an/id\n"));
    std::string error;
    EXPECT_FALSE(Device::Open(DeviceOptions{.dataDirectory = dir.path()}, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(engine::ReadWholeFile(dir / "device-id").value_or(""), "not/an/id\n");  // left for the player to see
}

TEST(Device, SystemLanguageComesFromTheEnvironment) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Env env;
        platform::SystemLanguage language;
        const char* code;
    } cases[] = {
        {"nothing set", {}, platform::SystemLanguage::Unknown, ""},
        {"Korean LANG", {{"LANG", "ko_KR.UTF-8"}}, platform::SystemLanguage::Korean, "ko"},
        {"Japanese LANG", {{"LANG", "ja_JP.UTF-8"}}, platform::SystemLanguage::Japanese, "ja"},
        {"English", {{"LANG", "en_US.UTF-8"}}, platform::SystemLanguage::English, "en"},
        {"another language", {{"LANG", "de_DE.UTF-8"}}, platform::SystemLanguage::Other, "de"},
        {"LC_ALL wins", {{"LC_ALL", "ja_JP"}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "en_US"}},
         platform::SystemLanguage::Japanese, "ja"},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "ko_KR"}, {"LANG", "en_US"}}, platform::SystemLanguage::Korean,
         "ko"},
        {"LANGUAGE list first", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ko:en"}}, platform::SystemLanguage::Korean,
         "ko"},
        {"C locale ignores LANGUAGE", {{"LANG", "C"}, {"LANGUAGE", "ko"}}, platform::SystemLanguage::Unknown, ""},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, platform::SystemLanguage::Unknown, ""},
        {"empty values skipped", {{"LC_ALL", ""}, {"LANG", "ja"}}, platform::SystemLanguage::Japanese, "ja"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Env env = c.env;
        auto device = Device::Open(DeviceOptions{.environment = [env](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        }});
        ASSERT_TRUE(device);
        EXPECT_EQ(device->GetSystemLanguage(), c.language);
        EXPECT_EQ(device->SystemLanguageCode(), c.code);
    }
}

TEST(Device, DesktopDefaultsAndInjectedReadings) {
    Device desktop;
    EXPECT_EQ(desktop.Platform(), platform::DevicePlatform::Desktop);
    EXPECT_FALSE(desktop.IsIPhone());
    EXPECT_EQ(desktop.ApplicationVersion(), HEROFIELD_EXPECTED_VERSION);
    EXPECT_LT(desktop.BatteryLevel(), 0.0f);  // a desktop cannot tell

    auto phone = Device::Open(DeviceOptions{.platform = platform::DevicePlatform::IPhone,
                                            .applicationVersion = "2.0.1",
                                            .batteryLevel = 0.375f,
                                            .utcNowMillis = [] { return std::int64_t{1767225600000}; },
                                            .utcOffsetMinutes = 540});
    ASSERT_TRUE(phone);
    EXPECT_TRUE(phone->IsIPhone());
    EXPECT_EQ(phone->ApplicationVersion(), "2.0.1");
    EXPECT_FLOAT_EQ(phone->BatteryLevel(), 0.375f);
    const platform::LocalDateTime local = phone->LocalNow();  // 2026-01-01T00:00Z in UTC+9
    EXPECT_EQ(local.year, 2026);
    EXPECT_EQ(local.month, 1);
    EXPECT_EQ(local.day, 1);
    EXPECT_EQ(local.hour, 9);
    EXPECT_EQ(local.utcOffsetMinutes, 540);
}

TEST(Device, LocalDateTimeCrossesDaysYearsAndLeapDays) {
    struct Case {
        std::int64_t utcMillis;
        int offset;
        int year, month, day, hour, minute, second, millisecond;
    } cases[] = {
        {0, 0, 1970, 1, 1, 0, 0, 0, 0},
        {-1, 0, 1969, 12, 31, 23, 59, 59, 999},
        {951782400000, 0, 2000, 2, 29, 0, 0, 0, 0},              // a leap day of a century year
        {1767225599999, 0, 2025, 12, 31, 23, 59, 59, 999},
        {1767225599999, 540, 2026, 1, 1, 8, 59, 59, 999},         // already next year in Seoul
        {1767225600000, -300, 2025, 12, 31, 19, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utcMillis);
        const platform::LocalDateTime t = platform::ToLocalDateTime(c.utcMillis, c.offset);
        EXPECT_EQ(std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond),
                  std::make_tuple(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond));
    }
}

}  // namespace

TEST(DeviceOfAWorld, DefaultsToADesktopOnTheWorldsDeviceClock) {
    engine::ManualUtcClock clock(1767225600000000LL);
    engine::WorldOptions options;
    options.backendClock = &clock;
    options.deviceSkewMillis = 1500;
    engine::World world(options);
    engine::WorldScope scope(world);
    platform::Device& device = platform::Device::Current();
    EXPECT_EQ(&platform::Device::Current(), &device);
    EXPECT_EQ(device.UtcNowMillis(), 1767225601500);
    world.registry().Emplace<Device>(*Device::Open(DeviceOptions{.deviceIdOverride = "installed"}));
    EXPECT_EQ(platform::Device::Current().UniqueIdentifier(), "installed");
}
