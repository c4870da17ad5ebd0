// A current world whose selected locale a test chooses, for the texts that follow the display
// language. Its log prints nothing to the console; tests read it through a sink.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/localization.h"

namespace testing_support {

class LanguageWorld {
public:
    LanguageWorld() { world.log().SetConsoleLevel(engine::LogLevel::None); }

    // Selects the locale of a code ("en", "ja"), or none.
    void Select(std::optional<std::string> code) {
        platform::Localization::Current().SetSelectedLocale(std::move(code));
    }

    // Every message the world logs from now on.
    [[nodiscard]] engine::Subscription CaptureLog(std::vector<engine::LogRecord>& records) {
        return world.log().AddSink([&records](const engine::LogRecord& r) { records.push_back(r); });
    }

    engine::World world;

private:
    engine::WorldScope scope{world};
};

// The three display languages by their codes.
inline const std::vector<std::string> kLanguageCodes = {std::string(platform::LocaleCodes::Default),
                                                        std::string(platform::LocaleCodes::English),
                                                        std::string(platform::LocaleCodes::Japanese)};

}  // namespace testing_support
