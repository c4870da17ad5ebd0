// The field as the program plays it: a new account's hero on field 1 of the shipped catalogue,
// with the field scene's screens and managers, stepped at the program's 1/60 s.
// - a frame of the solo field (no other heroes) at its monster cap: goal under 1 % of a 16.7 ms
//   frame (167 us);
// - an hour of it: goal under 2 s of wall time;
// - a frame of a full field at its monster cap, the local hero and 19 others built from records
//   of every class: goal under 1 % of a 16.7 ms frame;
// - a frame of a full field of parties in PvP at its monster cap: the field's cap of other
//   players' places (two foreign parties of three, the rest users and bots) and the player's own
//   party of three, every hero's targeting asking the party groups: goal under 1 % of a 16.7 ms
//   frame; and the group lookups alone, every pair of the field's heroes asked once.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/world.h"
#include "field/field_content.h"
#include "field/field_drop_system.h"
#include "field/field_manager.h"
#include "field/field_spawn_system.h"
#include "field/party_group_manager.h"
#include "combat/hero_processor.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "support/game_client.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct SoloField {
    testing_support::GameBackend game;
    std::unique_ptr<engine::World> world = game.NewClient();
    engine::WorldScope scope{*world};
    std::int64_t kills = 0;
    engine::Subscription rewarded;

    SoloField() {
        (void)testing_support::PlayNewAccountToField(*world, "Bench1");
        rewarded = game::FieldDropSystem::OnKillRewarded().Subscribe([this](const game::KillReward&) { ++kills; });
        // No other heroes: once the scene's entry ran, the field is entered again with no place
        // for them.
        (void)testing_support::RunUntil(*world, [] {
            const game::FieldManager* manager = game::FieldManager::Instance();
            return manager != nullptr && manager->EntryRan();
        }, 10.0, kFrame);
        game::FieldManager& field = *game::FieldManager::Instance();
        for (game::BattleFieldInfo& entry : field.fieldDatabase) entry.maxOtherPlayers = 0;
        field.ChangeField(field.CurrentFieldId());
    }
    [[nodiscard]] static int Monsters() {
        game::FieldManager* field = game::FieldManager::Instance();
        return field != nullptr ? static_cast<int>(field->GetAliveMonsters().size()) : 0;
    }
    [[nodiscard]] static int Cap() {
        const game::FieldManager* field = game::FieldManager::Instance();
        return field != nullptr && field->CurrentField() != nullptr ? field->CurrentField()->maxMonsterCount : 0;
    }
};

void BM_FrameOfTheSoloFieldAtItsMonsterCap(benchmark::State& state) {
    SoloField field;
    // Timed once the field has reached its cap; kills and the spawn tick keep it about there.
    (void)testing_support::RunUntil(*field.world, [] { return SoloField::Monsters() >= SoloField::Cap(); }, 600.0, kFrame);
    for (auto _ : state) field.world->Step(kFrame);
    state.counters["monsters"] = SoloField::Monsters();
    state.counters["cap"] = SoloField::Cap();
}
BENCHMARK(BM_FrameOfTheSoloFieldAtItsMonsterCap)->Unit(benchmark::kMicrosecond);

void BM_AnHourOfTheSoloField(benchmark::State& state) {
    std::int64_t kills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<SoloField>();
        state.ResumeTiming();
        field->world->RunFor(3600.0f, kFrame);
        state.PauseTiming();
        kills = field->kills;
        field.reset();
        state.ResumeTiming();
    }
    state.counters["kills"] = static_cast<double>(kills);
}
BENCHMARK(BM_AnHourOfTheSoloField)->Iterations(1)->Unit(benchmark::kSecond);

// The solo field with 19 other heroes spawned from records: a kind of each class and rarity in
// turn, enhanced, with their kinds' first two skills and a weapon; every other one a bot.
struct FullField : SoloField {
    static constexpr int kOthers = 19;

    FullField() {
        game::FieldSpawnSystem& spawn = *game::FieldManager::Instance()->GetComponent<game::FieldSpawnSystem>();
        (void)testing_support::RunUntil(*world, [&] { return !spawn.IsPopulating(); }, 10.0, kFrame);
        const std::vector<game::HeroInfo>& kinds = game::HeroManager::Instance()->heroList;
        for (int i = 0; i < kOthers; ++i) {
            const game::HeroInfo& kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
            game::FieldHeroData record;
            record.heroUniqueId = kind.heroUniqueId;
            record.enhanceLevel = i % 8;
            record.equipment["MainWeapon"] = game::EquipmentData{101, i % 5};
            if (const game::HeroSkillData* table = kind.SkillData()) {
                for (std::size_t s = 0; s < table->learnableSkills.size() && s < 2; ++s) {
                    record.skills[static_cast<std::int32_t>(table->learnableSkills[s]->skillData->skillId)] = 1 + i % 3;
                }
            }
            (void)spawn.StartRoutine(spawn.SpawnFieldHero(fmt::format("Other{}", i), i % 2 == 0, record, std::nullopt));
        }
        (void)testing_support::RunUntil(
            *world, [&] { return static_cast<int>(spawn.OtherPlayerHeroes().size()) >= kOthers; }, 10.0, kFrame);
    }
};

void BM_FrameOfAFullFieldAtItsMonsterCap(benchmark::State& state) {
    FullField field;
    (void)testing_support::RunUntil(*field.world, [] { return SoloField::Monsters() >= SoloField::Cap(); }, 600.0, kFrame);
    for (auto _ : state) field.world->Step(kFrame);
    state.counters["others"] = static_cast<double>(game::FieldManager::Instance()->OtherPlayerHeroes().size());
    state.counters["heroes"] = static_cast<double>(game::FieldManager::Instance()->GetAliveHeroes().size());
    state.counters["monsters"] = SoloField::Monsters();
    state.counters["cap"] = SoloField::Cap();
}
BENCHMARK(BM_FrameOfAFullFieldAtItsMonsterCap)->Unit(benchmark::kMicrosecond);

// The solo field filled as parties fill it, everybody in PvP: the cap's places (10 on field 1)
// held by two foreign parties of three (one place each) and 8 users and bots, and the player's
// own party with two members beside it (no place); groups as the spawn system registers them.
struct PartyField : SoloField {
    static constexpr int kForeignParties = 2;
    static constexpr int kPartySize = 3;
    static constexpr int kOwnMembers = 2;

    int places = 0;

    PartyField() {
        game::FieldManager& manager = *game::FieldManager::Instance();
        game::FieldSpawnSystem& spawn = *manager.GetComponent<game::FieldSpawnSystem>();
        (void)testing_support::RunUntil(*world, [&] { return !spawn.IsPopulating(); }, 10.0, kFrame);
        // The shipped cap of the field (the solo field entered it with none).
        if (const game::FieldContent* content = game::FieldContent::Of(*world)) {
            for (const game::BattleFieldInfo& entry : content->fieldDatabase) {
                if (entry.fieldId == manager.CurrentFieldId()) places = entry.maxOtherPlayers;
            }
        }
        manager.TogglePvPMode();
        const std::vector<game::HeroInfo>& kinds = game::HeroManager::Instance()->heroList;
        int made = 0;
        const auto record = [&](const std::string& leader, bool pvp) {
            const game::HeroInfo& kind = kinds[static_cast<std::size_t>(made++) % kinds.size()];
            game::FieldHeroData data;
            data.heroUniqueId = kind.heroUniqueId;
            data.enhanceLevel = made % 8;
            data.partyLeader = leader;
            data.isPvPModeActive = pvp;
            data.equipment["MainWeapon"] = game::EquipmentData{101, made % 5};
            if (const game::HeroSkillData* table = kind.SkillData(); table != nullptr && !table->learnableSkills.empty()) {
                data.skills[static_cast<std::int32_t>(table->learnableSkills.front()->skillData->skillId)] = 1 + made % 3;
            }
            return data;
        };
        std::vector<std::pair<std::string, std::vector<std::string>>> parties;
        for (int p = 0; p < kForeignParties; ++p) {
            const std::string leader = fmt::format("Lead{}", p);
            std::vector<std::string> members;
            for (int m = 0; m < kPartySize; ++m) members.push_back(m == 0 ? leader : fmt::format("Mate{}x{}", p, m));
            for (const std::string& member : members) {
                (void)spawn.StartRoutine(spawn.SpawnFieldHero(member, false, record(leader, true), spawn.GetRandomSpawnPosition()));
            }
            parties.emplace_back(leader, members);
        }
        for (int i = 0; i < places - kForeignParties; ++i) {
            const bool bot = i % 2 == 1;
            (void)spawn.StartRoutine(spawn.SpawnFieldHero(fmt::format("User{}", i), bot, record("", !bot), std::nullopt));
        }
        const std::string own = "Bench1";
        for (int m = 0; m < kOwnMembers; ++m) {
            (void)spawn.StartRoutine(spawn.SpawnFieldHero(fmt::format("Own{}", m), false, record(own, true), spawn.GetPositionNearPlayer()));
        }
        const int others = kForeignParties * kPartySize + places - kForeignParties + kOwnMembers;
        (void)testing_support::RunUntil(
            *world, [&] { return static_cast<int>(spawn.OtherPlayerHeroes().size()) >= others; }, 10.0, kFrame);

        game::PartyGroupManager& groups = *game::PartyGroupManager::Instance();
        const auto heroOf = [&](const std::string& nickname) -> game::HeroProcessor* {
            for (const engine::Ref<engine::GameObject>& object : spawn.OtherPlayerHeroes()) {
                auto* hero = object ? object->GetComponent<game::HeroProcessor>() : nullptr;
                if (hero != nullptr && hero->GetNickname() == nickname) return hero;
            }
            return nullptr;
        };
        for (const auto& [leader, members] : parties) {
            std::vector<game::HeroProcessor*> heroes;
            for (const std::string& member : members) heroes.push_back(heroOf(member));
            groups.CreateOrUpdatePartyGroup(leader, heroes, false);
        }
        std::vector<game::HeroProcessor*> local{manager.GetPlayerHero()};
        for (int m = 0; m < kOwnMembers; ++m) {
            game::HeroProcessor* hero = heroOf(fmt::format("Own{}", m));
            if (hero == nullptr) continue;
            hero->SetHeroType(game::HeroType::LocalPartyMember);
            local.push_back(hero);
        }
        groups.CreateOrUpdatePartyGroup(own, local, true);
    }
};

void BM_FrameOfAFullFieldOfPartiesInPvP(benchmark::State& state) {
    PartyField field;
    (void)testing_support::RunUntil(*field.world, [] { return SoloField::Monsters() >= SoloField::Cap(); }, 600.0, kFrame);
    for (auto _ : state) field.world->Step(kFrame);
    state.counters["places"] = field.places;
    state.counters["others"] = static_cast<double>(game::FieldManager::Instance()->OtherPlayerHeroes().size());
    state.counters["heroes"] = static_cast<double>(game::FieldManager::Instance()->GetAliveHeroes().size());
    state.counters["groups"] = static_cast<double>(game::PartyGroupManager::Instance()->GroupCount());
    state.counters["monsters"] = SoloField::Monsters();
}
BENCHMARK(BM_FrameOfAFullFieldOfPartiesInPvP)->Unit(benchmark::kMicrosecond);

void BM_GroupLookupsOfAFullFieldOfParties(benchmark::State& state) {
    PartyField field;
    const game::PartyGroupManager& groups = *game::PartyGroupManager::Instance();
    const std::vector<engine::Ref<game::HeroProcessor>> heroes = game::FieldManager::Instance()->GetAliveHeroes().Entries();
    std::int64_t same = 0;
    for (auto _ : state) {
        for (const engine::Ref<game::HeroProcessor>& first : heroes) {
            for (const engine::Ref<game::HeroProcessor>& second : heroes) same += groups.AreInSameParty(first.Get(), second.Get()) ? 1 : 0;
        }
        benchmark::DoNotOptimize(same);
    }
    state.counters["pairs"] = static_cast<double>(heroes.size() * heroes.size());
}
BENCHMARK(BM_GroupLookupsOfAFullFieldOfParties)->Unit(benchmark::kMicrosecond);

}  // namespace
