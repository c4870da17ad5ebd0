// The idle mode: an overlay over the field that lets the game run on with little power use. On
// entering, the frame rate drops to 15, music and effects are muted, skill effects, hit effects
// and damage numbers are switched off; the field plays on underneath and its kills are counted
// (gold, and items by rarity). The overlay shows the battery, the clock, the account level, the
// field, the time spent idle and what was earned, refreshed every `updateInterval` seconds of
// game time. Sliding the handle leaves: 60 frames a second and the settings in force on entering.
//
// The settings in force on entering are also kept in the preferences under keys of their own,
// marked, and written at once, so a run that ends while idle gives them back at the next start
// (`IdleModePreferences::RestoreAfterInterruption`, called right after the preferences open).
//
// One per world; the component sits on a host that stays active, `idleModeCanvas` is the overlay.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"
#include "field/idle_mode_rewards.h"
#include "platform/localization.h"
#include "rules/fwd.h"
#include "ui/slide_to_unlock.h"

namespace engine {
class Preferences;
}

namespace game {

struct IdleModePaths {
    static constexpr std::string_view Host = "FieldCanvas/Screens/IdleMode";
    static constexpr std::string_view Canvas = "FieldCanvas/Screens/IdleMode/IdleModeCanvas";
    static constexpr std::string_view BatteryText = "FieldCanvas/Screens/IdleMode/IdleModeCanvas/BatteryText";
    static constexpr std::string_view TimeText = "FieldCanvas/Screens/IdleMode/IdleModeCanvas/TimeText";
    static constexpr std::string_view AccountLevelText = "FieldCanvas/Screens/IdleMode/IdleModeCanvas/AccountLevelText";
    static constexpr std::string_view FieldNameText = "FieldCanvas/Screens/IdleMode/IdleModeCanvas/FieldNameText";
    static constexpr std::string_view DurationText = "FieldCanvas/Screens/IdleMode/IdleModeCanvas/DurationText";
    static constexpr std::string_view GoldAmountText = "FieldCanvas/Screens/IdleMode/IdleModeCanvas/GoldAmountText";
    static constexpr std::string_view SlideTrack = "FieldCanvas/Screens/IdleMode/IdleModeCanvas/SlideTrack";
    static constexpr std::string_view SlideHandle = "FieldCanvas/Screens/IdleMode/IdleModeCanvas/SlideTrack/SlideHandle";
    // "…/<Rarity>ItemSlot" and its "CountText" (Normal, Rare, Legendary, Mythic).
    [[nodiscard]] static std::string ItemSlot(ItemRarity rarity);
    [[nodiscard]] static std::string CountText(ItemRarity rarity);
};

// The time spent idle as the overlay writes it: whole hours and minutes from one hour on, else
// minutes and seconds from one minute on, else seconds.
struct IdleDuration {
    enum class Form : std::uint8_t { Seconds, MinutesSeconds, HoursMinutes };
    Form form = Form::Seconds;
    std::int64_t first = 0;   // seconds, minutes or hours
    std::int64_t second = 0;  // seconds or minutes (0..59); 0 for the seconds form

    [[nodiscard]] static IdleDuration Of(double elapsedSeconds);
    [[nodiscard]] std::string Format(platform::TextLanguage language) const;
    friend bool operator==(const IdleDuration&, const IdleDuration&) = default;
};

// The settings kept while idle mode is on, under keys of their own, and the mark that says so.
struct IdleModePreferences {
    static constexpr std::string_view Mark = "idleMode.active";
    static constexpr std::string_view Prefix = "idleMode.saved.";

    // The mark set: the saved values go back under their own keys, the mark and the saved keys
    // are removed and the file is written. True when something was put back.
    static bool RestoreAfterInterruption(engine::Preferences& preferences);
};

class IdleModeUI final : public engine::Component, public IIdleModeRewards {
public:
    static constexpr int kIdleFrameRate = 15;
    static constexpr int kNormalFrameRate = 60;
    static constexpr std::array<ItemRarity, 4> kRarities = {ItemRarity::Normal, ItemRarity::Rare, ItemRarity::Legendary,
                                                             ItemRarity::Mythic};

    // Set by the builder; each may be missing.
    engine::Ref<engine::GameObject> idleModeCanvas;
    engine::Ref<engine::ui::Text> batteryText;
    engine::Ref<engine::ui::Text> timeText;
    engine::Ref<engine::ui::Text> accountLevelText;
    engine::Ref<engine::ui::Text> fieldNameText;
    engine::Ref<engine::ui::Text> durationText;
    engine::Ref<engine::ui::Text> goldAmountText;
    std::array<engine::Ref<engine::GameObject>, 4> itemSlots;  // by rarity, in kRarities' order
    std::array<engine::Ref<engine::ui::Text>, 4> countTexts;
    engine::Ref<SlideToUnlock> slideToUnlock;
    float updateInterval = 30.0f;  // seconds of game time between refreshes

    // The registered idle mode; while the game is not quitting, else the first in the scene.
    [[nodiscard]] static IdleModeUI* Instance();

    // Builds the host "IdleMode" under `parent` (the field screen's layer of screens) with the
    // hidden overlay and its slide control, and wakes the component.
    static IdleModeUI& Build(engine::Transform& parent);

    // Turns idle mode on; nothing while it is on.
    void EnterIdleMode();
    // The slide's end: turns idle mode off; nothing while it is off.
    void ExitIdleMode();

    [[nodiscard]] bool IsIdleModeActive() const override { return active; }
    void AddGoldReward(std::int32_t amount) override;
    void AddItemReward(ItemRarity rarity, std::int32_t count) override;

    [[nodiscard]] std::int32_t IdleGold() const { return idleGold; }
    [[nodiscard]] std::int32_t IdleDrops(ItemRarity rarity) const;

    void RefreshIdleDisplay();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResetSessionRewards();
    void SaveDisplaySettings();
    void RestoreDisplaySettings();
    void UpdateAccountLevelText();
    void UpdateFieldNameText();
    void UpdateDurationText();
    void UpdateRewardTexts();
    void ShowOverlay(bool shown);

    bool active = false;
    double enteredAt = 0.0;
    double lastRefreshAt = 0.0;
    bool volumesSaved = false;  // an audio manager gave them on entering
    float savedMusicVolume = 100.0f;
    float savedEffectsVolume = 100.0f;
    std::int32_t savedSkillEffects = 1;
    std::int32_t savedHitEffects = 1;
    std::int32_t savedLocalHeroDamage = 1;
    std::int32_t savedPartyHeroDamage = 1;
    std::int32_t idleGold = 0;
    std::array<std::int32_t, 4> idleDrops{};
    bool registered = false;
    engine::Subscription unlocked;
};

}  // namespace game
