// Object identity and the free destroy functions.
#include "engine/object.h"

#include "engine/object_store.h"
#include "engine/world.h"

namespace engine {

Object::Object(World& world) : world_(&world), table_(&world.objects().table()) { id_ = table_->Add(this); }

Object::~Object() {
    // Only a component whose constructor threw is still listed here.
    if (!released_) table_->Release(id_);
}

void Destroy(Object& object) { object.world().objects().Destroy(object); }

void Destroy(Object* object) {
    if (object != nullptr) Destroy(*object);
}

void DestroyImmediate(Object& object) { object.world().objects().DestroyImmediate(object); }

}  // namespace engine
