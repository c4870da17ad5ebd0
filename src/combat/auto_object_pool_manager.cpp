// The object pool.
#include "combat/auto_object_pool_manager.h"

#include <exception>

#include "combat/poolable_object.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"

namespace game {

// Lends out instances of templates and takes them back for reuse, with one pool per template and
// one membership record per instance. Spawn finds or creates the template's pool, takes the
// longest-idle live instance or builds a new one, then places, activates and marks it as spawned.
// Despawn accepts only instances with that mark, clears it and queues the instance again,
// inactive. The records and the idle queues therefore have to change together. Instance creates
// the manager when none is found, so callers need no setup.
AutoObjectPoolManager& AutoObjectPoolManager::Instance() {
    if (AutoObjectPoolManager* found = engine::Service<AutoObjectPoolManager>::FindInScenes()) return *found;
    return engine::GameObject::Create(kManagerObjectName).AddComponent<AutoObjectPoolManager>();
}

void AutoObjectPoolManager::Awake() {
    if (!engine::Service<AutoObjectPoolManager>::Register(*this)) {
        engine::Destroy(gameObject());  // a duplicate: the registered pool keeps its instances
        return;
    }
    // Made only after registration succeeds, so a duplicate leaves no root behind.
    poolRoot_ = &engine::GameObject::Create(kPoolRootName, &transform());
}

void AutoObjectPoolManager::OnDestroy() { engine::Service<AutoObjectPoolManager>::Release(*this); }

// Looks up by the template's address and creates nothing, so the queries built on it never start a
// pool.
const AutoObjectPoolManager::Pool* AutoObjectPoolManager::PoolOf(const engine::TemplateRef& prefab) const {
    if (!prefab) return nullptr;
    const auto it = pools_.find(prefab.get());
    return it != pools_.end() ? &it->second : nullptr;
}

int AutoObjectPoolManager::IdleCount(const engine::TemplateRef& prefab) const {
    const Pool* pool = PoolOf(prefab);
    return pool != nullptr ? static_cast<int>(pool->idle.size()) : 0;
}

int AutoObjectPoolManager::CreatedCount(const engine::TemplateRef& prefab) const {
    const Pool* pool = PoolOf(prefab);
    return pool != nullptr ? pool->createdCount : 0;
}

engine::GameObject* AutoObjectPoolManager::ContainerOf(const engine::TemplateRef& prefab) const {
    const Pool* pool = PoolOf(prefab);
    return pool != nullptr ? pool->container.Get() : nullptr;
}

const AutoObjectPoolManager::Member* AutoObjectPoolManager::MemberOf(engine::ObjectId id) const {
    const auto it = members_.find(id);
    return it != members_.end() ? &it->second : nullptr;
}

bool AutoObjectPoolManager::IsSpawned(const engine::GameObject& instance) const {
    const Member* known = MemberOf(instance.instanceId());
    return known != nullptr && known->spawned;
}

// Returns the existing pool or builds and fills a new one. std::map does not move its entries, so
// the returned reference stays valid when other pools are added.
AutoObjectPoolManager::Pool& AutoObjectPoolManager::CreatePool(const engine::TemplateRef& prefab) {
    if (auto it = pools_.find(prefab.get()); it != pools_.end()) return it->second;
    Pool& pool = pools_[prefab.get()];
    pool.prefab = prefab;
    // The cap is copied when the pool is made, so changing the setting later affects new pools
    // only. The auto-expand switch is read at each request.
    pool.maxSize = poolSettings.defaultMaxSize;
    engine::Transform* root = poolRoot_ ? &poolRoot_->transform() : &transform();
    pool.container = &engine::GameObject::Create(kContainerPrefix + prefab->name(), root);
    for (int i = 0; i < poolSettings.defaultInitialSize; ++i) {
        engine::GameObject* made = CreatePooledObject(pool);
        // A failed instance ends the filling, and the pool is still returned with those made so
        // far.
        if (made == nullptr) break;
        pool.idle.push_back(made);
    }
    return pool;
}

engine::GameObject* AutoObjectPoolManager::CreatePooledObject(Pool& pool) {
    engine::GameObject* container = pool.container.Get();
    if (container == nullptr) return nullptr;
    engine::GameObject* made = nullptr;
    try {
        made = &engine::Instantiate(*pool.prefab, &container->transform());
    } catch (const std::exception& e) {
        engine::Log::Error("object pool: cannot make an instance of '{}': {}", pool.prefab->name(), e.what());
        return nullptr;
    }
    made->SetName(pool.prefab->name());
    made->SetActive(false);
    // Recorded as not spawned before the creation handler runs, so a Despawn call from that
    // handler is ignored.
    members_[made->instanceId()] = Member{pool.prefab.get(), false};
    if (auto* poolable = made->GetComponent<PoolableObject>()) poolable->OnCreateInPool();
    ++pool.createdCount;
    return made;
}

// Skips idle instances that were destroyed elsewhere, dropping their records on the way. If the
// first two of three idle ones are gone, the third is returned and createdCount falls by 2, which
// also makes room under the cap.
engine::GameObject* AutoObjectPoolManager::TakeFromPool(Pool& pool) {
    while (!pool.idle.empty()) {
        const engine::Ref<engine::GameObject> idle = pool.idle.pop_front();
        engine::GameObject* oldest = idle.Get();
        if (oldest != nullptr && !oldest->IsBeingDestroyed()) return oldest;
        // The id comes from the reference, since the object itself may no longer exist.
        members_.erase(idle.id());
        --pool.createdCount;
        if (debugMode) engine::Log::Warning("object pool: an idle instance of '{}' was destroyed elsewhere", pool.prefab->name());
    }
    if (!poolSettings.defaultAutoExpand && pool.createdCount >= pool.maxSize) {
        engine::Log::Warning("object pool: '{}' has reached its cap of {} instances", pool.prefab->name(), pool.maxSize);
        return nullptr;
    }
    return CreatePooledObject(pool);
}

engine::GameObject* AutoObjectPoolManager::Spawn(const engine::TemplateRef& prefab, const engine::Vector3& position,
                                                 const engine::Quaternion& rotation) {
    if (!prefab) return nullptr;
    Pool& pool = CreatePool(prefab);
    engine::GameObject* instance = TakeFromPool(pool);
    if (instance == nullptr) {
        engine::Log::Warning("object pool: no instance of '{}' could be had", prefab->name());
        return nullptr;
    }
    // Placed while still inactive; Despawn left a reused instance at the origin, and it should not
    // become active there.
    instance->transform().SetPositionAndRotation(position, rotation);
    instance->SetActive(true);
    // Marked before the spawn handler runs, so that a handler that gives the instance straight
    // back is accepted.
    members_[instance->instanceId()] = Member{prefab.get(), true};
    if (auto* poolable = instance->GetComponent<PoolableObject>()) poolable->OnSpawnFromPool();
    return instance;
}

// Goes by the membership record first, and by the parent container when that leads to no pool.
// Null means that neither identifies one.
AutoObjectPoolManager::Pool* AutoObjectPoolManager::FindTemplateOf(const engine::GameObject& instance) {
    if (const Member* known = MemberOf(instance.instanceId()); known != nullptr) {
        if (auto pool = pools_.find(known->prefab); pool != pools_.end()) return &pool->second;
    }
    const engine::Transform* parent = instance.transform().parent();
    if (parent == nullptr) return nullptr;
    for (auto& [key, pool] : pools_) {
        if (pool.container.Get() == &parent->gameObject()) return &pool;
    }
    return nullptr;
}

void AutoObjectPoolManager::Despawn(engine::GameObject* instance) {
    if (instance == nullptr) return;
    const engine::ObjectId id = instance->instanceId();
    const auto known = members_.find(id);
    // Covers both an object the pool never made and one already returned, which would otherwise be
    // queued twice and handed to two callers.
    if (known == members_.end() || !known->second.spawned) {
        if (debugMode) engine::Log::Warning("object pool: '{}' was not handed out by the pool; ignored", instance->name());
        return;
    }
    Pool* pool = FindTemplateOf(*instance);
    // Without a pool or its container the instance has nowhere to wait, so its record is dropped
    // and it is destroyed.
    if (pool == nullptr || !pool->container) {
        members_.erase(known);
        engine::Destroy(*instance);
        return;
    }
    // No longer spawned first, so a return-to-pool handler that gives it back again is ignored.
    known->second.spawned = false;
    const engine::Ref<engine::GameObject> container = pool->container;
    // The handler runs while the instance is still active and in its last place; deactivation and
    // the move to the origin follow.
    if (auto* poolable = instance->GetComponent<PoolableObject>()) poolable->OnReturnToPool();
    instance->SetActive(false);
    instance->transform().SetPosition(engine::Vector3::zero());
    // Checked again because the handler has run since the first check. Setting the parent brings
    // back an instance that was moved elsewhere while in use.
    if (container) instance->transform().SetParent(&container->transform(), true);
    // Queued last, so a Spawn made inside the return handler cannot receive this instance half
    // returned.
    pool->idle.push_back(instance);
}

}  // namespace game
