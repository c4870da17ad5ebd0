// A field scene for the spawn system's tests: the field session world (the real hub with ann's
// record, the shipped content) with its field manager, whose object carries a scripted bot maker,
// a stand-in for the chat's field users, the field's party groups, records that other players
// published (written as the operator), a catalogue of two fields without monsters, so that
// nothing but the spawn system draws from the world's generator, and on request a stand-in for
// the party service with parties set by the test.
#pragma once

#include <fmt/format.h>

#include <initializer_list>
#include <map>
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
#include "field/party_group_manager.h"
#include "support/hub_fakes.h"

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
    game::PartyGroupManager& groups = engine::GameObject::Create("PartyGroups").AddComponent<game::PartyGroupManager>();
    FakePartyManager* party = nullptr;
    // The parties the party service answers for, by leader: the leader first, then its members.
    // A leader without an entry is answered alone, as the service answers for a party it cannot find.
    std::map<std::string, std::vector<std::string>> parties;
    ScriptedBotMaker* bots = nullptr;
    game::FieldManager* manager = nullptr;
    game::FieldSpawnSystem* spawn = nullptr;

    // The manager over fields 1 and 2 (caps `cap1` and `cap2`), entered on the next frame; with
    // `withParty`, a party service (ann in no party) is there before it starts.
    explicit SpawnWorld(int cap1 = 0, int cap2 = 0, const nlohmann::json& node = FieldUserNode(1), bool withParty = false)
        : field(node) {
        // ann owns her nickname, so her own record is published.
        field.backend.Load("nicknames/ann", {{"userId", field.client.userId}, {"createdAt", 1}});
        if (withParty) UseParty();
        manager = &field.AddManager({QuietField(1, cap1), QuietField(2, cap2)},
                                    [this](engine::GameObject& object) {
                                        object.AddComponent<engine::AudioSource>().playOnAwake = false;
                                        bots = &object.AddComponent<ScriptedBotMaker>();
                                    });
        spawn = manager->GetComponent<game::FieldSpawnSystem>();
        field.Step();
    }

    // Puts a party service on the hub, with ann in the party of `leader` (none: in no party).
    FakePartyManager& UseParty(const std::string& leader = "") {
        if (party == nullptr) {
            party = &engine::GameObject::Create("Party").AddComponent<FakePartyManager>();
            party->Initialize(field.hub);
            party->membersAnswer = [this](const std::string& leader) {
                const auto found = parties.find(leader);
                return engine::Task<std::vector<std::string>>::FromResult(
                    found != parties.end() ? found->second : std::vector<std::string>{leader});
            };
        }
        SetOwnParty(leader);
        return *party;
    }
    // ann's party as the service knows it: led by `leader`, its members (ann among them when she
    // does not lead) from `parties`.
    void SetOwnParty(const std::string& leader) {
        party->leader = leader;
        party->members.clear();
        if (const auto found = parties.find(leader); found != parties.end() && found->second.size() > 1) {
            party->members.assign(found->second.begin() + 1, found->second.end());
        }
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
    // The type of each listed hero, by nickname.
    [[nodiscard]] std::map<std::string, game::HeroType> Types() const {
        std::map<std::string, game::HeroType> types;
        for (const engine::Ref<engine::GameObject>& object : spawn->OtherPlayerHeroes()) {
            const auto* hero = object ? object->GetComponent<game::HeroProcessor>() : nullptr;
            if (hero != nullptr) types[hero->GetNickname()] = hero->HeroType();
        }
        return types;
    }
    [[nodiscard]] int Bots() const {
        int bots = 0;
        for (const auto& [nickname, type] : Types()) bots += type == game::HeroType::Bot ? 1 : 0;
        return bots;
    }
    // The nicknames of the heroes in the group of `leader`, leader first; empty without a group.
    [[nodiscard]] std::vector<std::string> GroupOf(const std::string& leader) const {
        std::vector<std::string> nicknames;
        if (const game::PartyGroup* group = groups.GetPartyGroup(leader)) {
            for (const game::HeroProcessor* hero : group->GetAllMembers()) nicknames.push_back(hero->GetNickname());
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
