// The world's sign-in service.
#include "persistence/sign_in_service.h"

#include "engine/service.h"
#include "engine/world.h"

namespace game {

ISignInService* ISignInService::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? Instance(*world) : nullptr;
}

ISignInService* ISignInService::Instance(engine::World& world) {
    if (ISignInService* registered = engine::Service<ISignInService>::Find(world)) return registered;
    // Quitting only stops the scene search; a service already registered is still returned above,
    // so shutdown code can reach it.
    return world.isQuitting() ? nullptr : engine::Service<ISignInService>::FindInScenes(world);
}

}  // namespace game
