// The cost of the combat runtime's engine pieces: a frame of 200 units whose animators walk,
// attack on triggers and fire hit events, and 1,000 spawn-despawn cycles of a hit effect
// through the object pool (its return resets the effect, its next spawn replays the particles).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <set>

#include "app/client.h"
#include "combat/arena/arena_field.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/combat_content.h"
#include "combat/hero_processor.h"
#include "combat/hero_skill_controller.h"
#include "combat/skill_manager.h"
#include "combat/status_effect_controller.h"
#include "combat/motion_names.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "persistence/field_hero_data.h"
#include "persistence/item_manager.h"
#include "persistence/user_data.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "rules/skill_data.h"
#include "rules/skill_instance.h"

namespace {

const app::GameAssets& Assets() {
    static const auto assets = app::LoadContent(app::DefaultContentDirectory());
    return *assets;
}

// Walks, attacks every 40th frame (each unit on its own beat) and counts the hits it is told of.
class UnitDriver : public engine::Component, public engine::AnimationEventReceiver {
public:
    int phase = 0;
    int hits = 0;

    bool OnAnimationEvent(const engine::AnimationEvent& event) override {
        if (event.functionName != game::MotionNames::AttackTimings[0]) return false;
        ++hits;
        return true;
    }

protected:
    void Awake() override { animator = GetComponent<engine::Animator>(); }
    void Update() override {
        const bool walking = (engine::Time::frameCount() + phase) % 100 < 50;
        animator->SetFloat(game::MotionNames::MoveSpeed, walking ? 1.0f : 0.0f);
        if ((engine::Time::frameCount() + phase) % 40 == 0) animator->SetTrigger(game::MotionNames::Attacks[0]);
    }

private:
    engine::Animator* animator = nullptr;
};

void BM_FrameOf200AnimatedUnits(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    app::InstallAssets(world, Assets());
    const engine::AnimatorControllerRef controller = engine::AnimatorControllerLibrary::Of(world).Find("hero_triple_hit");
    std::vector<UnitDriver*> units;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject& unit = engine::GameObject::Create("unit");
        unit.AddComponent<engine::Animator>().SetController(controller);
        auto& driver = unit.AddComponent<UnitDriver>();
        driver.phase = i;
        units.push_back(&driver);
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    int hits = 0;
    for (const UnitDriver* u : units) hits += u->hits;
    state.counters["hits"] = static_cast<double>(hits);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FrameOf200AnimatedUnits);

// A frame of 50 heroes on the test field, each with a damage over time and an evasion buff it
// renews every second and a recalculation now and then: the per-frame cost of the hero units.
void BM_FrameOf50HeroesOnTheArena(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    app::InstallAssets(world, Assets());
    engine::GameObject& catalogues = engine::GameObject::Create("Catalogues");
    catalogues.AddComponent<game::HeroManager>();
    catalogues.AddComponent<game::ItemManager>();
    auto& arena = engine::GameObject::Create("Arena").AddComponent<game::ArenaField>();
    std::vector<game::HeroProcessor*> heroes;
    for (int i = 0; i < 50; ++i) {
        game::FieldHeroData published;
        published.heroUniqueId = (i % 4) * 10 + 1 + i % 9;  // every class in every rarity
        published.nickname = "hero" + std::to_string(i);
        published.equipment["MainWeapon"] = {521, 3};
        published.equipment["Helmet"] = {522, 1};
        if (game::HeroProcessor* hero = arena.SpawnFieldHero(published, game::HeroType::OtherPlayer,
                                                             {static_cast<float>(i), 0.0f, 0.0f})) {
            heroes.push_back(hero);
        }
    }
    world.RunFrames(3, 1.0f / 60.0f);
    std::int64_t frame = 0;
    for (auto _ : state) {
        if (frame % 60 == 0) {
            for (game::HeroProcessor* hero : heroes) {
                hero->StatusEffects()->ApplyDoTEffect(3.0f, 0.0f, 0.5f, nullptr, nullptr, game::DamageType::Poison, -1, 1.0f);
                hero->StatusEffects()->ApplyBuffEffect(game::StatusEffectType::EvasionBuff, 2.0f, 5.0f, nullptr, -1, 1.0f, 1.0f);
            }
        }
        if (frame % 120 == 0) heroes[static_cast<std::size_t>(frame / 120) % heroes.size()]->RecalculateStats();
        for (game::HeroProcessor* hero : heroes) benchmark::DoNotOptimize(hero->GetUnitStats());
        world.Step(1.0f / 60.0f);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(heroes.size()));
}
BENCHMARK(BM_FrameOf50HeroesOnTheArena);

// Every skill of the hero kind's table, at level 1.
std::map<std::int32_t, std::int32_t> TableSkills(int heroUniqueId) {
    std::map<std::int32_t, std::int32_t> skills;
    const game::HeroInfo* entry = game::HeroManager::Instance()->GetHeroData(heroUniqueId);
    if (entry == nullptr || entry->SkillData() == nullptr) return skills;
    for (const auto& learnable : entry->SkillData()->learnableSkills) {
        if (learnable != nullptr && learnable->skillData != nullptr) skills[static_cast<std::int32_t>(learnable->skillData->skillId)] = 1;
    }
    return skills;
}

// One frame of a full field: the local player's hero, two party members and ten other heroes
// (players and bots), each with every skill of its table and casting them, fighting the given
// number of monsters, kept at that count through the pool, with the field scene's combat
// managers (sounds, hit effects, damage numbers) and the skill catalogue. The goal is under 1 %
// of a 16.7 ms frame. Every other hero wears the full Thunder God set.
void BM_FrameOfAFullField(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    app::InstallAssets(world, Assets());
    game::BuildCombatManagers();
    engine::GameObject& catalogues = engine::GameObject::Create("Catalogues");
    catalogues.AddComponent<game::HeroManager>();
    catalogues.AddComponent<game::ItemManager>();
    catalogues.AddComponent<game::SkillManager>();
    auto& arena = engine::GameObject::Create("Arena").AddComponent<game::ArenaField>();
    auto local = std::make_shared<game::HeroData>();
    local->heroUniqueId = 1;
    local->skills = TableSkills(local->heroUniqueId);
    std::set<const game::HeroProcessor*> casting;
    engine::Subscription casts = game::HeroSkillController::OnCastStarted().Subscribe(
        [&casting](const game::HeroProcessor& hero, const game::SkillInstance&, int) { casting.insert(&hero); });
    game::HeroProcessor* player = arena.SpawnLocalHero(local, 0, {});
    for (int i = 0; i < 12; ++i) {
        game::FieldHeroData published;
        published.heroUniqueId = (i % 4) * 10 + 1 + i % 9;
        published.nickname = "hero" + std::to_string(i);
        // The full Thunder God set: both of its set effects on every critical hit.
        game::HeroData dressed;
        game::ArenaField::DressInSet(dressed, game::ItemSetType::ThunderGod, 5);
        published.equipment = dressed.equipments;
        published.skills = TableSkills(published.heroUniqueId);
        const game::HeroType type = i < 2 ? game::HeroType::LocalPartyMember
                                    : i < 8 ? game::HeroType::OtherPlayer
                                            : game::HeroType::Bot;
        game::HeroProcessor* hero =
            arena.SpawnFieldHero(published, type, {static_cast<float>(i * 3 - 18), 0.0f, static_cast<float>(i % 3)});
        if (hero != nullptr && i < 2 && player != nullptr) arena.JoinPartyGroup(*hero, player->GetNickname());
    }
    if (player != nullptr) arena.JoinPartyGroup(*player, player->GetNickname());
    arena.area = game::FieldArea{60.0f, 5.0f};
    arena.KeepMonsters({"monster_slime", "monster_fire_imp", "monster_frost_wolf", "monster_storm_wisp", "monster_shade"},
                       static_cast<int>(state.range(0)));
    world.RunFor(5.0f, 1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["monsters"] = static_cast<double>(arena.GetAliveMonsters().size());
    state.counters["heroes"] = static_cast<double>(arena.GetAliveHeroes().size());
    state.counters["casting heroes"] = static_cast<double>(casting.size());
}
BENCHMARK(BM_FrameOfAFullField)->Arg(10)->Arg(30);

void BM_1000SpawnDespawnCycles(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    app::InstallAssets(world, Assets());
    game::BuildCombatManagers();
    game::CombatEffectManager& effects = *game::CombatEffectManager::Instance();
    game::AutoObjectPoolManager& pool = game::AutoObjectPoolManager::Instance();
    const engine::Vector3 at(1.0f, 0.0f, 1.0f);
    effects.PlayHitEffect(0, at, false, 1.0f);  // the pool's first request makes its instances
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            engine::GameObject* hit = effects.PlayHitEffectWithReturn(0, at, (i & 7) == 0, 1.0f);
            pool.Despawn(hit);
        }
    }
    state.counters["instances"] = pool.CreatedCount(effects.hitEffects[0]);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_1000SpawnDespawnCycles);

}  // namespace
