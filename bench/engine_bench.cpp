// The cost of the engine's frame: a world of 1,000 objects with three components each, and
// resuming 10,000 routines that wait a frame.
#include <benchmark/benchmark.h>

#include "engine/awaitables.h"
#include "engine/world.h"

namespace {

class Mover : public engine::Component {
public:
    float speed = 1.0f;

protected:
    void Update() override {
        transform().SetLocalPosition(transform().localPosition() + engine::Vector3(speed * engine::Time::deltaTime(), 0, 0));
    }
};

class Counter : public engine::Component {
public:
    int frames = 0;

protected:
    void Update() override { ++frames; }
    void LateUpdate() override { frames += frames & 1; }
};

class Idle : public engine::Component {};

void BM_FrameOf1000ObjectsWith3Components(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& go = engine::GameObject::Create("unit");
        go.AddComponent<Mover>();
        go.AddComponent<Counter>();
        go.AddComponent<Idle>();
    }
    world.Step(1.0f / 60.0f);  // Start everything first
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_FrameOf1000ObjectsWith3Components);

class RoutineHost : public engine::Component {
public:
    engine::Routine Tick(int* resumes) {
        for (;;) {
            co_await engine::NextFrame();
            ++*resumes;
        }
    }
};

void BM_Resume10000WaitingRoutines(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    int resumes = 0;
    for (int i = 0; i < 100; ++i) {
        auto& host = engine::GameObject::Create("host").AddComponent<RoutineHost>();
        for (int j = 0; j < 100; ++j) host.StartRoutine(host.Tick(&resumes));
    }
    for (auto _ : state) world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10000WaitingRoutines);

}  // namespace
