// Object creation, activation and the per-frame component passes.
#include "engine/object_store.h"

#include <algorithm>
#include <cassert>

#include "engine/scene.h"
#include "engine/scratch_vector.h"
#include "engine/scene_manager.h"
#include "engine/type_name.h"
#include "engine/world.h"

namespace engine {

ObjectStore::ObjectStore(World& w) : world(w) {}

ObjectStore::~ObjectStore() { assert(table_.LiveCount() == 0 && "the world destroys every object first"); }

// Links the new object under its parent or, without one, among the roots of the scene that takes
// new objects. Its active state is set here directly: a child of an inactive parent starts
// inactive, a root starts active.
GameObject& ObjectStore::CreateGameObject(std::string name, Transform* parent) {
    NoteHierarchyChange();
    auto* object = new GameObject(world, std::move(name));
    if (parent != nullptr) {
        object->transform_.parent_ = parent;
        parent->children_.push_back(&object->transform_);
        object->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        Scene& scene = world.scenes().SceneForNewObjects();
        scene.roots_.push_back(object);
        object->scene_ = &scene;
        object->activeInHierarchy_ = true;
    }
    // Until the batch closes, the flag makes RefreshComponent pass over the object's components.
    // The id is queued rather than a pointer, since the object may be gone by then.
    if (batchDepth > 0) {
        object->waitingForBatch_ = true;
        batchObjects.push_back(object->instanceId());
    }
    return *object;
}

// Outside a batch, Awake and OnEnable may run before this returns. The component is listed first,
// so those callbacks already find it in the passes it takes part in.
void ObjectStore::OnComponentAttached(Component& component) {
    NoteHierarchyChange();
    components.push_back(component.instanceId());
    if (component.hasUpdate_) List(updates, component.updateSlot_, component);
    if (component.hasLateUpdate_) List(lateUpdates, component.lateUpdateSlot_, component);
    if (batchDepth > 0) {
        component.waitingForBatch_ = true;
        batchComponents.push_back(component.instanceId());
        return;
    }
    RefreshComponent(component);
}

// Brings a component's callbacks into line with its flags. awoken_ and enabledCalled_ record what
// has been called, so a repeat with nothing changed calls nothing.
void ObjectStore::RefreshComponent(Component& c) {
    GameObject& owner = c.gameObject();
    if (c.waitingForBatch_ || owner.waitingForBatch_ || c.destroying_) return;
    if (!c.awoken_ && owner.activeInHierarchy_) {
        // Set before the call, so a refresh triggered from inside Awake does not run Awake again.
        c.awoken_ = true;
        Call(c, "Awake", [&c] { c.Awake(); });
    }
    // Worked out after Awake, which may itself have disabled the component, deactivated its object
    // or begun its destruction.
    const bool wanted = c.awoken_ && c.enabled_ && owner.activeInHierarchy_ && !c.destroying_;
    if (wanted && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        // Switching off and on again before the first Start queues the id twice; RunStarts skips
        // the second entry because started_ is set by then.
        if (!c.started_) pendingStart.push_back(c.instanceId());
        Call(c, "OnEnable", [&c] { c.OnEnable(); });
    } else if (!wanted && c.enabledCalled_) {
        c.enabledCalled_ = false;
        Call(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void ObjectStore::RefreshTree(GameObject& root) {
    // First every flag of the subtree, parents first, so a callback sees a settled hierarchy;
    // then the callbacks, each re-checked because an earlier one may have changed anything.
    NoteHierarchyChange();
    ScratchVector<ObjectId> order;
    ScratchVector<GameObject*> stack;
    stack->push_back(&root);
    while (!stack->empty()) {
        GameObject* o = stack->back();
        stack->pop_back();
        // Marks the object as reached by the current walk, which lets a closing batch skip it
        // later.
        o->wakeWalk_ = wakeWalk;
        const Transform* parent = o->transform_.parent_;
        // The parent's flag is already settled, because a parent is popped before its children are
        // pushed.
        const bool active = o->activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
        if (active != o->activeInHierarchy_) {
            o->activeInHierarchy_ = active;
            // Routines stop in this first phase, before the walk's OnDisable callbacks run.
            if (!active) StopRoutinesOf(*o);
        }
        order->push_back(o->instanceId());
        // Pushed in reverse so that the first child is popped first: with children A and B, A and
        // everything below it come before B.
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it) {
            stack->push_back(&(*it)->gameObject());
        }
    }
    for (const ObjectId& id : *order) {
        // An earlier callback may have destroyed the object, so the id is resolved again.
        auto* o = static_cast<GameObject*>(table_.Resolve(id));
        if (o == nullptr) continue;
        // Goes by index and reads the size each turn, because a callback may add a component to
        // this object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) RefreshComponent(*o->components_[i]);
    }
}

void ObjectStore::StopRoutinesOf(GameObject& object) {
    for (auto& c : object.components_) c->StopAllRoutines();
}

ObjectStore::Batch::Batch(ObjectStore& s) : store(s) { ++store.batchDepth; }

ObjectStore::Batch::~Batch() {
    // Batches nest, and only the outermost one to close does the waking.
    if (--store.batchDepth > 0) return;
    // Swapped with spares, so the batch lists keep room for the next batch.
    ScratchVector<ObjectId> objects;
    ScratchVector<ObjectId> added;
    // Both lists are emptied before any callback runs, so a batch opened by a callback gathers
    // only its own entries.
    objects->swap(store.batchObjects);
    added->swap(store.batchComponents);
    // Every flag is cleared before the first walk. A walk reaches children and components from the
    // whole batch, and RefreshComponent would skip those still flagged.
    for (const ObjectId& id : *objects) {
        if (auto* o = static_cast<GameObject*>(store.table_.Resolve(id))) o->waitingForBatch_ = false;
    }
    for (const ObjectId& id : *added) {
        if (auto* c = static_cast<Component*>(store.table_.Resolve(id))) c->waitingForBatch_ = false;
    }
    // Creation order puts every root before its children, so the first tree walk wakes a whole
    // tree in tree order, and an object a walk of this close reached is not walked again: a
    // later walk would find nothing left to do, since whatever a callback changed under it
    // (activation, a parent, a component, a destroy) was refreshed when it changed. A batch
    // closed inside a callback numbers its own walks.
    const std::uint64_t outerWalk = store.wakeWalk;
    const std::uint64_t walk = ++store.wakeWalks;
    store.wakeWalk = walk;
    for (const ObjectId& id : *objects) {
        auto* o = static_cast<GameObject*>(store.table_.Resolve(id));
        // With a root A and its child B made in one batch, the walk from A stamps B, so B's own
        // turn does nothing.
        if (o != nullptr && o->wakeWalk_ != walk) store.RefreshTree(*o);
    }
    // If this close ran inside a callback of another, the outer walk goes on stamping with its own
    // number; otherwise the outer close would walk those objects again.
    store.wakeWalk = outerWalk;
    // Covers components added to objects older than the batch, which the walks above need not
    // reach. For the others the refresh finds nothing to do.
    for (const ObjectId& id : *added) {
        if (auto* c = static_cast<Component*>(store.table_.Resolve(id))) store.RefreshComponent(*c);
    }
}

// Takes only the entries queued at the time of the call. A component enabled by one of these
// Starts is queued behind them and waits for the next call.
void ObjectStore::RunStarts() {
    const std::size_t count = pendingStart.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* c = static_cast<Component*>(table_.Resolve(pendingStart[i]));
        // Disabled or inactive ones drop out; their next OnEnable queues them again.
        if (c == nullptr || c->started_ || c->marked_ || !c->enabledCalled_) continue;
        c->started_ = true;
        Call(*c, "Start", [c] { c->Start(); });
    }
    // Removes just the entries handled above and keeps those added meanwhile.
    pendingStart.erase(pendingStart.begin(), pendingStart.begin() + static_cast<std::ptrdiff_t>(count));
}

// The component remembers its index, so Unlist can find the entry without a search.
void ObjectStore::List(PassList& list, std::uint32_t& slot, Component& component) {
    slot = static_cast<std::uint32_t>(list.size());
    list.push_back(&component);
}

void ObjectStore::Unlist(PassList& list, std::uint32_t& slot) {
    if (slot == Component::kUnlisted) return;
    // Nulled rather than erased: erasing would shift later entries away from their stored slots
    // and from the index of a running pass.
    list[slot] = nullptr;
    slot = Component::kUnlisted;
}

void ObjectStore::UnlistFreed(Component& component) {
    Unlist(updates, component.updateSlot_);
    Unlist(lateUpdates, component.lateUpdateSlot_);
}

// `slot` names the field that goes with this list. Entries move down in place and keep their
// order: [A, null, B] becomes [A, B], and B's slot changes from 2 to 1.
void ObjectStore::CompactList(PassList& list, std::uint32_t Component::*slot) {
    std::size_t kept = 0;
    for (Component* c : list) {
        if (c == nullptr) continue;
        c->*slot = static_cast<std::uint32_t>(kept);
        list[kept++] = c;
    }
    list.resize(kept);
}

// The list is read by index: a callback may add to it (and move its storage) or free a listed
// component (leaving a null).
void ObjectStore::RunUpdates() {
    // Fixed at the start, so a component listed during the pass gets its first Update in a later
    // one.
    const std::size_t count = updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updates[i];
        // Tested right before the call, so a component that an earlier Update disabled or marked
        // for destruction is skipped in this same pass.
        if (c == nullptr || !c->started_ || !c->enabledCalled_ || c->marked_) continue;
        Call(*c, "Update", [c] { c->Update(); });
    }
}

void ObjectStore::RunLateUpdates() {
    const std::size_t count = lateUpdates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = lateUpdates[i];
        if (c == nullptr || !c->started_ || !c->enabledCalled_ || c->marked_) continue;
        Call(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

// Reaches awoken components on active objects even if they are disabled or have not started,
// unlike the update passes. One marked for destruction still gets the call until its teardown
// begins.
template <typename F>
void ObjectStore::Broadcast(const char* what, F&& call) {
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* c = static_cast<Component*>(table_.Resolve(components[i]));
        if (c == nullptr || !c->awoken_ || c->destroying_ || !c->gameObject().activeInHierarchy_) continue;
        Call(*c, what, [&call, c] { call(*c); });
    }
}

void ObjectStore::BroadcastPause(bool paused) {
    Broadcast("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void ObjectStore::BroadcastFocus(bool focused) {
    Broadcast("OnApplicationFocus", [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void ObjectStore::BroadcastQuit() {
    Broadcast("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

// Must not run during a pass or a broadcast: entries shift down under the running index, and some
// would be skipped.
void ObjectStore::Compact() {
    if (!freedSinceCompact) return;
    freedSinceCompact = false;
    std::erase_if(components, [this](const ObjectId& id) { return table_.Resolve(id) == nullptr; });
    CompactList(updates, &Component::updateSlot_);
    CompactList(lateUpdates, &Component::lateUpdateSlot_);
}

// Writes to this store's own world rather than through Log::Current(). typeid on the reference
// gives the component's concrete class, not the base.
void ObjectStore::LogCallbackFailure(Component& component, const char* what, const char* message) {
    world.log().Write(LogLevel::Error, fmt::format("{} of {} on '{}' failed: {}", what, TypeName(typeid(component)),
                                                   component.gameObject().name(), message));
}

}  // namespace engine
