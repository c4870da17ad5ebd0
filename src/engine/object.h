// The base of everything a Ref can name: game objects and components. An object belongs to one
// world for its whole life and is owned by it (a game object by the world, a component by its
// game object); others hold it through Ref<T>, never through a pointer kept past a call.
#pragma once

#include <string>

#include "engine/object_table.h"

namespace engine {

class World;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] World& world() const { return *world_; }
    [[nodiscard]] ObjectId instanceId() const { return id_; }
    [[nodiscard]] const ObjectTable& table() const { return *table_; }
    [[nodiscard]] virtual const std::string& name() const = 0;

    // True from the moment Destroy is called until the object is gone: it gets no further
    // Start, Update, LateUpdate, routine step or delayed call.
    [[nodiscard]] bool IsBeingDestroyed() const { return marked_; }

protected:
    explicit Object(World& world);

private:
    friend class ObjectStore;
    World* world_;
    ObjectTable* table_;
    ObjectId id_;
    bool marked_ = false;      // Destroy was called
    bool destroying_ = false;  // its OnDisable/OnDestroy have begun
    bool released_ = false;    // its id reads as none
};

// Destroys a game object (with its children) or a component at the end of the current frame:
// OnDisable and OnDestroy run then, and handles read as none from then on. A second call is a
// no-op.
void Destroy(Object& object);
void Destroy(Object* object);
// Destroys now. For the few places that cannot wait for the end of the frame.
// REQUIRES: no callback or routine of the object (or of its children) is running.
void DestroyImmediate(Object& object);

}  // namespace engine
