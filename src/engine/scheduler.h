// The world's scheduler: started routines, the waits of routines and task coroutines, and the
// delayed calls of components. Driven by the world's frame: RunDue at the routine step,
// RunEndOfFrame at the end-of-frame step, Reap after the deferred destroys.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/object_table.h"
#include "engine/routine.h"
#include "engine/slot_table.h"
#include "engine/wait_request.h"

namespace engine {

class Component;
class World;

namespace detail {

// One cache line each: a pass reads one per resumed routine.
struct alignas(64) RoutineState {
    RoutineId id;
    ObjectId owner;  // the component that started it
    Scheduler* scheduler = nullptr;
    Routine root;
    std::coroutine_handle<> innermost;  // the frame to resume: the deepest nested routine
    std::uint32_t waitSerial = 0;       // bumped at every resume; voids stale wake-ups
    std::uint32_t listed = 0;           // listed waits that name this state
    bool running = false;
    bool stopped = false;
    bool finished = false;

    // From the same free lists as the routines' frames.
    static void* operator new(std::size_t size, std::align_val_t) { return FramePool::Take(size); }
    static void operator delete(void* state, std::size_t size, std::align_val_t) noexcept {
        FramePool::Give(state, size);
    }
};
static_assert(alignof(RoutineState) <= FramePool::kAlignment);

class Scheduler {
public:
    explicit Scheduler(World& world);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Starts `routine` on `owner` and runs it to its first wait. Refused (with a warning, and a
    // handle that is not running) when the owner's object is inactive or being destroyed.
    RoutineHandle Start(Component& owner, Routine routine);
    // Marks the routine stopped; its frame is destroyed at the next reap point.
    void Stop(RoutineId id);
    [[nodiscard]] bool IsRunning(RoutineId id) const;

    // The awaitables' side.
    void ParkRoutine(RoutineState& state, const WaitRequest& request);
    // The same as ParkRoutine of a wait of one frame.
    void ParkRoutineNextFrame(RoutineState& state);
    void ParkFrame(std::coroutine_handle<> frame, const WaitRequest& request);
    // What resumes the routine at its current wait (a task it awaits completing)...
    Continuation ContinuationOf(const RoutineState& state);
    // ...and does: nothing when the routine is gone, stopped or past that wait.
    void ResumeWaiting(RoutineId id, std::uint32_t serial);
    void OnRoutineFinished(RoutineState& state);
    // A component's list of its routines, handed back empty when it stopped them all: its room
    // serves the next component to start one.
    static void GiveRoutineListRoom(std::vector<RoutineId>& list);

    // A delayed call of `owner`, on game time; dropped when the owner is destroyed or its
    // delayed calls are cancelled (the epoch moved on).
    void ScheduleCall(Component& owner, std::uint32_t epoch, float delaySeconds, std::function<void()> call);

    // Resumes what is due at the routine step; entries added meanwhile wait for the next frame.
    void RunDue();
    void RunEndOfFrame();
    // Destroys the frames of stopped and finished routines. Never called while one runs.
    void Reap();
    // Drops every wait and routine: the world is going away.
    void Shutdown();

    [[nodiscard]] std::size_t WaitingCount() const { return waiting.size() + endOfFrame.size(); }
    [[nodiscard]] std::size_t RoutineCount() const { return routines.LiveCount(); }

private:
    enum class Target : std::uint8_t { Routine, Frame, Call };
    static constexpr std::uint32_t kNoExtra = 0xffffffffu;
    // A listed wait. Plain data, so a pass copies an entry it keeps at most once; what needs
    // more (a delayed call's function, state a condition reads) is in `extras`.
    struct Entry {
        Target target = Target::Routine;
        WaitKind kind = WaitKind::Frames;
        std::uint32_t serial = 0;  // a routine's wait serial, or the owner's invoke epoch of a call
        std::uint32_t extra = kNoExtra;
        union Who {
            RoutineState* routine;  // Target::Routine; kept alive while a wait names it
            ObjectId owner;     // Target::Call
            void* frame;        // Target::Frame: the coroutine's address
            Who() : frame(nullptr) {}
        } who;
        std::int64_t frameBegun = 0;
        union Due {
            std::int64_t frame;   // WaitKind::Frames
            double time;          // the timed kinds
            WaitCondition until;  // WaitKind::Until
            Due() : until() {}
        } due;
    };
    static_assert(std::is_trivially_copyable_v<Entry>);
    // Entries added while a pass runs wait in `incoming` and join after the kept ones, so the
    // pass never moves what it reads.
    struct WaitList {
        std::vector<Entry> entries;
        std::vector<Entry> incoming;
        bool inPass = false;
        void Clear() {
            entries.clear();
            incoming.clear();
        }
        [[nodiscard]] std::size_t size() const { return entries.size() + incoming.size(); }
    };
    struct Extra {
        std::function<void()> call;
        std::shared_ptr<const void> keep;
    };

    RoutineState* Lookup(RoutineId id) const;
    // An entry is over: what it holds goes.
    void Drop(const Entry& entry);
    void Resume(RoutineState& state);
    Entry& Enqueue(const WaitRequest& request);
    std::uint32_t AddExtra(Extra extra);
    void ReleaseExtra(std::uint32_t index);
    // Whether the entry is due; only a WaitUntil condition runs game code.
    bool IsDue(const Entry& entry) const;
    // Decides an entry: false when it is over (fired or dropped), true to keep it.
    bool Visit(const Entry& entry, bool checkDue);
    void Pass(WaitList& list, bool checkDue);
    static constexpr std::size_t kPrefetchAhead = 8;
    static void Prefetch(const Entry& entry);
    static void PrefetchFrame(const Entry& entry);

    World& world;
    SlotTable<RoutineId, std::unique_ptr<RoutineState>> routines;
    WaitList waiting;
    WaitList endOfFrame;
    std::vector<Extra> extras;
    std::vector<std::uint32_t> freeExtras;
    std::vector<RoutineId> toReap;
    // Reaped states (their frames gone) that listed waits still name, until those are dropped.
    std::vector<std::unique_ptr<RoutineState>> buried;
};

}  // namespace detail
}  // namespace engine
