// Every path of destruction: deferred Destroy and its end-of-frame flush, DestroyImmediate, and
// the whole-world batches of quit and teardown.
#include <algorithm>
#include <cassert>

#include "engine/object_store.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/world.h"

namespace engine {

namespace {
// A flush that keeps finding new work (an OnDestroy that destroys what it creates) gives up
// after this many rounds and leaves the rest to the next frame.
constexpr int kMaxFlushRounds = 1000;
}  // namespace

// Stops routines at the moment of the Destroy call, while OnDisable and OnDestroy wait for the
// flush. Only marked_ is set here: destroying_ must stay false, because DestroyNow skips whatever
// already has it.
void ObjectStore::MarkTree(GameObject& root) {
    root.marked_ = true;
    for (auto& c : root.components_) {
        c->marked_ = true;
        c->StopAllRoutines();
    }
    for (Transform* child : root.transform_.children_) MarkTree(child->gameObject());
}

// Marks the object and queues it. A second Destroy of the same object, or of anything inside a
// tree already marked, returns at the first line, so an object enters the queue at most once this
// way.
void ObjectStore::Destroy(Object& object) {
    if (object.marked_ || object.released_) return;
    NoteHierarchyChange();
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        MarkTree(*go);
    } else {
        auto& c = static_cast<Component&>(object);
        c.marked_ = true;
        c.StopAllRoutines();
    }
    // The id is queued, not the pointer: a DestroyImmediate before the flush may free the object,
    // and the id then resolves to null and is skipped.
    destroyQueue.push_back(object.instanceId());
}

bool ObjectStore::BusyInTree(const GameObject& root) {
    if (root.busy_ > 0) return true;
    return std::any_of(root.transform_.children_.begin(), root.transform_.children_.end(),
                       [](const Transform* t) { return BusyInTree(t->gameObject()); });
}

// Tests destroying_ rather than marked_, so an object already waiting from Destroy can still be
// destroyed at once. The assertion covers the whole tree for an object, but just the owner for a
// component.
void ObjectStore::DestroyImmediate(Object& object) {
    if (object.destroying_ || object.released_) return;
    [[maybe_unused]] auto* go = dynamic_cast<GameObject*>(&object);
    assert((go != nullptr ? !BusyInTree(*go) : static_cast<Component&>(object).gameObject().busy_ == 0) &&
           "DestroyImmediate of an object whose callback is running: use Destroy");
    DestroyNow({object.instanceId()});
}

void ObjectStore::FlushDestroys() {
    for (int round = 0; round < kMaxFlushRounds && !destroyQueue.empty(); ++round) {
        std::vector<ObjectId> batch;
        // Callbacks that call Destroy append to the emptied queue while this batch is being
        // walked. If A's OnDestroy destroys B, A goes in round 0 and B in round 1 of the same
        // flush.
        batch.swap(destroyQueue);
        DestroyNow(batch);
    }
    if (!destroyQueue.empty()) {
        world.log().Write(LogLevel::Warning, "destroy flush kept finding new work; the rest waits a frame");
    }
}

// Appends ids parent first: an object's own components, then those of its children.
void ObjectStore::Collect(GameObject& object, std::vector<ObjectId>& componentIds) {
    // Walks the whole tree every time: a second walk finds only what callbacks added since.
    object.marked_ = true;
    object.destroying_ = true;
    for (auto& c : object.components_) {
        // Components taken by an earlier walk are passed over, which keeps their OnDisable and
        // OnDestroy from being run again by the late rounds.
        if (c->destroying_) continue;
        c->marked_ = true;
        c->destroying_ = true;
        c->StopAllRoutines();
        componentIds.push_back(c->instanceId());
    }
    for (Transform* child : object.transform_.children_) Collect(child->gameObject(), componentIds);
}

// Two passes, so every OnDisable of the batch comes before its first OnDestroy. Ids are resolved
// again at each step because a callback can free things.
void ObjectStore::DisableAndDestroy(const std::vector<ObjectId>& componentIds) {
    for (const ObjectId& id : componentIds) {
        auto* c = static_cast<Component*>(table_.Resolve(id));
        if (c != nullptr && c->enabledCalled_) {
            // Cleared before the call, so nothing that runs inside OnDisable sees the component as
            // still enabled.
            c->enabledCalled_ = false;
            Call(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (const ObjectId& id : componentIds) {
        auto* c = static_cast<Component*>(table_.Resolve(id));
        // A component that was never woken gets no OnDestroy; it is just freed.
        if (c != nullptr && c->awoken_) Call(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
}

// Works in strict phases: mark and collect, run callbacks, repeat for late arrivals, then free.
// Nothing in the batch is freed by this call until its callbacks have finished, so they can still
// reach each other.
void ObjectStore::DestroyNow(const std::vector<ObjectId>& targets) {
    std::vector<ObjectId> objects;
    std::vector<ObjectId> loose;  // components destroyed without their object
    std::vector<ObjectId> batch;
    NoteHierarchyChange();
    for (const ObjectId& id : targets) {
        Object* o = table_.Resolve(id);
        // Skips dead ids, duplicates, and a child whose parent came earlier in the list, since
        // Collect has already marked it.
        if (o == nullptr || o->destroying_) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            objects.push_back(id);
            Collect(*go, batch);
        } else {
            auto& c = static_cast<Component&>(*o);
            c.marked_ = true;
            c.destroying_ = true;
            c.StopAllRoutines();
            loose.push_back(id);
            batch.push_back(id);
        }
    }
    DisableAndDestroy(batch);
    // Callbacks may have added components or children to the dying trees: they go the same way
    // before anything is freed.
    for (;;) {
        std::vector<ObjectId> late;
        for (const ObjectId& id : objects) {
            if (auto* go = static_cast<GameObject*>(table_.Resolve(id))) Collect(*go, late);
        }
        // Ends when a full walk finds no new component. A late child without components doesn't
        // prolong the loop, but Free still reaches it through the tree.
        if (late.empty()) break;
        DisableAndDestroy(late);
    }
    // What the callbacks changed, and the frees below.
    NoteHierarchyChange();
    for (const ObjectId& id : loose) {
        if (auto* c = static_cast<Component*>(table_.Resolve(id))) FreeComponent(*c);
    }
    for (const ObjectId& id : objects) {
        // With targets child then parent, both are in the list: the child is freed first and
        // unlinks itself, so the parent's walk no longer meets it.
        if (auto* go = static_cast<GameObject*>(table_.Resolve(id))) Free(*go);
    }
}

// An object hangs either in its parent's child list or, as a root, in its scene's root list, so
// one erase is enough.
void ObjectStore::Unlink(GameObject& root) {
    Transform& t = root.transform_;
    if (t.parent_ != nullptr) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
    } else if (root.scene_ != nullptr) {
        std::erase(root.scene_->roots_, &root);
    }
    root.scene_ = nullptr;
}

void ObjectStore::Free(GameObject& root) {
    Unlink(root);
    // Every handle into the tree reads as none before any destructor runs.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Transform* child : o->transform_.children_) stack.push_back(&child->gameObject());
    }
    for (GameObject* o : order) {
        for (auto& c : o->components_) {
            table_.Release(c->instanceId());
            c->released_ = true;
            UnlistFreed(*c);
        }
        table_.Release(o->instanceId());
        o->released_ = true;
        o->freeing_ = true;
    }
    freedSinceCompact = true;
    // Reverse order deletes children before their parents. For a root with children A and B, order
    // is root, B, A, and the deletes run A, B, root.
    for (auto it = order.rbegin(); it != order.rend(); ++it) delete *it;
}

void ObjectStore::FreeComponent(Component& component) {
    GameObject& owner = component.gameObject();
    table_.Release(component.instanceId());
    component.released_ = true;
    UnlistFreed(component);
    freedSinceCompact = true;
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&component](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    assert(it != owner.components_.end());
    // Taken out of the owner's list before it is destroyed, so the destructor runs with the list
    // already consistent.
    std::unique_ptr<Component> dying = std::move(*it);
    owner.components_.erase(it);
    dying.reset();
}

// Callbacks may create new roots or queue more destroys, so it repeats until both the scenes and
// the queue are empty. Ids are gathered first because Free edits the root lists.
void ObjectStore::DestroyAll() {
    for (int round = 0; round < kMaxFlushRounds; ++round) {
        std::vector<ObjectId> roots;
        for (Scene* scene : world.scenes().LoadedScenes()) {
            for (GameObject* root : scene->roots_) roots.push_back(root->instanceId());
        }
        if (roots.empty() && destroyQueue.empty()) return;
        DestroyNow(roots);
        FlushDestroys();
    }
    assert(false && "objects kept appearing while the world was destroyed");
}

}  // namespace engine
