// The solo field as the program plays it: a new account's hero on field 1 of the shipped
// catalogue, with the field scene's screens and managers, stepped at the program's 1/60 s.
// - a frame of it at the field's monster cap: goal under 1 % of a 16.7 ms frame (167 us);
// - an hour of it: goal under 2 s of wall time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/world.h"
#include "field/field_drop_system.h"
#include "field/field_manager.h"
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

}  // namespace
