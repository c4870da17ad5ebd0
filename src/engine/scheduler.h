// The world's scheduler: started routines, the waits of routines and task coroutines, and the
// delayed calls of components. Driven by the world's frame: RunDue at the routine step,
// RunEndOfFrame at the end-of-frame step, Reap after the deferred destroys.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object_table.h"
#include "engine/routine.h"
#include "engine/slot_table.h"
#include "engine/wait_request.h"

namespace engine {

class Component;
class World;

namespace detail {

struct RoutineState {
    RoutineId id;
    ObjectId owner;  // the component that started it
    Scheduler* scheduler = nullptr;
    Routine root;
    std::coroutine_handle<> innermost;  // the frame to resume: the deepest nested routine
    std::uint32_t waitSerial = 0;       // bumped at every resume; voids stale wake-ups
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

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
    void ParkRoutine(RoutineState& state, WaitRequest request);
    void ParkFrame(std::coroutine_handle<> frame, WaitRequest request);
    std::function<void()> RoutineResumer(RoutineState& state);
    void OnRoutineFinished(RoutineState& state);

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
    struct Entry {
        Target target = Target::Routine;
        WaitKind kind = WaitKind::Frames;
        RoutineId routine;
        std::uint32_t serial = 0;
        std::coroutine_handle<> frame;
        ObjectId owner;
        std::uint32_t epoch = 0;
        std::int64_t frameBegun = 0;
        std::int64_t dueFrame = 0;
        double dueTime = 0.0;
        std::function<bool()> until;
        std::function<void()> call;
    };

    RoutineState* Lookup(RoutineId id) const;
    void Resume(RoutineState& state);
    void Enqueue(Entry entry, WaitRequest request);
    bool IsDue(Entry& entry);
    void Fire(Entry& entry);
    // False when the entry's routine or owner is gone, so it can be dropped unseen.
    bool IsLive(const Entry& entry) const;

    World& world;
    SlotTable<RoutineId, std::unique_ptr<RoutineState>> routines;
    std::vector<Entry> waiting;
    std::vector<Entry> endOfFrame;
    std::vector<RoutineId> toReap;
};

}  // namespace detail
}  // namespace engine
