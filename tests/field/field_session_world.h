// A field scene for the field manager's tests: a client world with the real user-data hub and a
// loaded record (its nickname registered to the player), the shipped content and the combat
// managers (the object pool among them), the skill catalogue and the stat manager, and a field
// manager built in code over a small catalogue of fields made in code. Frames are 0.25 s, a binary fraction, so game times add up exactly.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/combat_content.h"
#include "combat/skill_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/object_template.h"
#include "engine/time.h"
#include "field/field_manager.h"
#include "persistence/stat_manager.h"
#include "support/arena_world.h"
#include "support/hub_client.h"
#include "support/log_capture.h"

namespace testing_support {

// A user node: level `level` ann on field `lastFieldId` with two heroes (a Squire, kind 1, with
// two skills its kind learns and one it does not; a Novice Mage, kind 5), the first current.
inline nlohmann::json FieldUserNode(int lastFieldId, int level = 1, bool pvp = false) {
    nlohmann::json node = SampleUserNode();
    node["profile"]["level"] = level;
    node["field"] = {{"lastFieldId", lastFieldId}, {"pvpModeActive", pvp}};
    node["heroes"] = {
        {"0", {{"heroUniqueId", 1}, {"originalHeroId", 1}, {"enhanceLevel", 2}, {"skills", {{"1", 2}, {"5", 3}, {"10", 4}}}}},
        {"1", {{"heroUniqueId", 5}, {"originalHeroId", 5}, {"enhanceLevel", 0}, {"skills", {{"2", 1}}}}},
    };
    node["lastUsedHeroIndex"] = 0;
    return node;
}

// A field of the test catalogue: terrain `terrainIndex`, the named monster templates.
inline game::BattleFieldInfo TestField(int id, int requiredLevel, int terrainIndex, std::vector<std::string> monsters) {
    game::BattleFieldInfo field;
    field.fieldId = id;
    field.fieldName = "field-" + std::to_string(id);
    field.fieldNameEn = id == 1 ? "Meadow" : "";
    field.requiredLevel = requiredLevel;
    field.terrainIndex = terrainIndex;
    field.terrainSize = 60.0f;
    field.spawnMargin = 10.0f;
    field.maxMonsterCount = 3;
    field.spawnInterval = 1.0f;
    field.bgmIndex = id - 1;
    auto drops = std::make_shared<game::FieldDropData>();
    drops->minGold = 10 * id;
    drops->maxGold = 20 * id;
    field.dropData = drops;
    const engine::TemplateLibrary& library = engine::TemplateLibrary::Of(engine::World::Current());
    for (const std::string& name : monsters) field.monsterPrefabs.push_back(library.Find(name));
    return field;
}

class FieldSessionWorld {
public:
    static constexpr float kStep = kHubStep;

    Backend backend;
    HubClient client{backend, "alice", "device-a"};
    engine::WorldScope scope{*client.world};
    ArenaWorld content{*client.world, false};
    LogCapture log{*client.world};
    game::DataManager& hub = client.AddHub();
    engine::GameObject& combatManagers = game::BuildCombatManagers();
    game::FieldManager* manager = nullptr;
    std::vector<engine::TemplateRef> terrains{Terrain("terrain_a"), Terrain("terrain_b"), nullptr};

    explicit FieldSessionWorld(const nlohmann::json& node = FieldUserNode(1)) {
        engine::GameObject& catalogues = *engine::GameObject::Find("Catalogues");
        catalogues.AddComponent<game::SkillManager>();
        engine::GameObject::Create("StatManager").AddComponent<game::StatManager>();
        // The record's nickname is the player's, so the field may publish under it.
        const std::string nickname = node["profile"].value("nickname", std::string());
        if (!nickname.empty()) backend.Load("nicknames/" + nickname, {{"userId", client.userId}, {"createdAt", 1}});
        client.LoadRecord(node);
    }

    // The catalogue: field 1 (level 1, terrain 0, a slime), field 2 (level 1, terrain 1, a slime
    // and an orc), field 3 (level 5, terrain 0), field 4 (level 1, no monsters, an empty terrain
    // template), field 5 (level 1, terrain index 7: none).
    static std::vector<game::BattleFieldInfo> Catalogue() {
        return {TestField(1, 1, 0, {"monster_slime"}), TestField(2, 1, 1, {"monster_slime", "monster_orc"}),
                TestField(3, 5, 0, {"monster_slime"}), TestField(4, 1, 2, {}), TestField(5, 1, 7, {"monster_slime"})};
    }

    // The manager on an object of its own, its fields set before it wakes; it starts next frame.
    // `before` adds what else its object carries; an audio source there plays the music (two
    // clips).
    game::FieldManager& AddManager(std::vector<game::BattleFieldInfo> catalogue = Catalogue(),
                                   const std::function<void(engine::GameObject&)>& before = {}) {
        engine::GameObject& object = engine::GameObject::Create("FieldManager");
        object.SetActive(false);
        if (before) before(object);
        manager = &object.AddComponent<game::FieldManager>();
        manager->fieldDatabase = std::move(catalogue);
        manager->terrainPrefabs = terrains;
        manager->bgmAudioSource = object.GetComponent<engine::AudioSource>();
        manager->bgmClips = {Clip("bgm_meadow"), Clip("bgm_forest")};
        object.SetActive(true);
        return *manager;
    }

    void Step(int frames = 1) { client.Step(frames); }
    [[nodiscard]] static float Now() { return engine::Time::time(); }
    // Steps until the game time reaches `seconds`.
    void StepTo(float seconds) {
        while (Now() < seconds) client.Step();
    }
    [[nodiscard]] int Monsters() const { return static_cast<int>(manager->GetAliveMonsters().size()); }

    static engine::AudioClipRef Clip(const std::string& name) {
        return std::make_shared<const engine::AudioClip>(engine::AudioClip{name, 90.0f});
    }
    static engine::TemplateRef Terrain(const std::string& name) {
        return std::make_shared<const engine::Template>(engine::Template::Parse(nlohmann::json::object(), name, "test"));
    }
};

}  // namespace testing_support
