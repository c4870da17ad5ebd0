// Playing hit effects.
#include "combat/combat_effect_manager.h"

#include "combat/auto_object_pool_manager.h"
#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/preferences.h"
#include "engine/service.h"
#include "engine/world.h"

namespace game {

// Plays pooled particle effects at struck positions, chosen by index from the authored list. Awake
// claims the service slot and then reads the stored switch; a component that is refused the slot
// destroys its whole object instead. Both play methods end in PlayHitEffectWithReturn, which
// checks the switch, the index and the entry in that order before it asks the pool for an
// instance. Nothing here gives instances back to the pool.
CombatEffectManager* CombatEffectManager::Instance() {
    return engine::Service<CombatEffectManager>::FindInScenes();
}

void CombatEffectManager::Awake() {
    if (!engine::Service<CombatEffectManager>::Register(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    LoadHitEffectsSetting();
}

void CombatEffectManager::OnDestroy() { engine::Service<CombatEffectManager>::Release(*this); }

void CombatEffectManager::LoadHitEffectsSetting() {
    hitEffectsEnabled = engine::Preferences::Current().GetInt(PreferenceKeys::HitEffects, 1) == 1;
}

void CombatEffectManager::PlayHitEffect(int hitEffectIndex, const engine::Vector3& hitPosition, bool isCritical,
                                        float yOffset) {
    (void)PlayHitEffectWithReturn(hitEffectIndex, hitPosition, isCritical, yOffset);
}

engine::GameObject* CombatEffectManager::PlayHitEffectWithReturn(int hitEffectIndex, const engine::Vector3& hitPosition,
                                                                 bool isCritical, float yOffset) {
    // The switch is tested first, so while it is off even a bad index passes without a warning.
    if (!hitEffectsEnabled) return nullptr;
    // With three effects, 2 is the last index that passes; -1 and 3 log a warning and give null.
    if (hitEffectIndex < 0 || static_cast<std::size_t>(hitEffectIndex) >= hitEffects.size()) {
        engine::Log::Warning("hit effects: there is no effect at index {}", hitEffectIndex);
        return nullptr;
    }
    const engine::TemplateRef& prefab = hitEffects[static_cast<std::size_t>(hitEffectIndex)];
    if (!prefab) {
        engine::Log::Warning("hit effects: the effect at index {} is empty", hitEffectIndex);
        return nullptr;
    }
    const engine::Vector3 at = hitPosition + engine::Vector3(0.0f, yOffset, 0.0f);
    engine::GameObject* instance = AutoObjectPoolManager::Instance().Spawn(prefab, at, engine::Quaternion::identity());
    if (instance == nullptr) return nullptr;
    if (isCritical) instance->transform().SetLocalScale(engine::Vector3(kCriticalScale, kCriticalScale, kCriticalScale));
    if (auto* particles = instance->GetComponentInChildren<engine::ParticleSystem>()) {
        // A system that is already playing is left to run rather than started a second time.
        if (!particles->isPlaying()) particles->Play();
    }
    return instance;
}

}  // namespace game
