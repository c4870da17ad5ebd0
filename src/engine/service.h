// A world's services and single instances, found by type: the one lookup of the game.
//
//   Service<T>::Find()                 the current world's T, or none (none without a world)
//   Service<T>::Find(world)            the same in `world`
//   Service<T>::Current()              the current world's T, which must exist: throws
//   Service<T>::Current(world)         std::logic_error naming T and the world when it does not
//   Service<T>::FindInScenes(...)      Find, else the first T of the loaded scenes, which is then
//                                      registered: only where a manager's lookup asks for it
//   Service<T>::Register(instance)     claims the world's slot; false for a duplicate
//   Service<T>::Release(instance)      clears the slot when `instance` holds it
//
// T is found in one of two ways:
//  - T is an object type or an interface (abstract): the object registered with Register, a
//    manager component or a component that implements T. The slot is a Ref, so it reads as none once the object is
//    destroyed or marked for destruction; a newcomer may then register in the same frame, and
//    the old one's Release leaves it alone. Register refuses a second live instance.
//  - any other type: the entry the world owns in its registry (a platform client, installed
//    with `registry().Emplace<T>(...)`), found for as long as the world holds it.
//
// A manager registers when its object awakes and a duplicate destroys itself:
//
//   class FieldManager : public engine::Component {
//   public:
//       static FieldManager* Instance() { return engine::Service<FieldManager>::Find(); }
//   protected:
//       void Awake() override {
//           if (!engine::Service<FieldManager>::Register(*this)) engine::Destroy(gameObject());
//       }
//       void OnDestroy() override { engine::Service<FieldManager>::Release(*this); }
//   };
//
// Two worlds never see each other's entries. Main thread only.
#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <type_traits>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/type_name.h"
#include "engine/world.h"

namespace engine {

template <typename T>
class Service {
public:
    [[nodiscard]] static T* Find() {
        World* world = World::CurrentOrNull();
        return world != nullptr ? Find(*world) : nullptr;
    }
    [[nodiscard]] static T* Find(World& world) {
        if constexpr (kWorldOwned) {
            return world.registry().Find<T>();
        } else {
            const Slot* slot = world.registry().Find<Slot>();
            return slot != nullptr ? Live(slot->instance.Get()) : nullptr;
        }
    }

    [[nodiscard]] static T& Current() { return Current(World::Current()); }
    [[nodiscard]] static T& Current(World& world) {
        if (T* found = Find(world)) return *found;
        throw std::logic_error(fmt::format("world {} has no {}", world.name(), TypeName(typeid(T))));
    }

    // Find, else the first live T of the loaded scenes (components of inactive objects only with
    // `includeInactive`), which is then registered.
    [[nodiscard]] static T* FindInScenes(bool includeInactive = false) {
        World* world = World::CurrentOrNull();
        return world != nullptr ? FindInScenes(*world, includeInactive) : nullptr;
    }
    [[nodiscard]] static T* FindInScenes(World& world, bool includeInactive = false) {
        static_assert(!kWorldOwned, "only objects and interfaces are found in scenes");
        if (T* found = Find(world)) return found;
        T* first = world.objects().template FindFirstOfType<T>(includeInactive);
        if (first != nullptr) SlotOf(world).instance = first;
        return first;
    }

    // Registers `instance` in its object's world unless another live instance holds the slot:
    // false for such a duplicate, which should then destroy itself. Registering the holder
    // again is true. REQUIRES: `instance` is (implemented by) a live engine object.
    static bool Register(T& instance) {
        static_assert(!kWorldOwned, "a type that is neither an object nor an interface is the world's own entry");
        World& world = ObjectOf(instance).world();
        const Slot* slot = world.registry().Find<Slot>();
        const T* holder = slot != nullptr ? Live(slot->instance.Get()) : nullptr;
        if (holder != nullptr && holder != &instance) return false;
        SlotOf(world).instance = &instance;
        return true;
    }
    // Clears the slot when `instance` holds it.
    static void Release(T& instance) {
        if (Slot* slot = ObjectOf(instance).world().registry().template Find<Slot>()) {
            if (slot->instance.Get() == &instance) slot->instance.Reset();
        }
    }

private:
    struct Slot {
        Ref<T> instance;
    };
    static constexpr bool kWorldOwned = !std::is_abstract_v<T> && !std::is_base_of_v<Object, T>;

    static Slot& SlotOf(World& world) { return world.registry().GetOrCreate<Slot>(); }
    static Object& ObjectOf(T& instance) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return instance;
        } else {
            auto* object = dynamic_cast<Object*>(&instance);
            if (object == nullptr) {
                throw std::logic_error(fmt::format("a {} that is no engine object cannot be registered", TypeName(typeid(T))));
            }
            return *object;
        }
    }
    // `instance` unless it is gone or marked for destruction.
    static T* Live(T* instance) {
        if (instance == nullptr) return nullptr;
        return ObjectOf(*instance).IsBeingDestroyed() ? nullptr : instance;
    }
};

}  // namespace engine
