// The gold-per-minute meter.
#include "field/gold_rate_tracker.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/service.h"
#include "engine/time.h"

namespace game {

namespace {

// One text per language, each with the one value.
const std::string kRateDefault = "분당 골드: {:.0f}";
const std::string kRateEnglish = "Gold per minute: {:.0f}";
const std::string kRateJapanese = "毎分ゴールド: {:.0f}";

}  // namespace

GoldRateTracker* GoldRateTracker::Instance() { return engine::Service<GoldRateTracker>::FindInScenes(); }

void GoldRateTracker::Awake() {
    // A tracker that Register turns down destroys its whole game object, not just this component.
    if (!engine::Service<GoldRateTracker>::Register(*this)) engine::Destroy(gameObject());
}

void GoldRateTracker::OnDestroy() { engine::Service<GoldRateTracker>::Release(*this); }

void GoldRateTracker::AddGoldFromMonster(int amount) {
    if (amount > 0 && tracking) windowGold += static_cast<float>(amount);
}

const std::string& GoldRateTracker::GoldRateFormat(platform::TextLanguage language) {
    return platform::PickByLanguage(language, kRateDefault, kRateEnglish, kRateJapanese);
}

std::string GoldRateTracker::GetGoldRateDisplay() const {
    // The format is picked at run time, so fmt::runtime is needed to bypass compile-time checking;
    // the placeholder shows the figure without decimals.
    return fmt::format(fmt::runtime(GoldRateFormat(platform::CurrentLanguage())), goldPerMinute);
}

void GoldRateTracker::Update() { Advance(engine::Time::deltaTime()); }

// The window lasts exactly one minute, so its sum is already the per-minute figure and needs no
// division. Time past the end is not carried over: 59.9 s plus a 0.3 s frame closes the window,
// and the next starts at 0.
void GoldRateTracker::Advance(float deltaTime) {
    if (!tracking) return;
    windowElapsed += deltaTime;
    if (windowElapsed >= kWindowSeconds) {
        goldPerMinute = windowGold;
        windowGold = 0.0f;
        windowElapsed = 0.0f;
    }
}

void GoldRateTracker::OnApplicationPause(bool pauseStatus) { SetTracking(!pauseStatus); }

void GoldRateTracker::OnApplicationFocus(bool hasFocus) { SetTracking(hasFocus); }

// Pause and focus callbacks both set this one flag, so the latest call decides. Turning it on
// restarts the window even if tracking was already on.
void GoldRateTracker::SetTracking(bool on) {
    tracking = on;
    if (!on) return;
    // Back in front: a fresh window; the last figure stays.
    windowGold = 0.0f;
    windowElapsed = 0.0f;
}

}  // namespace game
