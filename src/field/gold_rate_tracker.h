// The gold-per-minute meter of the field scene: the gold that kills paid during the last full
// 60-second window of play (not a moving average), updated once a minute. It counts only while
// the game runs in front: a pause or a lost focus freezes the running window, and coming back
// starts a fresh one (the last figure stays). One per scene.
#pragma once

#include <string>

#include "engine/component.h"
#include "platform/localization.h"

namespace game {

class GoldRateTracker : public engine::Component {
public:
    static constexpr float kWindowSeconds = 60.0f;

    GoldRateTracker() = default;

    // The registered tracker; else the first one found in the scene (then registered); else null.
    [[nodiscard]] static GoldRateTracker* Instance();

    // Counts a positive amount while tracking.
    void AddGoldFromMonster(int amount);
    // The gold of the last completed window; 0 before the first.
    [[nodiscard]] float GetGoldPerMinute() const { return goldPerMinute; }
    // The figure for the player, in the selected language.
    [[nodiscard]] std::string GetGoldRateDisplay() const;
    // The format of that text in a language, with one placeholder for the figure.
    [[nodiscard]] static const std::string& GoldRateFormat(platform::TextLanguage language);

    [[nodiscard]] float WindowGold() const { return windowGold; }
    [[nodiscard]] float WindowElapsed() const { return windowElapsed; }
    [[nodiscard]] bool IsTracking() const { return tracking; }

    // The frame's work, apart from the frame: the running window advances by `deltaTime`.
    void Advance(float deltaTime);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void SetTracking(bool on);

    float windowGold = 0.0f;
    float goldPerMinute = 0.0f;
    float windowElapsed = 0.0f;
    bool tracking = true;
};

}  // namespace game
