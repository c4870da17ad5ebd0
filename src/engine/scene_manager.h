// Scenes by build index and their loading. LoadSceneAsync reports progress over the world's
// loading frames; at activation (the scene step at the end of a frame) the old scene's objects
// are disabled and destroyed, except those kept by DontDestroyOnLoad, then the new scene is
// built and woken in tree order, so a per-scene single instance of the new scene never meets
// the old one's. Its objects Start on the next frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/wait_request.h"

namespace engine {

class GameObject;
class World;

namespace detail {
struct SceneLoadState {
    int buildIndex = -1;
    std::int64_t requestedFrame = 0;
    int loadFrames = 0;
    int framesLoaded = 0;
    float progress = 0.0f;
    bool allowActivation = true;
    bool done = false;
    bool failed = false;
};
}  // namespace detail

// The progress of one scene load; a cheap shared handle.
class AsyncOperation {
public:
    AsyncOperation() = default;

    // 0 to 0.9 while loading, 1 once done.
    [[nodiscard]] float progress() const { return state_ ? state_->progress : 0.0f; }
    [[nodiscard]] bool isDone() const { return !state_ || state_->done; }
    // True when the build index was unknown: the operation is done and nothing changed.
    [[nodiscard]] bool failed() const { return state_ && state_->failed; }
    // While false, the load stops at 0.9 and does not activate.
    [[nodiscard]] bool allowSceneActivation() const { return state_ && state_->allowActivation; }
    void SetAllowSceneActivation(bool allow) {
        if (state_) state_->allowActivation = allow;
    }

    // `co_await load;` in a routine or task waits until the load is done.
    struct Awaiter {
        std::shared_ptr<detail::SceneLoadState> state;
        bool await_ready() const noexcept { return !state || state->done; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) {
            // The wait holds the state: the operation may be a temporary of the co_await.
            detail::WaitRequest request{detail::WaitKind::Until, 0, 0.0, {}, state};
            request.until.check = [](const void* s) { return static_cast<const detail::SceneLoadState*>(s)->done; };
            request.until.context = state.get();
            h.promise().Park(h, std::move(request));
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    friend class SceneManager;
    explicit AsyncOperation(std::shared_ptr<detail::SceneLoadState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::SceneLoadState> state_;
};

class SceneManager {
public:
    // Creates the scene's objects; runs at activation with new objects landing in that scene.
    using SceneBuilder = std::function<void(Scene&)>;

    SceneManager(World& world, int loadFrames);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // The scene manager of the current world.
    static SceneManager& Current();

    void AddScene(int buildIndex, std::string name, SceneBuilder build);
    [[nodiscard]] int sceneCountInBuildSettings() const { return static_cast<int>(definitions.size()); }

    // Loading progresses once a frame from the frame after the call, over the world's loading
    // frames, then activates at that frame's scene step. Loads run one after another. An
    // unknown index logs an error and returns a failed, done operation.
    AsyncOperation LoadSceneAsync(int buildIndex);
    // The same with no loading frames: activates at the scene step of the next frame.
    AsyncOperation LoadScene(int buildIndex);

    [[nodiscard]] Scene& GetActiveScene() { return *active_; }
    [[nodiscard]] Scene& persistentScene() { return *persistent_; }
    // The active scene, then the persistent one.
    [[nodiscard]] std::vector<Scene*> LoadedScenes();
    // Raised after a new scene has been built and woken.
    Listenable<Scene&>& OnSceneLoaded() { return sceneLoaded; }

    // The world's side.
    [[nodiscard]] Scene& SceneForNewObjects() { return building_ != nullptr ? *building_ : *active_; }
    void MoveToPersistent(GameObject& root);
    // The scene step of the frame: loading progress and activation.
    void Advance();

private:
    struct Definition {
        int buildIndex;
        std::string name;
        SceneBuilder build;
    };
    const Definition* Find(int buildIndex) const;
    AsyncOperation Request(int buildIndex, int frames);
    void Activate(const Definition& definition);

    World& world;
    int loadFrames;
    std::vector<Definition> definitions;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    std::vector<std::shared_ptr<detail::SceneLoadState>> pending;
    Event<Scene&> sceneLoaded;
};

}  // namespace engine
