// The world's registration of its sign-in service.
#include "persistence/sign_in_service.h"

#include "engine/world.h"
#include "persistence/registered_service.h"

namespace game {

using SignInSlot = RegisteredService<ISignInService>;

ISignInService* ISignInService::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? Of(*world) : nullptr;
}

ISignInService* ISignInService::Of(engine::World& world) { return SignInSlot::GetOrFind(world); }

void ISignInService::Register(ISignInService& service) { SignInSlot::Register(service); }
void ISignInService::Release(ISignInService& service) { SignInSlot::Release(service); }

}  // namespace game
