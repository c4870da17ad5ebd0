// Scene loading and activation.
#include "engine/scene_manager.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/object_store.h"
#include "engine/world.h"

namespace engine {

// Both scenes exist from construction on, so active_ and persistent_ can be dereferenced without a
// null check. A negative frame count is clamped to 0, which makes LoadSceneAsync act like
// LoadScene.
SceneManager::SceneManager(World& w, int frames)
    : world(w),
      loadFrames(std::max(0, frames)),
      active_(std::make_unique<Scene>(-1, "untitled")),
      persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return World::Current().scenes(); }

// Registering an index again replaces its definition in place, so Find has at most one match.
void SceneManager::AddScene(int buildIndex, std::string name, SceneBuilder build) {
    auto it = std::find_if(definitions.begin(), definitions.end(),
                           [buildIndex](const Definition& d) { return d.buildIndex == buildIndex; });
    Definition definition{buildIndex, std::move(name), std::move(build)};
    if (it != definitions.end()) {
        *it = std::move(definition);
    } else {
        definitions.push_back(std::move(definition));
    }
}

const SceneManager::Definition* SceneManager::Find(int buildIndex) const {
    for (const Definition& d : definitions) {
        if (d.buildIndex == buildIndex) return &d;
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() { return {active_.get(), persistent_.get()}; }

AsyncOperation SceneManager::Request(int buildIndex, int frames) {
    auto state = std::make_shared<detail::SceneLoadState>();
    state->buildIndex = buildIndex;
    state->requestedFrame = world.time().frameCount;
    state->loadFrames = frames;
    if (Find(buildIndex) == nullptr) {
        world.log().Write(LogLevel::Error, fmt::format("no scene has build index {}", buildIndex));
        state->done = true;
        state->failed = true;
        return AsyncOperation(state);
    }
    // The queue and the returned handle share one state, so dropping the handle does not cancel
    // the load.
    pending.push_back(state);
    return AsyncOperation(state);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) { return Request(buildIndex, loadFrames); }

AsyncOperation SceneManager::LoadScene(int buildIndex) { return Request(buildIndex, 0); }

// Expects a root: it edits only the scenes' root lists and this object's own scene pointer.
void SceneManager::MoveToPersistent(GameObject& root) {
    Scene* from = root.scene_;
    if (from == persistent_.get() || from == nullptr) return;
    std::erase(from->roots_, &root);
    persistent_->roots_.push_back(&root);
    root.scene_ = persistent_.get();
}

// Moves only the front load, one step per call. With 3 loading frames requested in frame 10,
// frames 11, 12 and 13 report 0.3, 0.6 and 0.9, and frame 13 also activates. A load held by
// allowActivation keeps those behind it waiting.
void SceneManager::Advance() {
    if (pending.empty()) return;
    std::shared_ptr<detail::SceneLoadState> load = pending.front();
    if (world.time().frameCount <= load->requestedFrame) return;
    if (load->framesLoaded < load->loadFrames) {
        ++load->framesLoaded;
        load->progress = 0.9f * static_cast<float>(load->framesLoaded) / static_cast<float>(load->loadFrames);
    } else {
        load->progress = 0.9f;
    }
    if (load->framesLoaded < load->loadFrames || !load->allowActivation) return;
    // Dequeued before activation, so loads requested by scene callbacks simply join the queue; the
    // local shared_ptr keeps this state alive.
    pending.erase(pending.begin());
    if (const Definition* definition = Find(load->buildIndex)) Activate(*definition);
    load->progress = 1.0f;
    load->done = true;
    sceneLoaded.Raise(*active_);
}

void SceneManager::Activate(const Definition& definition) {
    ObjectStore& objects = world.objects();
    // The old scene goes first, while it is still the active one, so whatever its callbacks
    // create goes with it.
    for (int round = 0; round < 16 && active_->rootCount() > 0; ++round) {
        // Ids are gathered first, so roots_ is not being walked while destruction callbacks change
        // it.
        std::vector<ObjectId> roots;
        for (GameObject* root : active_->roots_) roots.push_back(root->instanceId());
        objects.DestroyNow(roots);
        objects.FlushDestroys();
    }
    auto next = std::make_unique<Scene>(definition.buildIndex, definition.name);
    if (active_->rootCount() > 0) {
        world.log().Write(LogLevel::Warning, fmt::format("scene '{}' kept creating objects while it was unloaded; "
                                                         "they move to '{}'", active_->name(), definition.name));
        for (GameObject* root : active_->roots_) {
            next->roots_.push_back(root);
            // Each leftover root must be repointed before active_ is replaced below, since that
            // frees the old Scene.
            root->scene_ = next.get();
        }
    }
    active_ = std::move(next);
    building_ = active_.get();
    {
        // The batch ends with this block, after building_ is cleared; objects created at that
        // point still land in the new scene, which is already active.
        ObjectStore::Batch batch(objects);
        try {
            if (definition.build) definition.build(*active_);
        } catch (const std::exception& e) {
            // A failed build is only logged: the partly built scene stays active, and Advance
            // still marks the load done without setting failed.
            world.log().Write(LogLevel::Error, fmt::format("building scene '{}' failed: {}", definition.name, e.what()));
        }
        building_ = nullptr;
    }
}

}  // namespace engine
