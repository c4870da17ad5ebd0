// Timed return and following of hit effects.
#include "combat/effect_auto_despawn.h"

#include "combat/auto_object_pool_manager.h"
#include "engine/game_object.h"
#include "engine/time.h"

namespace game {

// Runs a pooled effect's life: the scale is recorded once at creation, each spawn sets the return
// time, Update returns or moves the effect, and the return resets it for the next use. SetTarget
// has to follow the spawn, which clears the target.
void EffectAutoDespawn::OnCreateInPool() { initialScale = transform().localScale(); }

void EffectAutoDespawn::OnSpawnFromPool() {
    followTarget.Reset();
    despawnTime = engine::Time::time() + duration;
}

void EffectAutoDespawn::OnReturnToPool() {
    followTarget.Reset();
    despawnTime = 0.0f;
    followOffset = engine::Vector3::zero();
    transform().SetLocalScale(initialScale);
    transform().SetRotation(engine::Quaternion::identity());
}

void EffectAutoDespawn::SetTarget(engine::GameObject* newTarget) {
    followTarget = newTarget;
    if (newTarget != nullptr) {
        // Needs the effect already placed: at y 1.5 over a unit at 0.5 it keeps a height of 1,
        // while x and z snap to the unit.
        followOffset = engine::Vector3(0.0f, transform().position().y - newTarget->transform().position().y, 0.0f);
    }
}

void EffectAutoDespawn::Update() {
    if (gameObject().activeInHierarchy() && despawnTime > 0.0f && engine::Time::time() >= despawnTime) {
        AutoObjectPoolManager::Instance().Despawn(&gameObject());
        return;
    }
    engine::GameObject* target = followTarget.Get();
    // If the followed object is gone, the effect stays where it is until its time runs out.
    if (target == nullptr) return;
    if (target->activeInHierarchy()) {
        transform().SetPosition(target->transform().position() + followOffset);
    } else {
        AutoObjectPoolManager::Instance().Despawn(&gameObject());
    }
}

}  // namespace game
