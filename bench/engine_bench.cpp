// The cost of the engine's frame, each beside its anchor (see paired.h):
//  - a world of 1,000 objects with three components each (one moves, one counts in Update and
//    LateUpdate, one has no callbacks), against a plain loop making the same virtual calls;
//  - a frame that resumes 10,000 routines waiting a frame, against resuming 10,000 bare C++20
//    coroutines that wait on std::suspend_always;
//  - GetComponent of a sealed type and of an interface on an object of eight components.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <vector>

#include "engine/awaitables.h"
#include "engine/world.h"
#include "paired.h"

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

// Calls the callbacks as a plain loop would: one virtual call through the base each.
struct Callbacks : engine::Component {
    static void CallUpdate(engine::Component& c) { (c.*(&Callbacks::Update))(); }
    static void CallLateUpdate(engine::Component& c) { (c.*(&Callbacks::LateUpdate))(); }
};

void BM_FrameOf1000ObjectsWith3Components(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    std::vector<engine::Component*> updates;
    std::vector<engine::Component*> lateUpdates;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& go = engine::GameObject::Create("unit");
        updates.push_back(&go.AddComponent<Mover>());
        Counter& counter = go.AddComponent<Counter>();
        updates.push_back(&counter);
        lateUpdates.push_back(&counter);
        go.AddComponent<Idle>();
    }
    world.Step(1.0f / 60.0f);  // Start everything first
    bench::RunPaired(
        state, [&] { world.Step(1.0f / 60.0f); },
        [&] {
            for (engine::Component* c : updates) Callbacks::CallUpdate(*c);
            for (engine::Component* c : lateUpdates) Callbacks::CallLateUpdate(*c);
            benchmark::ClobberMemory();
        });
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_FrameOf1000ObjectsWith3Components)->UseManualTime();

class RoutineHost : public engine::Component {
public:
    engine::Routine Tick(int* resumes) {
        for (;;) {
            co_await engine::NextFrame();
            ++*resumes;
        }
    }
};

// The least a resume can cost: a coroutine that suspends on std::suspend_always and is resumed
// by its handle.
struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() { return BareCoroutine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareCoroutine BareTick(int* resumes) {
    for (;;) {
        co_await std::suspend_always{};
        ++*resumes;
    }
}

void BM_Resume10000WaitingRoutines(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    int resumes = 0;
    for (int i = 0; i < 100; ++i) {
        auto& host = engine::GameObject::Create("host").AddComponent<RoutineHost>();
        for (int j = 0; j < 100; ++j) host.StartRoutine(host.Tick(&resumes));
    }
    int bareResumes = 0;
    std::vector<std::coroutine_handle<>> bare;
    for (int i = 0; i < 10000; ++i) {
        auto h = BareTick(&bareResumes).handle;
        h.resume();  // to its first wait, as StartRoutine does
        bare.push_back(h);
    }
    world.Step(1.0f / 60.0f);
    bench::RunPaired(
        state, [&] { world.Step(1.0f / 60.0f); },
        [&] {
            for (std::coroutine_handle<> h : bare) h.resume();
            benchmark::ClobberMemory();
        });
    benchmark::DoNotOptimize(resumes);
    benchmark::DoNotOptimize(bareResumes);
    for (std::coroutine_handle<> h : bare) h.destroy();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10000WaitingRoutines)->UseManualTime();

// Interfaces a component may implement, and filler components in front of the one looked for.
struct IHealth {
    virtual ~IHealth() = default;
    [[nodiscard]] virtual int health() const = 0;
};
class Filler : public engine::Component {};
class Body final : public engine::Component, public IHealth {
public:
    [[nodiscard]] int health() const override { return 7; }
};

void BM_GetComponentAmongEight(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    engine::GameObject& go = engine::GameObject::Create("unit");
    for (int i = 0; i < 7; ++i) go.AddComponent<Filler>();
    go.AddComponent<Body>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(go.GetComponent<Body>());
        benchmark::DoNotOptimize(go.GetComponent<IHealth>());
    }
}
BENCHMARK(BM_GetComponentAmongEight);

}  // namespace
