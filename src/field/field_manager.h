// The spine of the field scene. It owns the field catalogue, knows which field the player is on,
// builds a field (terrain, music, drop table, monster spawning, other players' heroes) and tears
// it down, keeps the registries of the live heroes and monsters, and drives the field's
// per-frame ticks: the monster spawn tick, the bot replacement tick and the debounced PvP save.
// It also holds the local player's hero: it spawns it from the user's current hero, swaps it for
// another, gives it its learned skills, and keeps the player's PvP mode.
//
// Its sub-systems live on its object: the population (FieldSpawnSystem), the state persistence,
// the hero sync, the drop system and the music player it adds itself when missing (an object may
// carry its own behind the interfaces of field_subsystems.h). Build the object inactive, set the
// authored fields, then activate it: waking wires the music player with them.
//
// One per field scene (a second destroys its own object); it is not kept across scenes. It is
// the world's IFieldManager and ICombatFieldManager. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/field_services.h"
#include "combat/field_units.h"
#include "engine/audio/audio_source.h"
#include "engine/class_event.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object_template.h"
#include "engine/quaternion.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "field/battle_field_info.h"
#include "field/field_subsystems.h"
#include "persistence/party_service.h"

namespace game {

class FieldBGMSystem;
class FieldDropSystem;
class HeroProcessor;
struct HeroData;

class FieldManager final : public engine::Component, public ICombatFieldManager {
    struct FieldChangedTag;
    struct PvPModeChangedTag;
    using FieldChangedEvent = engine::ClassEvent<FieldChangedTag, std::int32_t>;
    using PvPModeChangedEvent = engine::ClassEvent<PvPModeChangedTag, bool>;

public:
    static constexpr float kFirstMonsterDelay = 2.0f;       // after entering a field
    static constexpr float kBotReplacementInterval = 10.0f;  // at least, between two replacements

    // The registered manager; else, unless the world is quitting, the first one of the loaded
    // scenes (then registered); else null.
    [[nodiscard]] static FieldManager* Instance();

    // --- Class-wide events. ---
    // At the end of every ChangeField that entered a field, with its id.
    static engine::Listenable<std::int32_t>& OnFieldChanged() { return FieldChangedEvent::Get(); }
    // The PvP mode, whenever it is taken from the user data or toggled.
    static engine::Listenable<bool>& OnPvPModeChanged() { return PvPModeChangedEvent::Get(); }

    // --- Authored. ---
    std::vector<BattleFieldInfo> fieldDatabase;        // the catalogue
    std::vector<engine::TemplateRef> terrainPrefabs;   // by BattleFieldInfo::terrainIndex
    engine::Ref<engine::Transform> terrainParent;      // none: the scene root
    engine::Ref<engine::AudioSource> bgmAudioSource;   // handed to the music player
    std::vector<engine::AudioClipRef> bgmClips;        // handed to the music player
    std::vector<std::string> prioritySpawnNicknamesEditor;  // placed first by the population
    bool enablePrioritySpawnEditor = false;

    FieldManager() = default;

    // --- Queries. ---
    [[nodiscard]] std::int32_t CurrentFieldId() const override { return currentFieldId; }
    // The field being played, or null.
    [[nodiscard]] const BattleFieldInfo* CurrentField() const { return currentField ? &*currentField : nullptr; }
    [[nodiscard]] std::optional<FieldArea> CurrentFieldArea() const override;
    // The first catalogue entry with that id, or null.
    [[nodiscard]] const BattleFieldInfo* GetBattleFieldInfo(std::int32_t fieldId) const;
    // The field exists and the account level (1 without a data hub) reaches its required level.
    [[nodiscard]] bool CanEnterField(std::int32_t fieldId) const;
    // New lists, in catalogue order: the fields the account may enter, and every field.
    [[nodiscard]] std::vector<BattleFieldInfo> GetAvailableFields() const;
    [[nodiscard]] std::vector<BattleFieldInfo> GetAllFields() const { return fieldDatabase; }
    // The current field's default-language name; empty without a field.
    [[nodiscard]] std::string GetCurrentFieldName() const;
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> OtherPlayerHeroes() const override;
    void VisitOtherPlayerHeroes(const std::function<void(engine::GameObject&)>& visit) const override;
    [[nodiscard]] FieldBGMSystem* BGMSystem() const;
    [[nodiscard]] FieldDropSystem* DropSystem() const;
    // Whether the entry sequence of the scene's start has run (whether or not it entered a field).
    [[nodiscard]] bool EntryRan() const { return entryRan; }
    // The terrain shown now, or null.
    [[nodiscard]] engine::GameObject* ActiveTerrain() const { return activeTerrain.Get(); }
    [[nodiscard]] bool IsMonsterSpawningEnabled() const { return monsterSpawningEnabled; }
    [[nodiscard]] float NextMonsterSpawnTime() const { return nextMonsterSpawnTime; }

    // --- Commands. ---
    // Enters a field: nothing at all for an unknown id or too low a level; else the current
    // field is cleared and the new one built (the same id rebuilds it), the move is recorded in
    // the user data, and OnFieldChanged is raised last.
    void ChangeField(std::int32_t fieldId);
    // Monsters back to the pool, other heroes gone, terrain hidden, spawning off; the player's
    // hero stays registered. Nothing restarts until the next ChangeField.
    void ClearField() override;
    // Forwards to the state-persistence system; nothing without one.
    void SaveCurrentHeroState() override;

    // --- Registries (the combat runtime's view). ---
    [[nodiscard]] FieldUnits& Units() override { return units; }

    // --- The local player's hero and PvP mode. ---
    // Replaces the player's hero by the user's current hero where the old one stood; nothing
    // while a change runs or while the player's hero is dead. The caller saved the old state.
    void ChangeHero() override;
    [[nodiscard]] bool IsChangingHero() const override { return isChangingHero; }
    // Gives `hero` the skills of `heroData` that its kind can learn and the skill catalogue knows.
    void ApplyHeroSkills(HeroProcessor& hero, const HeroData* heroData) const;
    void ForceRecalculatePlayerStats();
    [[nodiscard]] engine::GameObject* PlayerHeroObject() const { return playerHeroObject.Get(); }
    [[nodiscard]] bool IsPvPModeActive() const override { return isPvPModeActive; }
    // Flips the PvP mode, announces it, keeps it in the user's field branch, tells the player's
    // living hero and, when the player leads a party, the party members' heroes.
    void TogglePvPMode();
    // Sets the PvP flag of every registered LocalPartyMember hero and tells its combat.
    void ApplyPvPModeToLocalParty(bool flag);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void WireSubsystems();
    void EnterLastField();
    void ActivateFieldTerrain(const BattleFieldInfo& field);
    void ClearAllMonsters();
    void UpdateMonsterSpawning();
    void UpdateBotReplacement();
    void SpawnPlayerHero();
    void ForgetPlayerHero();
    void SaveOnLeave();
    // The party service's events, routed to the population while the manager lives.
    void HandleFieldPartyEvent(PartyEventType type, const std::string& nickname);
    // Colours the player's name on its bar as a party member's, or not.
    void RefreshPlayerPartyColor();
    [[nodiscard]] IFieldSpawnSystem* SpawnSystem() const;
    [[nodiscard]] IFieldStatePersistence* Persistence() const;

    std::optional<BattleFieldInfo> currentField;
    std::int32_t currentFieldId = 0;
    engine::Ref<engine::GameObject> activeTerrain;
    std::vector<std::pair<std::int32_t, engine::Ref<engine::GameObject>>> terrainCache;  // by field id
    FieldUnits units;
    bool isPvPModeActive = false;
    engine::Ref<engine::GameObject> playerHeroObject;
    bool isChangingHero = false;
    bool monsterSpawningEnabled = false;
    float nextMonsterSpawnTime = 0.0f;
    bool entryRan = false;
    bool isRegistered = false;
    engine::Subscription partyEvents;

    engine::Ref<engine::Component> spawnSystem;       // IFieldSpawnSystem
    engine::Ref<engine::Component> persistence;       // IFieldStatePersistence
    engine::Ref<engine::Component> heroSync;          // IFieldHeroSync
    engine::Ref<FieldDropSystem> dropSystem;
    engine::Ref<FieldBGMSystem> bgmSystem;
};

}  // namespace game
