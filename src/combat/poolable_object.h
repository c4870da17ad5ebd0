// What a pooled object learns of its life in the object pool. The pool calls the first component
// of an instance's root object that implements it.
#pragma once

namespace game {

class PoolableObject {
public:
    virtual ~PoolableObject() = default;
    // Right after the instance is made (already inactive).
    virtual void OnCreateInPool() = 0;
    // Right after Spawn has placed and activated it.
    virtual void OnSpawnFromPool() = 0;
    // At Despawn, before it is deactivated.
    virtual void OnReturnToPool() = 0;

protected:
    PoolableObject() = default;
    PoolableObject(const PoolableObject&) = default;
    PoolableObject& operator=(const PoolableObject&) = default;
};

}  // namespace game
