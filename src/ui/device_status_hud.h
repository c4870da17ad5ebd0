// The HUD's device strip: the battery level and the local clock, refreshed when the HUD starts
// and then every `updateInterval` seconds of game time. Both come from platform::Device.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/text.h"
#include "platform/device.h"
#include "ui/screen_texts.h"

namespace game {

class DeviceStatusHUD final : public engine::Component {
public:
    engine::Ref<engine::ui::Text> batteryText;
    engine::Ref<engine::ui::Text> timeText;
    // A date-time pattern of the formatting library's chrono specifiers ("%H:%M"); a pattern it
    // refuses shows the clock in the built-in one.
    std::string timeFormat = std::string(screen_texts::ClockPattern);
    float updateInterval = 30.0f;  // seconds of game time
    float lastRefreshTime = 0.0f;

    // Hides the text when the device cannot tell its level, else shows the level in whole
    // percent (a half to the even neighbour).
    void RefreshBattery();
    void RefreshClock();

    // The battery and clock rules, for every screen that shows them (the idle overlay too); a
    // null text is skipped.
    static void ShowBattery(engine::ui::Text* text);
    static void ShowClock(engine::ui::Text* text, std::string_view pattern);

    // `time` written with `pattern`; none when the pattern is refused.
    [[nodiscard]] static std::optional<std::string> FormatLocalTime(const platform::LocalDateTime& time,
                                                                    std::string_view pattern);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
