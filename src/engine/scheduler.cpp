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

namespace {
// The wait lists and the routine table take their room with the world, for as many waits and
// routines as a busy field has at once; past that they grow as before.
constexpr std::size_t kRoomForRoutines = 256;
constexpr std::size_t kRoomForEndOfFrame = 64;

// Routine lists of components that stopped theirs (a pooled object going back to its pool),
// with their room, for the next component's first routine; kept on the thread, up to a bound.
constexpr std::size_t kSpareListsKept = 1024;
std::vector<std::vector<RoutineId>>& SpareRoutineLists() {
    thread_local std::vector<std::vector<RoutineId>> spares;
    return spares;
}
}  // namespace

Scheduler::Scheduler(World& w) : world(w) {
    routines.Reserve(kRoomForRoutines);
    waiting.entries.reserve(kRoomForRoutines);
    waiting.incoming.reserve(kRoomForRoutines);
    endOfFrame.entries.reserve(kRoomForEndOfFrame);
    endOfFrame.incoming.reserve(kRoomForEndOfFrame);
    toReap.reserve(kRoomForEndOfFrame);
}

void Scheduler::GiveRoutineListRoom(std::vector<RoutineId>& list) {
    if (list.capacity() == 0) return;
    list.clear();
    std::vector<std::vector<RoutineId>>& spares = SpareRoutineLists();
    if (spares.size() >= kSpareListsKept) return;
    if (spares.capacity() == 0) spares.reserve(kSpareListsKept);
    spares.push_back(std::move(list));
    list = std::vector<RoutineId>();
}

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

    // Forget ended routines of the owner now and then, so its list stays short. It takes its
    // room at the first routine, for the 16 it holds before the first clean-up: the room a
    // component that stopped its routines handed back, else new.
    auto& list = owner.routines_;
    if (list.capacity() == 0) {
        std::vector<std::vector<RoutineId>>& spares = SpareRoutineLists();
        if (!spares.empty()) {
            list.swap(spares.back());
            spares.pop_back();
        } else {
            list.reserve(16);
        }
    }
    if (list.size() >= 16 && (list.size() & (list.size() - 1)) == 0) {
        std::erase_if(list, [this](const RoutineId& id) { return !IsRunning(id); });
    }
    list.push_back(state.id);
    Resume(state);
    return RoutineHandle(this, state.id);
}

void Scheduler::Resume(RoutineState& state) {
    if (state.running || state.stopped || state.finished) return;
#ifndef NDEBUG
    // Marking an owner for destruction stops its routines, so a routine that is not stopped has
    // a live owner; only assertion builds look it up, for the busy count.
    auto* owner = static_cast<Component*>(world.objects().table().Resolve(state.owner));
    assert(owner != nullptr && !owner->IsBeingDestroyed() && "a routine outlived its owner");
    GameObject& object = owner->gameObject();
    object.EnterCall();
#endif
    ++state.waitSerial;
    state.running = true;
    state.innermost.resume();
    state.running = false;
#ifndef NDEBUG
    object.LeaveCall();
#endif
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

}  // namespace engine::detail

// Here rather than with the rest of the routine, so the scheduler's side of a wait is inlined.
void engine::Routine::promise_type::Park(std::coroutine_handle<> self, detail::WaitRequest request) {
    (void)self;
    assert(state && "a routine waits only once it is started by StartRoutine");
    state->scheduler->ParkRoutine(*state, request);
}

void engine::Routine::promise_type::ParkNextFrame() {
    assert(state && "a routine waits only once it is started by StartRoutine");
    state->scheduler->ParkRoutineNextFrame(*state);
}

namespace engine::detail {

void Scheduler::ParkRoutine(RoutineState& state, const WaitRequest& request) {
    // A stopped routine still reaches its next wait; it is simply never resumed.
    if (state.stopped || state.finished) return;
    Entry& e = Enqueue(request);
    e.target = Target::Routine;
    e.who.routine = &state;
    e.serial = state.waitSerial;
    ++state.listed;
}

void Scheduler::ParkRoutineNextFrame(RoutineState& state) {
    if (state.stopped || state.finished) return;
    // The entry Enqueue builds for a wait of one frame, without its request.
    WaitList& list = waiting;
    Entry& e = (list.inPass ? list.incoming : list.entries).emplace_back();
    const std::int64_t frame = world.time().frameCount;
    e.kind = WaitKind::Frames;
    e.frameBegun = frame;
    e.due.frame = frame + 1;
    e.target = Target::Routine;
    e.who.routine = &state;
    e.serial = state.waitSerial;
    ++state.listed;
}

void Scheduler::ParkFrame(std::coroutine_handle<> frame, const WaitRequest& request) {
    Entry& e = Enqueue(request);
    e.target = Target::Frame;
    e.who.frame = frame.address();
}

Continuation Scheduler::ContinuationOf(const RoutineState& state) {
    Continuation continuation;
    continuation.kind = Continuation::Kind::Routine;
    continuation.serial = state.waitSerial;
    continuation.slot = state.id.slot;
    continuation.generation = state.id.generation;
    continuation.target = this;
    return continuation;
}

void Scheduler::ResumeWaiting(RoutineId id, std::uint32_t serial) {
    RoutineState* s = Lookup(id);
    if (s != nullptr && s->waitSerial == serial) Resume(*s);
}

void Scheduler::ScheduleCall(Component& owner, std::uint32_t epoch, float delaySeconds, std::function<void()> call) {
    const std::uint32_t extra = AddExtra(Extra{std::move(call), nullptr});
    Entry& e = Enqueue(WaitRequest{WaitKind::ScaledSeconds, 0, delaySeconds, {}, nullptr});
    e.target = Target::Call;
    e.who.owner = owner.instanceId();
    e.serial = epoch;
    e.extra = extra;
}

std::uint32_t Scheduler::AddExtra(Extra extra) {
    if (!freeExtras.empty()) {
        const std::uint32_t index = freeExtras.back();
        freeExtras.pop_back();
        extras[index] = std::move(extra);
        return index;
    }
    extras.push_back(std::move(extra));
    return static_cast<std::uint32_t>(extras.size() - 1);
}

void Scheduler::ReleaseExtra(std::uint32_t index) {
    if (index == kNoExtra) return;
    Extra gone = std::move(extras[index]);
    extras[index] = Extra{};
    freeExtras.push_back(index);
}

namespace {
// A timed wait is over once the clock is within a millionth of the wait of its end: steps of a
// float size sum a hair short of a decimal (three steps of 0.1f fall short of 0.3f), and the
// wait must not cost a frame more for it.
constexpr double kWaitTolerance = 1e-6;
double DueAfter(double seconds) { return seconds - std::abs(seconds) * kWaitTolerance; }
}  // namespace

inline Scheduler::Entry& Scheduler::Enqueue(const WaitRequest& request) {
    // Built in place: the caller fills in what the entry resumes.
    WaitList& list = request.kind == WaitKind::EndOfFrame ? endOfFrame : waiting;
    Entry& e = (list.inPass ? list.incoming : list.entries).emplace_back();
    const FrameTime& t = world.time();
    e.kind = request.kind;
    e.frameBegun = t.frameCount;
    switch (request.kind) {
        case WaitKind::Frames: e.due.frame = t.frameCount + std::max<std::int64_t>(1, request.frames); break;
        case WaitKind::ScaledSeconds: e.due.time = t.timeAsDouble + DueAfter(request.seconds); break;
        case WaitKind::UnscaledSeconds: e.due.time = t.unscaledTimeAsDouble + DueAfter(request.seconds); break;
        case WaitKind::Until: e.due.until = request.until; break;
        case WaitKind::EndOfFrame: break;
    }
    if (request.keep) e.extra = AddExtra(Extra{{}, request.keep});
    return e;
}

inline bool Scheduler::IsDue(const Entry& e) const {
    const FrameTime& t = world.time();
    switch (e.kind) {
        case WaitKind::Frames: return t.frameCount >= e.due.frame;
        case WaitKind::ScaledSeconds: return t.frameCount > e.frameBegun && t.timeAsDouble >= e.due.time;
        case WaitKind::UnscaledSeconds: return t.frameCount > e.frameBegun && t.unscaledTimeAsDouble >= e.due.time;
        case WaitKind::Until: return t.frameCount > e.frameBegun && e.due.until();
        case WaitKind::EndOfFrame: return true;
    }
    return false;
}

void Scheduler::Drop(const Entry& e) {
    if (e.target == Target::Routine) --e.who.routine->listed;
    if (e.extra != kNoExtra) ReleaseExtra(e.extra);
}

bool Scheduler::Visit(const Entry& e, bool checkDue) {
    // The entry stays put while game code runs (a condition, the resumed routine, the call):
    // what they list goes to `incoming`.
    RoutineState* routine = nullptr;
    Component* owner = nullptr;
    switch (e.target) {
        case Target::Routine:
            routine = e.who.routine;
            if (routine->stopped || routine->finished || routine->waitSerial != e.serial) {
                Drop(e);
                return false;
            }
            break;
        case Target::Frame: break;
        case Target::Call:
            owner = static_cast<Component*>(world.objects().table().Resolve(e.who.owner));
            if (owner == nullptr || owner->IsBeingDestroyed() || owner->invokeEpoch_ != e.serial) {
                Drop(e);
                return false;
            }
            break;
    }
    if (checkDue) {
        bool due;
        try {
            due = IsDue(e);
        } catch (const std::exception& ex) {
            world.log().Write(LogLevel::Error, fmt::format("a wait condition failed: {}", ex.what()));
            if (routine != nullptr) Stop(routine->id);
            Drop(e);
            return false;
        }
        if (!due) return true;
    }
    switch (e.target) {
        case Target::Routine:
            Drop(e);
            Resume(*routine);
            break;
        case Target::Frame:
            Drop(e);
            std::coroutine_handle<>::from_address(e.who.frame).resume();
            break;
        case Target::Call: {
            std::function<void()> call = std::move(extras[e.extra].call);
            Drop(e);
            world.objects().Call(*owner, "Invoke", call);
            break;
        }
    }
    return false;
}

void Scheduler::Prefetch(const Entry& e) {
    if (e.target == Target::Routine) __builtin_prefetch(e.who.routine);
}

void Scheduler::PrefetchFrame(const Entry& e) {
    if (e.target == Target::Routine) __builtin_prefetch(e.who.routine->innermost.address());
}

void Scheduler::Pass(WaitList& list, bool checkDue) {
    list.inPass = true;
    std::vector<Entry>& entries = list.entries;
    const std::size_t count = entries.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Routines are resumed in list order; fetching the state and frame of those a few
        // places ahead hides most of the memory latency of a long list.
        if (i + 2 * kPrefetchAhead < count) Prefetch(entries[i + 2 * kPrefetchAhead]);
        if (i + kPrefetchAhead < count) PrefetchFrame(entries[i + kPrefetchAhead]);
        const Entry& e = entries[i];
        if (checkDue && e.target == Target::Routine && e.kind == WaitKind::Frames) {
            // The commonest entry, a routine waiting some frames: Visit's steps without the
            // cases that cannot apply (no condition to run, nothing to call).
            RoutineState& routine = *e.who.routine;
            const bool over = routine.stopped || routine.finished || routine.waitSerial != e.serial;
            if (over || world.time().frameCount >= e.due.frame) {
                Drop(e);
                if (!over) Resume(routine);
                continue;
            }
        } else if (!Visit(e, checkDue)) {
            continue;
        }
        if (kept != i) entries[kept] = e;
        ++kept;
    }
    list.inPass = false;
    entries.resize(kept);
    if (kept == 0) {
        entries.swap(list.incoming);
    } else {
        entries.insert(entries.end(), list.incoming.begin(), list.incoming.end());
    }
    list.incoming.clear();
}

void Scheduler::RunDue() { Pass(waiting, true); }

void Scheduler::RunEndOfFrame() { Pass(endOfFrame, false); }

namespace {
// Reap's lists, kept with their room so a frame whose routines end takes no memory for them; a
// world steps on one thread, and a reap within a reap takes lists of its own.
thread_local std::vector<RoutineId> spareIds;
thread_local std::vector<std::unique_ptr<RoutineState>> spareDead;
}  // namespace

void Scheduler::Reap() {
    if (!buried.empty()) std::erase_if(buried, [](const auto& s) { return s->listed == 0; });
    if (toReap.empty()) return;
    std::vector<RoutineId> ids;
    ids.swap(toReap);
    toReap.swap(spareIds);
    std::vector<std::unique_ptr<RoutineState>> dead;
    dead.swap(spareDead);
    for (const RoutineId& id : ids) {
        RoutineState* s = Lookup(id);
        if (s == nullptr) continue;
        assert(!s->running && "routines are reaped only between resumes");
        dead.push_back(routines.Release(id));
    }
    // Destroying the frames runs the destructors of their locals, outside any resume. A state
    // that a listed wait still names stays, without its frame, until the wait is dropped.
    for (auto& s : dead) s->root = Routine();
    for (auto& s : dead) {
        if (s->listed > 0) buried.push_back(std::move(s));
    }
    dead.clear();
    ids.clear();
    spareIds.swap(ids);
    spareDead.swap(dead);
}

void Scheduler::Shutdown() {
    waiting.Clear();
    endOfFrame.Clear();
    buried.clear();
    extras.clear();
    freeExtras.clear();
    toReap.clear();
    while (RoutineCount() > 0) {
        std::vector<std::unique_ptr<RoutineState>> dead;
        for (const RoutineId& id : routines.LiveIds()) dead.push_back(routines.Release(id));
        dead.clear();
        waiting.Clear();
        endOfFrame.Clear();
        buried.clear();
        extras.clear();
        freeExtras.clear();
        toReap.clear();
    }
}

}  // namespace engine::detail
