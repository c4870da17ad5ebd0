// A field scene for the spawn system's tests: the field session world (the real hub with ann's
// record, the shipped content) with its field manager, whose object carries a scripted bot maker,
// a stand-in for the chat's field users, records that other players published (written as the
// operator), and a catalogue of two fields without monsters, so that nothing but the spawn
// system draws from the world's generator.
#pragma once

#include <fmt/format.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/hero_processor.h"
#include "engine/service.h"
#include "engine/time.h"
#include "field/field_session_world.h"
#include "field/field_spawn_system.h"
#include "field/field_users.h"

namespace testing_support {

// The chat's field users as a test sets them; the player's own entry is for the test to add.
class FakeFieldUsers final : public engine::Component, public game::IFieldUsers {
public:
    std::vector<std::shared_ptr<game::FieldUserInfo>> users;

    void Set(std::initializer_list<std::string> nicknames) {
        users.clear();
        for (const std::string& nickname : nicknames) {
            users.push_back(std::make_shared<game::FieldUserInfo>("uid-" + nickname, nickname, 1, engine::Time::time()));
        }
    }
    [[nodiscard]] std::vector<std::shared_ptr<game::FieldUserInfo>> GetFieldUsers() const override { return users; }
    [[nodiscard]] int GetFieldUserCount() const override { return static_cast<int>(users.size()); }

protected:
    void Awake() override { (void)engine::Service<game::IFieldUsers>::Register(*this); }
    void OnDestroy() override { engine::Service<game::IFieldUsers>::Release(*this); }
};

// Bots of one kind: nicknames "Bot<index>-<frame>", so the same index gives the same nickname
// within a frame and another one a frame later, as the game's maker, seeded from the clock, does.
class ScriptedBotMaker final : public engine::Component, public game::IBotSpawnSystem {
public:
    game::FieldManager* manager = nullptr;
    int heroUniqueId = 1;
    int enhanceLevel = 1;
    std::vector<int> heroIndexes;  // of every GenerateBotHero call

    void Initialize(game::FieldManager& field) override { manager = &field; }
    [[nodiscard]] std::string GenerateBotNickname(int botIndex) override {
        return fmt::format("Bot{}-{}", botIndex, engine::Time::frameCount());
    }
    [[nodiscard]] std::optional<game::FieldHeroData> GenerateBotHero(int botIndex) override {
        heroIndexes.push_back(botIndex);
        game::FieldHeroData record;
        record.heroUniqueId = heroUniqueId;
        record.enhanceLevel = enhanceLevel;
        record.nickname = GenerateBotNickname(botIndex);
        record.isBot = true;
        record.accountLevel = 100;
        return record;
    }
};

// A published record of a Squire (kind 1) at `enhanceLevel`, with `extra` keys over it.
inline nlohmann::json PublishedRecord(const std::string& nickname, int enhanceLevel = 3,
                                      const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json record = {{"heroUniqueId", 1},       {"enhanceLevel", enhanceLevel}, {"isSealed", false},
                             {"nickname", nickname},    {"currentFieldId", 1},          {"accountLevel", 7},
                             {"isBot", false},          {"isPvPModeActive", false},     {"combatPower", 1234},
                             {"lastUpdateTime", 1000},  {"skills", {{"5", 2}}},         {"skillAutoUse", {{"5", true}}}};
    record.update(extra);
    return record;
}

// A field without monsters, `cap` places for other players.
inline game::BattleFieldInfo QuietField(int id, int cap) {
    game::BattleFieldInfo field = TestField(id, 1, 0, {});
    field.maxOtherPlayers = cap;
    return field;
}

class SpawnWorld {
public:
    FieldSessionWorld field;
    FakeFieldUsers& users = engine::GameObject::Create("ChatUsers").AddComponent<FakeFieldUsers>();
    ScriptedBotMaker* bots = nullptr;
    game::FieldManager* manager = nullptr;
    game::FieldSpawnSystem* spawn = nullptr;

    // The manager over fields 1 and 2 (caps `cap1` and `cap2`), entered on the next frame.
    explicit SpawnWorld(int cap1 = 0, int cap2 = 0, const nlohmann::json& node = FieldUserNode(1)) : field(node) {
        // ann owns her nickname, so her own record is published.
        field.backend.Load("nicknames/ann", {{"userId", field.client.userId}, {"createdAt", 1}});
        manager = &field.AddManager({QuietField(1, cap1), QuietField(2, cap2)},
                                    [this](engine::GameObject& object) {
                                        object.AddComponent<engine::AudioSource>().playOnAwake = false;
                                        bots = &object.AddComponent<ScriptedBotMaker>();
                                    });
        spawn = manager->GetComponent<game::FieldSpawnSystem>();
        field.Step();
    }

    // Writes `record` at fieldHeroes/<nickname> as the operator.
    void Publish(const std::string& nickname, const nlohmann::json& record) {
        field.backend.Load("fieldHeroes/" + nickname, record);
    }
    void Step(int frames = 1) { field.Step(frames); }
    // Steps until the game time is `seconds` later.
    void StepFor(float seconds) { field.StepTo(FieldSessionWorld::Now() + seconds); }

    // Runs `routine` on the spawn system.
    engine::RoutineHandle Run(engine::Routine routine) { return spawn->StartRoutine(std::move(routine)); }

    // The listed heroes' nicknames, in list order.
    [[nodiscard]] std::vector<std::string> Listed() const {
        std::vector<std::string> nicknames;
        for (const engine::Ref<engine::GameObject>& object : spawn->OtherPlayerHeroes()) {
            const auto* hero = object ? object->GetComponent<game::HeroProcessor>() : nullptr;
            nicknames.push_back(hero != nullptr ? hero->GetNickname() : "<gone>");
        }
        return nicknames;
    }
    // The listed hero of `nickname`, or null.
    [[nodiscard]] game::HeroProcessor* Hero(const std::string& nickname) const {
        for (const engine::Ref<engine::GameObject>& object : spawn->OtherPlayerHeroes()) {
            auto* hero = object ? object->GetComponent<game::HeroProcessor>() : nullptr;
            if (hero != nullptr && hero->GetNickname() == nickname) return hero;
        }
        return nullptr;
    }
    // How many hero objects named for other players the scene holds (listed or not).
    [[nodiscard]] static int HeroObjectsInScene() {
        int count = 0;
        for (const game::HeroProcessor* hero : engine::FindObjectsOfType<game::HeroProcessor>()) {
            if (!hero->IsLocalPlayer()) ++count;
        }
        return count;
    }
};

}  // namespace testing_support
