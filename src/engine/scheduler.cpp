// Routine bookkeeping and the due passes of the scheduler.
#include "engine/scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/component.h"
#include "engine/object_store.h"
#include "engine/task.h"
#include "engine/world.h"

namespace engine::detail {

Scheduler::Scheduler(World& w) : world(w) {}

Scheduler::~Scheduler() { Shutdown(); }

RoutineState* Scheduler::Lookup(RoutineId id) const {
    const std::unique_ptr<RoutineState>* found = routines.Find(id);
    return found != nullptr ? found->get() : nullptr;
}

bool Scheduler::IsRunning(RoutineId id) const {
    const RoutineState* s = Lookup(id);
    return s != nullptr && !s->stopped && !s->finished;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    GameObject& object = owner.gameObject();
    if (!object.activeInHierarchy() || owner.IsBeingDestroyed()) {
        world.log().Write(LogLevel::Warning,
                          fmt::format("routine not started: '{}' is {}", object.name(),
                                      owner.IsBeingDestroyed() ? "being destroyed" : "inactive"));
        return {};
    }
    auto made = std::make_unique<RoutineState>();
    RoutineState& state = *made;
    state.id = routines.Add(std::move(made));
    state.owner = owner.instanceId();
    state.scheduler = this;
    state.root = std::move(routine);
    state.innermost = state.root.handle_;
    state.root.handle_.promise().state = &state;

    // Forget ended routines of the owner now and then, so its list stays short.
    auto& list = owner.routines_;
    if (list.size() >= 16 && (list.size() & (list.size() - 1)) == 0) {
        std::erase_if(list, [this](const RoutineId& id) { return !IsRunning(id); });
    }
    list.push_back(state.id);
    Resume(state);
    return RoutineHandle(this, state.id);
}

void Scheduler::Resume(RoutineState& state) {
    if (state.running || state.stopped || state.finished) return;
    auto* owner = static_cast<Component*>(world.objects().table().Resolve(state.owner));
    if (owner == nullptr || owner->IsBeingDestroyed()) {
        Stop(state.id);
        return;
    }
    GameObject& object = owner->gameObject();
    ++state.waitSerial;
    state.running = true;
    object.EnterCall();
    state.innermost.resume();
    object.LeaveCall();
    state.running = false;
}

void Scheduler::Stop(RoutineId id) {
    RoutineState* s = Lookup(id);
    if (s == nullptr || s->stopped || s->finished) return;
    s->stopped = true;
    toReap.push_back(id);
}

void Scheduler::OnRoutineFinished(RoutineState& state) {
    state.finished = true;
    toReap.push_back(state.id);
    const std::exception_ptr& error = state.root.handle_.promise().error;
    if (!error) return;
    Object* owner = world.objects().table().Resolve(state.owner);
    world.log().Write(LogLevel::Error, fmt::format("routine on '{}' failed: {}",
                                                   owner != nullptr ? owner->name() : std::string("?"), ErrorMessageOf(error)));
}

void Scheduler::ParkRoutine(RoutineState& state, WaitRequest request) {
    // A stopped routine still reaches its next wait; it is simply never resumed.
    if (state.stopped || state.finished) return;
    Entry e;
    e.target = Target::Routine;
    e.routine = state.id;
    e.serial = state.waitSerial;
    Enqueue(std::move(e), std::move(request));
}

void Scheduler::ParkFrame(std::coroutine_handle<> frame, WaitRequest request) {
    Entry e;
    e.target = Target::Frame;
    e.frame = frame;
    Enqueue(std::move(e), std::move(request));
}

std::function<void()> Scheduler::RoutineResumer(RoutineState& state) {
    return [this, id = state.id, serial = state.waitSerial] {
        RoutineState* s = Lookup(id);
        if (s != nullptr && s->waitSerial == serial) Resume(*s);
    };
}

void Scheduler::ScheduleCall(Component& owner, std::uint32_t epoch, float delaySeconds, std::function<void()> call) {
    Entry e;
    e.target = Target::Call;
    e.owner = owner.instanceId();
    e.epoch = epoch;
    e.call = std::move(call);
    Enqueue(std::move(e), WaitRequest{WaitKind::ScaledSeconds, 0, delaySeconds, {}});
}

namespace {
// A timed wait is over once the clock is within a millionth of the wait of its end: steps of a
// float size sum a hair short of a decimal (three steps of 0.1f fall short of 0.3f), and the
// wait must not cost a frame more for it.
constexpr double kWaitTolerance = 1e-6;
double DueAfter(double seconds) { return seconds - std::abs(seconds) * kWaitTolerance; }
}  // namespace

void Scheduler::Enqueue(Entry e, WaitRequest request) {
    const FrameTime& t = world.time();
    e.kind = request.kind;
    e.frameBegun = t.frameCount;
    switch (request.kind) {
        case WaitKind::Frames: e.dueFrame = t.frameCount + std::max<std::int64_t>(1, request.frames); break;
        case WaitKind::ScaledSeconds: e.dueTime = t.timeAsDouble + DueAfter(request.seconds); break;
        case WaitKind::UnscaledSeconds: e.dueTime = t.unscaledTimeAsDouble + DueAfter(request.seconds); break;
        case WaitKind::Until: e.until = std::move(request.until); break;
        case WaitKind::EndOfFrame: endOfFrame.push_back(std::move(e)); return;
    }
    waiting.push_back(std::move(e));
}

bool Scheduler::IsLive(const Entry& e) const {
    switch (e.target) {
        case Target::Routine: {
            const RoutineState* s = Lookup(e.routine);
            return s != nullptr && !s->stopped && !s->finished && s->waitSerial == e.serial;
        }
        case Target::Frame: return true;
        case Target::Call: {
            auto* owner = static_cast<Component*>(world.objects().table().Resolve(e.owner));
            return owner != nullptr && !owner->IsBeingDestroyed() && owner->invokeEpoch_ == e.epoch;
        }
    }
    return false;
}

bool Scheduler::IsDue(Entry& e) {
    const FrameTime& t = world.time();
    switch (e.kind) {
        case WaitKind::Frames: return t.frameCount >= e.dueFrame;
        case WaitKind::ScaledSeconds: return t.frameCount > e.frameBegun && t.timeAsDouble >= e.dueTime;
        case WaitKind::UnscaledSeconds: return t.frameCount > e.frameBegun && t.unscaledTimeAsDouble >= e.dueTime;
        case WaitKind::Until: return t.frameCount > e.frameBegun && e.until();
        case WaitKind::EndOfFrame: return true;
    }
    return false;
}

void Scheduler::Fire(Entry& e) {
    switch (e.target) {
        case Target::Routine:
            if (RoutineState* s = Lookup(e.routine)) Resume(*s);
            break;
        case Target::Frame: e.frame.resume(); break;
        case Target::Call:
            if (auto* owner = static_cast<Component*>(world.objects().table().Resolve(e.owner))) {
                world.objects().Call(*owner, "Invoke", e.call);
            }
            break;
    }
}

namespace {
// One pass over a wait list. `visit` returns true to keep an entry. Entries added while the pass
// runs (a resumed routine waiting again) are left for the next pass. An entry is moved out only
// when it is visited, since a visit may append to the list and move its storage.
template <typename List, typename Visit>
void Pass(List& list, Visit&& visit) {
    const std::size_t count = list.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = std::move(list[i]);
        if (visit(entry)) list[kept++] = std::move(entry);
    }
    const std::size_t added = list.size() - count;
    for (std::size_t i = 0; i < added; ++i) list[kept + i] = std::move(list[count + i]);
    list.resize(kept + added);
}
}  // namespace

void Scheduler::RunDue() {
    Pass(waiting, [this](Entry& e) {
        if (!IsLive(e)) return false;
        bool due;
        try {
            due = IsDue(e);
        } catch (const std::exception& ex) {
            world.log().Write(LogLevel::Error, fmt::format("a wait condition failed: {}", ex.what()));
            if (e.target == Target::Routine) Stop(e.routine);
            return false;
        }
        if (!due) return true;
        Fire(e);
        return false;
    });
}

void Scheduler::RunEndOfFrame() {
    Pass(endOfFrame, [this](Entry& e) {
        if (IsLive(e)) Fire(e);
        return false;
    });
}

void Scheduler::Reap() {
    if (toReap.empty()) return;
    std::vector<RoutineId> ids;
    ids.swap(toReap);
    std::vector<std::unique_ptr<RoutineState>> dead;
    for (const RoutineId& id : ids) {
        RoutineState* s = Lookup(id);
        if (s == nullptr) continue;
        assert(!s->running && "routines are reaped only between resumes");
        dead.push_back(routines.Release(id));
    }
    // Destroying the frames runs the destructors of their locals, outside any resume.
    dead.clear();
}

void Scheduler::Shutdown() {
    waiting.clear();
    endOfFrame.clear();
    toReap.clear();
    while (RoutineCount() > 0) {
        std::vector<std::unique_ptr<RoutineState>> dead;
        for (const RoutineId& id : routines.LiveIds()) dead.push_back(routines.Release(id));
        dead.clear();
        waiting.clear();
        endOfFrame.clear();
        toReap.clear();
    }
}

}  // namespace engine::detail
