// The world's objects: creation, the activation and enabling rules, the per-frame passes over
// components and every path of destruction. One per world; game code reaches it through
// GameObject, Component, Destroy and the Find functions rather than directly.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object_table.h"

namespace engine {

class World;

class ObjectStore {
public:
    explicit ObjectStore(World& world);
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;
    ~ObjectStore();

    [[nodiscard]] ObjectTable& table() { return table_; }

    // A new active object; a root of the scene that takes new objects unless parented.
    GameObject& CreateGameObject(std::string name, Transform* parent);
    // Called by GameObject once a component is in its list.
    void OnComponentAttached(Component& component);

    // Re-derives activeInHierarchy under `root` (parents first) and runs the Awake, OnEnable and
    // OnDisable calls that follow from it. Callbacks may change anything: each step re-checks.
    void RefreshTree(GameObject& root);
    // Brings one component's Awake/OnEnable/OnDisable state in line with its flags.
    void RefreshComponent(Component& component);

    void Destroy(Object& object);
    void DestroyImmediate(Object& object);
    // The end-of-frame flush of Destroy calls, including those made during the flush.
    void FlushDestroys();
    // Disables, destroys and frees the given objects and components now, as one batch.
    void DestroyNow(const std::vector<ObjectId>& targets);
    // Every object of every scene, as one batch (quit and world teardown).
    void DestroyAll();

    // The frame's component passes.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();
    // Drops the entries of freed components from the pass lists.
    void Compact();

    // Runs one callback of `component` with its object marked busy; an exception is logged.
    template <typename F>
    void Call(Component& component, const char* what, F&& callback) {
        GameObject& owner = component.gameObject();
        owner.EnterCall();
        try {
            callback();
        } catch (const std::exception& e) {
            LogCallbackFailure(component, what, e.what());
        } catch (...) {
            LogCallbackFailure(component, what, "unknown exception");
        }
        owner.LeaveCall();
    }

    // The first live component of type T (or implementing T) in creation order; objects that
    // are inactive are skipped unless includeInactive, and components being destroyed always.
    template <typename T>
    T* FindFirstOfType(bool includeInactive) const {
        return FindFirstOfType<T>(includeInactive, [](const T&) { return true; });
    }
    // The first that `accept` takes, found without a list.
    template <typename T, typename Accept>
    T* FindFirstOfType(bool includeInactive, Accept&& accept) const {
        for (const ObjectId& id : components) {
            auto* c = static_cast<Component*>(table_.Resolve(id));
            if (c == nullptr || c->IsBeingDestroyed()) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (T* t = As<T>(*c); t != nullptr && accept(std::as_const(*t))) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindAllOfType(bool includeInactive) const {
        std::vector<T*> found;
        for (const ObjectId& id : components) {
            auto* c = static_cast<Component*>(table_.Resolve(id));
            if (c == nullptr || c->IsBeingDestroyed()) continue;
            if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
            if (T* t = As<T>(*c)) found.push_back(t);
        }
        return found;
    }

    // While a batch is open, new objects and components are built but not woken; when the
    // outermost batch closes they wake in tree order. Instantiate and scene loading use it.
    class [[nodiscard]] Batch {
    public:
        explicit Batch(ObjectStore& store);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

    private:
        ObjectStore& store;
    };

    [[nodiscard]] std::size_t ComponentCount() const { return components.size(); }

    // A number that moves on every change a walk of a subtree could see: an object created,
    // re-parented or reordered, a component added, activation and enabling, a Destroy, anything
    // freed. Walks that keep what they found (the layout's) reuse it while the number stays.
    [[nodiscard]] std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // For a change such a walk reads beyond these (a layout element's ignore flag).
    void NoteHierarchyChange() { ++hierarchyVersion_; }

private:
    void LogCallbackFailure(Component& component, const char* what, const char* message);
    void MarkTree(GameObject& root);
    void StopRoutinesOf(GameObject& object);
    static bool BusyInTree(const GameObject& root);
    void Collect(GameObject& object, std::vector<ObjectId>& componentIds);
    void DisableAndDestroy(const std::vector<ObjectId>& componentIds);
    void Free(GameObject& root);
    void FreeComponent(Component& component);
    void Unlink(GameObject& root);
    template <typename F>
    void Broadcast(const char* what, F&& call);

    // The components whose class has an Update (LateUpdate) of its own, in creation order; a
    // freed one leaves a null until Compact.
    using PassList = std::vector<Component*>;
    static void List(PassList& list, std::uint32_t& slot, Component& component);
    static void Unlist(PassList& list, std::uint32_t& slot);
    static void CompactList(PassList& list, std::uint32_t Component::*slot);
    void UnlistFreed(Component& component);

    World& world;
    ObjectTable table_;
    std::vector<ObjectId> components;  // every component in creation order
    PassList updates;
    PassList lateUpdates;
    std::vector<ObjectId> pendingStart;
    std::vector<ObjectId> destroyQueue;
    int batchDepth = 0;
    std::vector<ObjectId> batchObjects;
    std::vector<ObjectId> batchComponents;
    bool freedSinceCompact = false;
    std::uint64_t hierarchyVersion_ = 0;
    // The number of the batch close walking now (0 outside one), marked on each object a walk
    // reaches; and the count of closes so far.
    std::uint64_t wakeWalk = 0;
    std::uint64_t wakeWalks = 0;
};

}  // namespace engine
