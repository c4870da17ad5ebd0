// A field for tests and benchmarks: one component that is the field manager, the party-group
// registry and the drop system as the combat runtime sees them, with a scripted play area, PvP
// mode and party groups, and a drop system that records what it was asked to pay. It makes heroes
// the way the field does: the local player's from a roster record and its index, every other
// hero from a published record. The game's field scene takes its place; the program never
// builds one.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/field_services.h"
#include "combat/hero_type.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/vector3.h"
#include "rules/item_set_data.h"

namespace game {

struct FieldHeroData;
struct HeroData;

class ArenaField : public engine::Component,
                   public ICombatFieldManager,
                   public IPartyGroupManager,
                   public IFieldDropSystem {
public:
    ArenaField() = default;

    // The scripted field.
    std::int32_t fieldId = 1;
    std::optional<FieldArea> area = FieldArea{100.0f, 10.0f};
    bool pvpMode = false;

    // What the drop system was asked, in order.
    struct Drop {
        engine::Vector3 position;
        float dropRate = 0.0f;
    };
    std::vector<Drop> drops;
    int heroStateSaves = 0;
    int clears = 0;

    // --- Heroes, made as the field makes them. ---
    // The local player's hero from its roster record and index; null (logged) when the catalogue
    // has no template for it.
    HeroProcessor* SpawnLocalHero(std::shared_ptr<HeroData> record, int heroIndex, const engine::Vector3& position);
    // Another hero from a published record, of type Bot, LocalPartyMember, OtherPartyMember or
    // OtherPlayer; its stats are worked out one frame later, at full HP and MP.
    HeroProcessor* SpawnFieldHero(const FieldHeroData& published, game::HeroType type, const engine::Vector3& position);

    // Puts the first `pieces` items of the shipped set `setType` into their slots of `record`
    // (at enhancement 0), so the hero wears the set's tiers up to that count. The number of pieces
    // put on; 0 without an item catalogue or for an unknown set.
    static int DressInSet(HeroData& record, ItemSetType setType, int pieces);

    // --- Monsters, taken from the object pool as the field's spawn tick takes them. ---
    // A monster of the named template at `position`; null (logged) for an unknown template.
    MonsterProcessor* SpawnMonster(const std::string& templateName, const engine::Vector3& position);
    // From the next frame on, keeps `count` monsters alive: each frame every missing one is
    // taken from a template drawn from `templateNames` and placed at a random point of the area.
    // A count of 0 stops the upkeep.
    void KeepMonsters(std::vector<std::string> templateNames, int count);
    // Monsters spawned so far, by either way.
    [[nodiscard]] int MonsterSpawns() const { return monsterSpawns; }

    // --- Party groups. ---
    // Known: the arena is the world's party-group registry; unknown: there is none (the heroes
    // of other players wait 2 s before they fight).
    void SetPartyGroupsKnown(bool known);
    // Puts the hero in the group led by `leaderNickname`; the hero with that nickname leads it.
    void JoinPartyGroup(HeroProcessor& hero, const std::string& leaderNickname);
    void LeavePartyGroup(HeroProcessor& hero);

    // --- The field's services. ---
    [[nodiscard]] FieldUnits& Units() override { return units; }
    [[nodiscard]] std::optional<FieldArea> CurrentFieldArea() const override { return area; }
    [[nodiscard]] bool IsPvPModeActive() const override { return pvpMode; }
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> OtherPlayerHeroes() const override;
    // The arena keeps the heroes it was given.
    void ChangeHero() override {}
    [[nodiscard]] bool IsChangingHero() const override { return false; }
    [[nodiscard]] std::int32_t CurrentFieldId() const override { return fieldId; }
    void SaveCurrentHeroState() override { ++heroStateSaves; }
    void ClearField() override { ++clears; }
    [[nodiscard]] const PartyGroupBase* GetHeroPartyGroup(const HeroProcessor* hero) const override;
    void ProcessMonsterDropWithRate(const engine::Vector3& position, float dropRate) override {
        drops.push_back({position, dropRate});
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The shared part of both set-ups: the template of the record's hero, its record, index,
    // type and motions.
    HeroProcessor* MakeHero(std::shared_ptr<HeroData> record, int heroIndex, game::HeroType type,
                            const engine::Vector3& position);
    engine::Routine FinishFieldHeroRoutine(engine::Ref<HeroProcessor> hero);

    std::vector<std::string> keptTemplates;
    int keptCount = 0;
    int monsterSpawns = 0;
    FieldUnits units;
    std::vector<engine::Ref<engine::GameObject>> otherHeroes;
    std::map<std::string, PartyGroupBase> groups;  // by leader nickname
    std::vector<std::pair<engine::Ref<HeroProcessor>, std::string>> members;  // hero -> leader nickname
};

}  // namespace game
