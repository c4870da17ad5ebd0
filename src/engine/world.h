// One running game client: its time, scenes and objects, scheduler, random generator, log and
// registry of single instances and class-wide events. `World::Current()` is the world whose
// frame is running (or the one a WorldScope set); everything game-related resolves through it,
// so several worlds can run side by side in one process, stepped in turn.
//
// One frame (Step), in this order:
//  1. advance time (and, under a manual clock, the backend clock by the unscaled step);
//  2. the service pumps, in registration order, then the main-thread queue (task continuations
//     and posted calls), each swapped out before it runs: what is queued meanwhile waits a frame;
//  3. pending Starts;
//  4. Update of every enabled component on an active object, in creation order;
//  5. routines and delayed calls that are due;
//  6. animation passes;
//  7. LateUpdate;
//  8. end-of-frame routines;
//  9. deferred destroys; then scene loading (activation unloads the old scene and wakes the new
//     one) and the destroys that caused; then the frames of stopped routines are destroyed.
// A pass over a list that callbacks may change re-checks each element before calling it and
// stops at the element that was last when the pass began.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/object_store.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/task_frames.h"
#include "engine/time.h"

namespace engine {

namespace detail {
class TaskStateBase;
}

struct WorldOptions {
    // The process's backend clock, shared by every server half and world. Null: the world keeps
    // its own (a ManualUtcClock under manualTime, else a SystemUtcClock).
    const UtcClock* backendClock = nullptr;
    // True: time moves only by Step; each Step advances a manual backend clock by the unscaled
    // step, unless advanceBackendClock is false (a harness stepping several worlds advances it
    // once per round). False: realtimeSinceStartup follows the wall clock.
    bool manualTime = true;
    bool advanceBackendClock = true;
    // The device clock is the backend clock plus this skew.
    std::int64_t deviceSkewMillis = 0;
    std::uint32_t seed = 0x5EED;
    std::string name = "world";
    // Frames a LoadSceneAsync spends loading before it activates.
    int sceneLoadFrames = 3;
};

class World {
public:
    explicit World(WorldOptions options = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Destroys every object (OnDisable, OnDestroy), then every routine and suspended task.
    ~World();

    // The current world. REQUIRES: a world is current (inside its frame or a WorldScope).
    static World& Current();
    static World* CurrentOrNull();

    [[nodiscard]] const std::string& name() const { return options_.name; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Registry& registry() { return registry_; }
    ObjectStore& objects() { return objects_; }
    SceneManager& scenes() { return scenes_; }
    detail::Scheduler& scheduler() { return scheduler_; }

    // Clocks.
    [[nodiscard]] const UtcClock& backendClock() const { return *backendClock_; }
    [[nodiscard]] std::int64_t DeviceNowMillis() const { return backendClock_->NowMillis() + deviceSkewMillis_; }
    void SetDeviceSkewMillis(std::int64_t skew) { deviceSkewMillis_ = skew; }
    [[nodiscard]] const FrameTime& time() const { return time_; }
    // The scale set last; it applies from the next frame on.
    [[nodiscard]] float timeScale() const { return nextTimeScale_; }
    void SetTimeScale(float scale);

    // Frames.
    void Step(float deltaSeconds);
    void RunFrames(int frames, float deltaSeconds);
    // Steps frames of `deltaSeconds` until `seconds` of unscaled time have passed; returns the
    // number of frames run.
    std::int64_t RunFor(double seconds, float deltaSeconds);
    // One frame of the wall-clock time since the previous one (at most maxDelta).
    void StepRealtime(float maxDeltaSeconds = 0.1f);
    [[nodiscard]] bool InFrame() const { return inFrame_; }

    // The application's state changes, delivered at once to every awake component of an
    // active object (OnApplicationPause, OnApplicationFocus). Quit sends OnApplicationQuit, then
    // disables and destroys every object; the world can still be stepped afterwards so
    // outstanding requests can finish. A pause, a focus loss and a quit then save the world's
    // preferences (after the components, so what they stored is saved too).
    void SimulatePause(bool paused);
    void SimulateFocus(bool focused);
    void SimulateQuit();
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] bool isFocused() const { return focused_; }
    [[nodiscard]] bool isQuitting() const { return quitting_; }

    // Called once a frame at step 2, in registration order; a pump swaps out its own queue
    // before delivering, so what is queued during delivery waits a frame.
    [[nodiscard]] Subscription AddServicePump(std::function<void()> deliver) {
        return servicePumps_.Subscribe(std::move(deliver));
    }
    // Called once a frame at step 6 (animation evaluation and its events).
    [[nodiscard]] Subscription AddAnimationPass(std::function<void()> evaluate) {
        return animationPasses_.Subscribe(std::move(evaluate));
    }
    // Runs `job` on this world's main thread from the next frame's step 2. Any thread may post.
    void PostToMainThread(std::function<void()> job);
    // Runs the continuations of a completed task there, in the same queue: the state is the
    // job (`state` keeps itself alive until they have run).
    void PostCompletion(std::shared_ptr<detail::TaskStateBase> state);

    // Task coroutines of this world, destroyed with it when still suspended.
    // A task's link leaves the list as its frame ends.
    void RegisterTaskFrame(detail::TaskFrameLink& link) {
        link.LinkBefore(taskFrames_);
        ++tasksStarted_;
    }
    // Task coroutines started in this world so far (what a frame started is the difference).
    [[nodiscard]] std::uint64_t TasksStarted() const { return tasksStarted_; }

private:
    friend class WorldScope;
    void AdvanceTime(float deltaSeconds);
    void SavePreferences();
    void DrainMainThreadQueue();

    WorldOptions options_;
    std::unique_ptr<UtcClock> ownClock_;
    const UtcClock* backendClock_;
    std::int64_t deviceSkewMillis_;
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::steady_clock::time_point lastRealtimeStep_;
    FrameTime time_;
    float nextTimeScale_ = 1.0f;
    bool inFrame_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool quitting_ = false;

    Log log_;
    Random random_;
    Event<> servicePumps_;
    Event<> animationPasses_;
    // A main-thread job: a posted function, or a completed task whose continuations run.
    struct MainJob {
        std::function<void()> job;
        std::shared_ptr<detail::TaskStateBase> completed;
    };
    std::mutex mainQueueMutex_;
    std::vector<MainJob> mainQueue_;
    std::vector<MainJob> draining_;  // the jobs a drain runs; both lists keep their room
    detail::TaskFrameLink taskFrames_;  // the list's head
    std::uint64_t tasksStarted_ = 0;
    ObjectStore objects_;
    SceneManager scenes_;
    detail::Scheduler scheduler_;
    Registry registry_;  // last member: its entries may use the rest while they are destroyed
};

// Makes a world current for the scope's lifetime, restoring the previous one after.
class [[nodiscard]] WorldScope {
public:
    explicit WorldScope(World& world);
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;
    ~WorldScope();

private:
    World* previous;
};

// The first live component of type T (or implementing T) in the current world, in creation
// order; components of inactive objects only with includeInactive, those being destroyed never.
template <typename T>
T* FindFirstObjectOfType(bool includeInactive = false) {
    return World::Current().objects().FindFirstOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().objects().FindAllOfType<T>(includeInactive);
}

}  // namespace engine
