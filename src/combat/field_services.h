// The field session as the combat runtime uses it: the field's live heroes and monsters with
// their registration, the local player's hero, the objects of the other players' heroes, the
// play area, the PvP mode, the kill reward, and the party groups of the heroes on the field.
// The field scene implements these and registers itself under each interface
// (engine::Service<I>::Register); the test arena stands in for it. Every caller treats an absent
// service as no field: no registration, empty target lists, no drops, no party groups.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combat/field_units.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/service.h"
#include "engine/vector3.h"
#include "engine/world.h"
#include "persistence/field_session.h"

namespace game {

// The square play area of the field being played, centred on the origin.
struct FieldArea {
    float terrainSize = 0.0f;  // the side of the square
    float spawnMargin = 0.0f;  // the border kept free of spawns
};

class ICombatFieldManager : public IFieldManager {
public:
    // The field's registries; one object for the field's life.
    [[nodiscard]] virtual FieldUnits& Units() = 0;
    // The play area of the field being played; none between fields.
    [[nodiscard]] virtual std::optional<FieldArea> CurrentFieldArea() const = 0;
    [[nodiscard]] virtual bool IsPvPModeActive() const = 0;
    // The objects of other players' heroes, party members' heroes and bots (a new list).
    [[nodiscard]] virtual std::vector<engine::Ref<engine::GameObject>> OtherPlayerHeroes() const = 0;
    // Calls `visit` for each live one of them where they are kept (no list made: asked often).
    virtual void VisitOtherPlayerHeroes(const std::function<void(engine::GameObject&)>& visit) const {
        for (const engine::Ref<engine::GameObject>& entry : OtherPlayerHeroes()) {
            if (engine::GameObject* object = entry.Get()) visit(*object);
        }
    }
    // Replaces the local player's hero by the user's current hero, where the old one stood.
    virtual void ChangeHero() = 0;
    // True only while ChangeHero replaces the hero.
    [[nodiscard]] virtual bool IsChangingHero() const = 0;

    [[nodiscard]] FieldUnitList<HeroProcessor>& GetAliveHeroes() { return Units().Heroes(); }
    void RegisterHero(HeroProcessor& hero) { Units().RegisterHero(hero); }
    void UnregisterHero(HeroProcessor& hero) { Units().UnregisterHero(hero); }
    [[nodiscard]] HeroProcessor* GetPlayerHero() { return Units().PlayerHero(); }
    [[nodiscard]] FieldUnitList<MonsterProcessor>& GetAliveMonsters() { return Units().Monsters(); }
    void RegisterMonster(MonsterProcessor& monster) { Units().RegisterMonster(monster); }
    void UnregisterMonster(MonsterProcessor& monster) { Units().UnregisterMonster(monster); }

    // The registered field manager; else, unless the world is quitting, the first one found in
    // the loaded scenes (then registered); else null. Never created on demand.
    [[nodiscard]] static ICombatFieldManager* Instance() {
        engine::World* world = engine::World::CurrentOrNull();
        if (world == nullptr) return nullptr;
        if (ICombatFieldManager* registered = engine::Service<ICombatFieldManager>::Find(*world)) return registered;
        return world->isQuitting() ? nullptr : engine::Service<ICombatFieldManager>::FindInScenes(*world);
    }

protected:
    ~ICombatFieldManager() = default;
};

// The kill reward: a component on the field manager's object.
class IFieldDropSystem {
public:
    // Pays the local player for one monster kill at `position`, scaled by `dropRate` (1 for a
    // kill by the local team, less for a share of the damage).
    virtual void ProcessMonsterDropWithRate(const engine::Vector3& position, float dropRate) = 0;

    // The drop system on the field manager's object, or null.
    [[nodiscard]] static IFieldDropSystem* Instance() {
        auto* field = dynamic_cast<engine::Component*>(ICombatFieldManager::Instance());
        return field != nullptr ? field->GetComponent<IFieldDropSystem>() : nullptr;
    }

protected:
    ~IFieldDropSystem() = default;
};

// What the combat runtime reads of one party group among the heroes on the field: who leads it.
// The field's groups (field/party_group.h) add their members to it.
struct PartyGroupBase {
    engine::Ref<HeroProcessor> leader;  // the leader's hero while it is on the field
    std::string partyLeaderNickname;    // the group's identity
};

class IPartyGroupManager {
public:
    // The group `hero` is registered in; null for a missing hero or one in no group.
    [[nodiscard]] virtual const PartyGroupBase* GetHeroPartyGroup(const HeroProcessor* hero) const = 0;

    // False when either hero is missing or in no group; else whether both groups have the same
    // leader nickname.
    [[nodiscard]] bool AreInSameParty(const HeroProcessor* hero1, const HeroProcessor* hero2) const {
        const PartyGroupBase* group1 = GetHeroPartyGroup(hero1);
        const PartyGroupBase* group2 = GetHeroPartyGroup(hero2);
        return group1 != nullptr && group2 != nullptr && group1->partyLeaderNickname == group2->partyLeaderNickname;
    }

    // The registered registry, or null; never created on demand.
    [[nodiscard]] static IPartyGroupManager* Instance() { return engine::Service<IPartyGroupManager>::Find(); }

protected:
    ~IPartyGroupManager() = default;
};

}  // namespace game
