// On every hit-effect template: gives its instance back to the object pool `duration` seconds
// after each spawn, and, when given a unit to follow, keeps it on that unit at the height it was
// spawned at, giving it back at once when the unit's object goes inactive (a monster gone back
// to its own pool).
#pragma once

#include "combat/poolable_object.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector3.h"

namespace game {

class EffectAutoDespawn : public engine::Component, public PoolableObject {
public:
    EffectAutoDespawn() = default;

    float duration = 1.0f;    // seconds an instance lives after each spawn (authored)
    float despawnTime = 0.0f;  // game time of the return; 0 while idle
    engine::Ref<engine::GameObject> followTarget;
    engine::Vector3 followOffset;  // only its height is ever set
    engine::Vector3 initialScale = engine::Vector3::one();

    // Follows `newTarget` (none: stops following), keeping the height difference of now.
    void SetTarget(engine::GameObject* newTarget);

    void OnCreateInPool() override;
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

protected:
    void Update() override;
};

}  // namespace game
