// What the field changes about the player's hero, saved: its HP and MP ratios and its running
// skill cool-downs go into its hero record (restored when a hero unit is next made from it), the
// player's field-hero record is published for other players, and the player's PvP mode is saved
// to the account 2 s after the last toggle (each toggle restarts the wait, so a burst saves once,
// with the final value). A pause, a focus loss or a quit inside the wait saves the mode at once.
//
// A component on the field manager's object, wired by the manager. It writes through the hub it
// found at wiring while that hub lives (on quit the hub stops being found before the field's
// own quit saves run), else through the hub found at the call. Main thread only.
#pragma once

#include <map>

#include "engine/component.h"
#include "engine/ref.h"
#include "field/field_subsystems.h"

namespace game {

class DataManager;
class HeroProcessor;

class FieldStatePersistenceSystem final : public engine::Component, public IFieldStatePersistence {
public:
    static constexpr float PvPSaveDelay = 2.0f;  // seconds of game time after the last toggle

    FieldStatePersistenceSystem() = default;

    // Remembers the manager and the hub of this moment.
    void Initialize(FieldManager& manager) override;

    // The player's hero state under its hero index; nothing without a hero or with a negative
    // index.
    void SaveCurrentHeroState() override;
    // The player's hero state under `heroIndex`: the HP and MP ratios (a maximum of 0 or less
    // saves a full ratio), and the skills whose cool-down runs with time left (no map is written
    // when none does, so an earlier one stays). Nothing without a hero, its stats, a roster or
    // with an index outside the roster.
    void SaveHeroStateByIndex(int heroIndex);
    // Starts publishing the player's field-hero record and returns at once; nobody waits for it.
    void SaveFieldHeroDataToDatabaseAsync() override;

    // The debounced save of the PvP mode.
    void SchedulePvPModeSave() override;
    // A scheduled save done now, written at once rather than queued.
    void ForceSavePvPModeIfPending() override;
    // Each frame, first of the manager's steps: the wait runs down on game time, then the save
    // is queued for the next flush.
    void UpdateTimers() override;
    // The manager's PvP mode into the account's field branch and to the database (queued, or at
    // once when `immediate`); in memory only without a database service.
    void SaveAccountPvPModeState(bool immediate = false);

    [[nodiscard]] bool IsPvPSavePending() const { return isPvPSavePending; }
    [[nodiscard]] float PvPSaveTimer() const { return pvpSaveTimer; }

    // The saved cool-downs of `hero`: skill id to seconds left, for each learned skill whose
    // cool-down runs with time above 0.
    [[nodiscard]] static std::map<int, float> RunningCooldowns(const HeroProcessor& hero);
    // current / max, or a full 1 when the maximum is 0 or less.
    [[nodiscard]] static float SavedRatio(int current, int maximum);

private:
    [[nodiscard]] DataManager* Hub() const;
    [[nodiscard]] HeroProcessor* PlayerHero() const;

    engine::Ref<FieldManager> manager;
    engine::Ref<DataManager> hub;
    bool isPvPSavePending = false;
    float pvpSaveTimer = 0.0f;
};

}  // namespace game
