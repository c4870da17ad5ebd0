// The cost of the combat runtime's engine pieces: a frame of 200 units whose animators walk,
// attack on triggers and fire hit events, and 1,000 spawn-despawn cycles of a hit effect
// through the object pool (its return resets the effect, its next spawn replays the particles).
#include <benchmark/benchmark.h>

#include "app/client.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/combat_content.h"
#include "combat/motion_names.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/world.h"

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
