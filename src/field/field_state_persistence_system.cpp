// The player's hero state, its published record and the PvP save.
#include "field/field_state_persistence_system.h"

#include "combat/hero_processor.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_stats_controller.h"
#include "engine/task.h"
#include "engine/time.h"
#include "field/field_manager.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/field_codec.h"
#include "persistence/hero_data_manager.h"
#include "rules/skill_data.h"

namespace game {

// Moves the player's live field state into the hero roster, the published record and the account.
// The saves start from two lookups, Hub and PlayerHero or the manager itself, and give up quietly
// when one finds nothing, so Initialize has to run before hero or PvP saves can do anything. The
// PvP path shares a flag and a timer: SchedulePvPModeSave arms them, then UpdateTimers or
// ForceSavePvPModeIfPending calls SaveAccountPvPModeState and clears the flag.
void FieldStatePersistenceSystem::Initialize(FieldManager& fieldManager) {
    manager = &fieldManager;
    hub = DataManager::Instance();
}

DataManager* FieldStatePersistenceSystem::Hub() const {
    if (DataManager* wired = hub.Get()) return wired;
    return DataManager::Instance();
}

HeroProcessor* FieldStatePersistenceSystem::PlayerHero() const {
    FieldManager* field = manager.Get();
    return field != nullptr ? field->GetPlayerHero() : nullptr;
}

// --- The hero's state. ---

float FieldStatePersistenceSystem::SavedRatio(int current, int maximum) {
    // A unit without a maximum would store a division by zero; it counts as whole.
    return maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 1.0f;
}

std::map<int, float> FieldStatePersistenceSystem::RunningCooldowns(const HeroProcessor& hero) {
    std::map<int, float> running;
    const HeroSkillController* skills = hero.SkillController();
    if (skills == nullptr) return running;
    for (const SkillInstance& skill : skills->Skills()) {
        // The null test must come first, since the next line reads skillId through this pointer.
        if (skill.skillData == nullptr || !skill.isOnCooldown || skill.cooldownTimer <= 0.0f) continue;
        running[static_cast<int>(skill.skillData->skillId)] = skill.cooldownTimer;
    }
    return running;
}

void FieldStatePersistenceSystem::SaveCurrentHeroState() {
    const HeroProcessor* hero = PlayerHero();
    if (hero == nullptr || hero->GetHeroDataIndex() < 0) return;
    SaveHeroStateByIndex(hero->GetHeroDataIndex());
}

// heroIndex picks only the destination record; the values come from the hero on the field now, so
// a caller changing heroes must save before the unit is replaced.
void FieldStatePersistenceSystem::SaveHeroStateByIndex(int heroIndex) {
    const HeroProcessor* hero = PlayerHero();
    const HeroStatsController* stats = hero != nullptr ? hero->StatsController() : nullptr;
    if (stats == nullptr) return;
    DataManager* data = Hub();
    HeroDataManager* roster = data != nullptr ? data->HeroDataManager() : nullptr;
    if (roster == nullptr || heroIndex < 0 || heroIndex >= roster->HeroCount()) return;
    // Fractions are stored, not points: 30 of 120 HP is saved as 0.25.
    roster->SaveHeroHPMP(heroIndex, SavedRatio(stats->CurrentHP(), stats->MaxHP()),
                         SavedRatio(stats->CurrentMP(), stats->MaxMP()));
    const std::map<int, float> cooldowns = RunningCooldowns(*hero);
    if (!cooldowns.empty()) roster->SaveHeroSkillCooldowns(heroIndex, cooldowns);
}

// --- The published record. ---

void FieldStatePersistenceSystem::SaveFieldHeroDataToDatabaseAsync() {
    DataManager* data = Hub();
    if (data == nullptr) return;
    // The record is built inside the call; its write runs on (and logs its own failure).
    engine::Task<void> publication = data->SaveFieldHeroData();
}

// --- The PvP mode. ---

void FieldStatePersistenceSystem::SchedulePvPModeSave() {
    // The mode is not captured here; SaveAccountPvPModeState reads it from the manager when the
    // wait ends, which is why the last toggle wins.
    isPvPSavePending = true;
    pvpSaveTimer = PvPSaveDelay;
}

void FieldStatePersistenceSystem::ForceSavePvPModeIfPending() {
    if (!isPvPSavePending) return;
    // At once: the hub's own pause or quit flush may have run already, and after a quit nothing
    // flushes the queue again.
    SaveAccountPvPModeState(true);
    // Clearing the flag keeps a later UpdateTimers from saving the same toggle again.
    isPvPSavePending = false;
    pvpSaveTimer = 0.0f;
}

void FieldStatePersistenceSystem::UpdateTimers() {
    if (!isPvPSavePending) return;
    if (pvpSaveTimer > 0.0f) pvpSaveTimer -= engine::Time::deltaTime();
    // Tested after the subtraction, so the frame that uses up the wait also saves: with frames of
    // 0.5 s, 2.0 reaches 0 on the fourth and the save runs there.
    if (pvpSaveTimer > 0.0f) return;
    SaveAccountPvPModeState();
    isPvPSavePending = false;
}

void FieldStatePersistenceSystem::SaveAccountPvPModeState(bool immediate) {
    DataManager* data = Hub();
    const FieldManager* field = manager.Get();
    // Checked from the hub inwards, because each test relies on the one before it and the write
    // below goes through the whole chain.
    if (data == nullptr || field == nullptr || data->CurrentUserData() == nullptr || data->CurrentUserData()->field == nullptr) {
        return;
    }
    // Read once, so the account in memory and the database update get the same value.
    const bool active = field->IsPvPModeActive();
    data->CurrentUserData()->field->pvpModeActive = active;
    if (DatabaseService* database = data->DatabaseService()) {
        database->UpdateMultipleData(data->UserId(), FieldCodec::PvpModeActive(active), immediate);
    }
}

}  // namespace game
