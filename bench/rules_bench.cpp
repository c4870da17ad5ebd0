// Throughput of the stat model and of one physical attack: heroes' stats are rebuilt on every
// equipment or level change, and every basic attack on the field resolves through the formulas.
#include <benchmark/benchmark.h>

#include "engine/random.h"
#include "rules/combat_calculator.h"
#include "rules/stats.h"
#include "rules/unit_stats.h"

namespace {

void BM_ApplyHeroStats(benchmark::State& state) {
    const game::Stats stats(18, 24, 15, 12, 14);
    game::UnitStats unit;
    int level = 0;
    for (auto _ : state) {
        unit.ApplyHeroStats(stats, game::HeroClass::Assassin, game::HeroRarity::Legendary, game::ElementType::Fire,
                            level);
        benchmark::DoNotOptimize(unit);
        level = (level + 1) % 11;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyHeroStats);

void BM_ResolvePhysicalAttack(benchmark::State& state) {
    game::UnitStats attacker;
    attacker.ApplyHeroStats(game::Stats(22, 14, 18, 8, 10), game::HeroClass::Warrior, game::HeroRarity::Rare,
                            game::ElementType::Fire, 6);
    game::UnitStats defender;
    defender.ApplyMonsterStats(12, game::ElementType::Ice, 3.5f);
    engine::Random random(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::CombatCalculator::ResolvePhysicalAttack(attacker, defender, 6, 12, random));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResolvePhysicalAttack);

}  // namespace
