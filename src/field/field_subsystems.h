// What the field manager asks of the systems that share its object and of the follow camera:
// the population of other players' heroes and bots, the maker of bots, the saving of the local
// hero's state and its published record, and the camera that follows the local hero. The manager
// and the population add the game's own of each when the object carries none; the camera is
// found when the local hero is spawned, and every step that needs it is skipped without one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/service.h"
#include "engine/transform.h"
#include "persistence/field_hero_data.h"

namespace game {

class FieldManager;
class HeroProcessor;

// Other players' heroes, parties and bots on the field.
class IFieldSpawnSystem {
public:
    virtual void Initialize(FieldManager& manager) = 0;
    // Destroys every other hero, party and bot and forgets their spawn states.
    virtual void ClearAllOtherPlayerHeroes() = 0;
    // Restarts the population of the field just entered.
    virtual void StartSpawningOtherPlayers() = 0;
    virtual void SetPrioritySpawnSettings(const std::vector<std::string>& nicknames, bool enabled) = 0;
    [[nodiscard]] virtual std::vector<engine::Ref<engine::GameObject>> OtherPlayerHeroes() const = 0;
    // Calls `visit` for each live one of them where they are kept.
    virtual void VisitOtherPlayerHeroes(const std::function<void(engine::GameObject&)>& visit) const {
        for (const engine::Ref<engine::GameObject>& entry : OtherPlayerHeroes()) {
            if (engine::GameObject* object = entry.Get()) visit(*object);
        }
    }
    // What the bot replacement tick checks.
    [[nodiscard]] virtual int CurrentBotCount() const = 0;
    [[nodiscard]] virtual float LastBotReplacementTime() const = 0;  // game time
    [[nodiscard]] virtual bool IsReplacingBot() const = 0;
    [[nodiscard]] virtual bool HasUnspawnedUsers() const = 0;
    // Replaces one bot by a present user; it sets IsReplacingBot and LastBotReplacementTime.
    [[nodiscard]] virtual engine::Routine TryReplaceSingleBot() = 0;

    // The player's party on the field. Each starts its routine on the spawn system's own object
    // and returns; RemoveSinglePartyMember acts at once.
    // The player joined a party: its members' heroes join the player's.
    virtual void HandlePartyJoin() = 0;
    // The player's party ended for the player (disbanded, left, lost): its members' heroes go.
    virtual void HandlePartyLeave() = 0;
    // A member joined the player's party: its hero comes near the player's.
    virtual void SpawnSinglePartyMember(const std::string& memberNickname) = 0;
    // A member left the player's party: its hero goes.
    virtual void RemoveSinglePartyMember(const std::string& memberNickname) = 0;
    // The player changed heroes while in a party: the party's group is rebuilt around the new one.
    virtual void RestoreLocalPartyGroup(HeroProcessor& newLocalHero) = 0;

protected:
    ~IFieldSpawnSystem() = default;
};

// Makes up bots: a nickname for a bot, and the record it is spawned from, whose strength follows
// the current field's bot level (BotSpawnSystem). On the field manager's object; the population
// adds one when the object carries none and hands it the manager.
class IBotSpawnSystem {
public:
    virtual void Initialize(FieldManager& manager) = 0;
    // A nickname for a bot; the same index in the same millisecond gives the same nickname.
    [[nodiscard]] virtual std::string GenerateBotNickname(int botIndex) = 0;
    // A bot's record, named GenerateBotNickname(botIndex); none when the hero catalogue offers no
    // hero kind.
    [[nodiscard]] virtual std::optional<FieldHeroData> GenerateBotHero(int botIndex) = 0;

protected:
    ~IBotSpawnSystem() = default;
};

// The local hero's saved state, its published record and the debounced PvP save.
class IFieldStatePersistence {
public:
    virtual void Initialize(FieldManager& manager) = 0;
    virtual void SaveCurrentHeroState() = 0;
    virtual void SaveFieldHeroDataToDatabaseAsync() = 0;
    virtual void SchedulePvPModeSave() = 0;
    virtual void ForceSavePvPModeIfPending() = 0;
    // Each frame, first of the manager's steps.
    virtual void UpdateTimers() = 0;

protected:
    ~IFieldStatePersistence() = default;
};

// Keeps the local hero's unit in step with the hero data.
class IFieldHeroSync {
public:
    virtual void Initialize(FieldManager& manager) = 0;

protected:
    ~IFieldHeroSync() = default;
};

// The camera that follows the local hero.
class IFollowCamera {
public:
    virtual void SetTarget(engine::Transform* target) = 0;

    // The registered camera, or null; never created on demand.
    [[nodiscard]] static IFollowCamera* Instance() { return engine::Service<IFollowCamera>::Find(); }

protected:
    ~IFollowCamera() = default;
};

}  // namespace game
