// Single instances of a world: managers that register themselves when their object awakes; a
// duplicate destroys itself. The registration is a Ref in the world's registry, so it reads as
// none once the instance is destroyed, and two worlds never see each other's instance.
//
//   class DataManager : public engine::Component {
//   public:
//       static DataManager* Instance() { return engine::SingleInstance<DataManager>::Get(); }
//   protected:
//       void Awake() override {
//           if (!engine::SingleInstance<DataManager>::Claim(*this)) {
//               engine::Destroy(gameObject());  // a duplicate
//               return;
//           }
//           engine::DontDestroyOnLoad(gameObject());
//       }
//       void OnDestroy() override { engine::SingleInstance<DataManager>::Release(*this); }
//   };
#pragma once

#include "engine/ref.h"
#include "engine/world.h"

namespace engine {

template <typename T>
class SingleInstance {
public:
    // The registered instance of the current world, or null. An instance marked for
    // destruction no longer counts.
    static T* Get() { return Get(World::Current()); }
    static T* Get(World& world) {
        T* instance = Slot(world).instance.Get();
        return instance != nullptr && !instance->IsBeingDestroyed() ? instance : nullptr;
    }
    // Registers `candidate` unless another instance counts (see Get). False for a duplicate,
    // which should then destroy itself.
    static bool Claim(T& candidate) {
        T* current = Get(candidate.world());
        if (current != nullptr && current != &candidate) return false;
        Slot(candidate.world()).instance = &candidate;
        return true;
    }
    // Clears the registration if `instance` holds it.
    static void Release(T& instance) {
        Entry& slot = Slot(instance.world());
        if (slot.instance.Get() == &instance) slot.instance.Reset();
    }
    // The registered instance, else the first one found in the loaded scenes (then registered).
    static T* GetOrFind(bool includeInactive = false) {
        if (T* instance = Get()) return instance;
        T* found = FindFirstObjectOfType<T>(includeInactive);
        if (found != nullptr) Slot(World::Current()).instance = found;
        return found;
    }

private:
    struct Entry {
        Ref<T> instance;
    };
    static Entry& Slot(World& world) { return world.registry().GetOrCreate<Entry>(); }
};

}  // namespace engine
