// The world's registration of its user-data hub.
#include "persistence/user_data_hub.h"

#include "engine/world.h"
#include "persistence/registered_service.h"

namespace game {

using HubSlot = RegisteredService<IUserDataHub>;

// Looks up the user-data hub of a world: the registered one comes first, then a search among the
// world's objects, which can find a hub that is not registered. Without a current world Current()
// gives null.
IUserDataHub* IUserDataHub::Current() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? Of(*world) : nullptr;
}

IUserDataHub* IUserDataHub::Of(engine::World& world) {
    if (IUserDataHub* hub = HubSlot::Get(world)) return hub;
    return world.objects().FindFirstOfType<IUserDataHub>(false);
}

void IUserDataHub::Register(IUserDataHub& hub) { HubSlot::Register(hub); }
void IUserDataHub::Release(IUserDataHub& hub) { HubSlot::Release(hub); }

}  // namespace game
