// Throughput of the stat model and of one physical attack: heroes' stats are rebuilt on every
// equipment or level change, and every basic attack on the field resolves through the formulas.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/json_text.h"
#include "paired.h"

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

// The content's JSON read as the start-up reads it, against the JSON library's own parse of the
// same texts (every .json of the content folder, templates included).
void BM_ReadContentJson(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(HEROFIELD_CONTENT_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        if (std::optional<std::string> text = engine::ReadWholeFile(entry.path())) texts.push_back(std::move(*text));
    }
    bench::RunPaired(
        state,
        [&] {
            for (const std::string& text : texts) benchmark::DoNotOptimize(engine::ParseJson(text));
        },
        [&] {
            for (const std::string& text : texts) benchmark::DoNotOptimize(nlohmann::json::parse(text));
        },
        {.alternate = true, .settleHeap = true});
}
BENCHMARK(BM_ReadContentJson)->UseManualTime();

}  // namespace
