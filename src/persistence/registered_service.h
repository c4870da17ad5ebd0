// A world's registration of the one implementation of a service interface that lower layers
// call (the user-data hub, the sign-in service, the field session, the party manager, the chat
// client): a Ref in the world's registry, so it reads as none once the implementing object is
// destroyed or marked for destruction, and two worlds never see each other's service.
//
// `I` is an interface that a component implements (it need not derive from engine::Object).
#pragma once

#include <type_traits>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace game {

template <typename I>
class RegisteredService {
public:
    // The registered service of `world` while it is not being destroyed, or null.
    [[nodiscard]] static I* Get(engine::World& world) {
        I* service = Slot(world).service.Get();
        if (service == nullptr) return nullptr;
        const engine::Object* object = ObjectOf(*service);
        return object != nullptr && !object->IsBeingDestroyed() ? service : nullptr;
    }
    [[nodiscard]] static I* Current() {
        engine::World* world = engine::World::CurrentOrNull();
        return world ? Get(*world) : nullptr;
    }
    // The registered service, else (unless the world is quitting) the first implementing
    // component of the loaded scenes, which is then registered.
    [[nodiscard]] static I* GetOrFind(engine::World& world) {
        if (I* service = Get(world)) return service;
        if (world.isQuitting()) return nullptr;
        I* found = world.objects().FindFirstOfType<I>(false);
        if (found != nullptr) Slot(world).service = found;
        return found;
    }
    // REQUIRES: `service` is (implemented by) a live engine object.
    static void Register(I& service) {
        if (engine::Object* object = ObjectOf(service)) Slot(object->world()).service = &service;
    }
    // Clears the registration if `service` holds it.
    static void Release(I& service) {
        engine::Object* object = ObjectOf(service);
        if (object == nullptr) return;
        Entry& slot = Slot(object->world());
        if (slot.service.Get() == &service) slot.service.Reset();
    }

private:
    struct Entry {
        engine::Ref<I> service;
    };
    static Entry& Slot(engine::World& world) { return world.registry().GetOrCreate<Entry>(); }
    static engine::Object* ObjectOf(I& service) {
        if constexpr (std::is_base_of_v<engine::Object, I>) {
            return &service;
        } else {
            return dynamic_cast<engine::Object*>(&service);
        }
    }
    static const engine::Object* ObjectOf(const I& service) { return ObjectOf(const_cast<I&>(service)); }
};

}  // namespace game
