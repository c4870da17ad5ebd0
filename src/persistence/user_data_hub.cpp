// The world's registration of its user-data hub.
#include "persistence/user_data_hub.h"

#include "engine/ref.h"
#include "engine/world.h"

namespace game {

namespace {

struct HubSlot {
    engine::Ref<IUserDataHub> hub;
};

engine::Object* ObjectOf(IUserDataHub& hub) { return dynamic_cast<engine::Object*>(&hub); }

}  // namespace

IUserDataHub* IUserDataHub::Current() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? Of(*world) : nullptr;
}

IUserDataHub* IUserDataHub::Of(engine::World& world) {
    if (IUserDataHub* hub = world.registry().GetOrCreate<HubSlot>().hub.Get()) {
        const engine::Object* object = ObjectOf(*hub);
        if (object && !object->IsBeingDestroyed()) return hub;
    }
    return world.objects().FindFirstOfType<IUserDataHub>(false);
}

void IUserDataHub::Register(IUserDataHub& hub) {
    engine::Object* object = ObjectOf(hub);
    if (!object) return;
    object->world().registry().GetOrCreate<HubSlot>().hub = &hub;
}

void IUserDataHub::Release(IUserDataHub& hub) {
    engine::Object* object = ObjectOf(hub);
    if (!object) return;
    HubSlot& slot = object->world().registry().GetOrCreate<HubSlot>();
    if (slot.hub.Get() == &hub) slot.hub.Reset();
}

}  // namespace game
