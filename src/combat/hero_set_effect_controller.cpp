// The active set effects and the combat moments they hear of.
#include "combat/hero_set_effect_controller.h"

#include <utility>
#include <vector>

#include "combat/combat_effect_manager.h"
#include "combat/combat_sound_manager.h"
#include "engine/game_object.h"
#include "engine/time.h"

namespace game {

namespace {

// Keeps the set effects active on one hero and passes combat moments on to whoever listens to its
// events. Adding an effect runs its equip hook and stores the runtime data that hook returns; the
// same data goes back to the behaviour on each update and at unequip. An effect that is not a
// SetEffectBehaviour is still stored and listed, but its hooks do nothing.
const SetEffectBehaviour* BehaviourOf(const SetEffect* effect) {
    return dynamic_cast<const SetEffectBehaviour*>(effect);
}

}  // namespace

void SetEffectBehaviour::PlaySetEffectFeedback(const SetEffect& effect, const engine::Vector3& position) {
    // Index 0 is a real entry; a negative index means no visual, and likewise no sound below.
    if (effect.effectIndex >= 0) {
        if (CombatEffectManager* effects = CombatEffectManager::Instance()) {
            effects->PlayHitEffect(effect.effectIndex, position + engine::Vector3(0.0f, effect.effectYOffset, 0.0f),
                                   false, 0.0f);
        }
    }
    if (effect.soundIndex >= 0) {
        if (CombatSoundManager* sound = CombatSoundManager::Instance()) sound->PlaySkillSound(effect.soundIndex, position, 1.0f);
    }
}

void ActiveSetEffect::OnEquip(engine::GameObject& target, HeroSetEffectController& controller) {
    if (const SetEffectBehaviour* behaviour = BehaviourOf(EffectData.get())) runtimeData = behaviour->OnEquip(target, controller);
}

void ActiveSetEffect::OnUnequip(engine::GameObject& target, HeroSetEffectController& controller) {
    if (const SetEffectBehaviour* behaviour = BehaviourOf(EffectData.get())) {
        behaviour->OnUnequip(target, controller, runtimeData.get());
    }
}

void ActiveSetEffect::UpdateEffect(float deltaTime) {
    if (const SetEffectBehaviour* behaviour = BehaviourOf(EffectData.get())) behaviour->UpdateEffect(deltaTime, runtimeData.get());
}

// One effect can be active at several piece counts at once: id "wolf" at 2 and 4 pieces gives
// "wolf#2" and "wolf#4".
std::string HeroSetEffectController::EffectKey(const SetEffect& effect, int setCount) {
    return effect.id + "#" + std::to_string(setCount);
}

void HeroSetEffectController::AddSetEffect(std::shared_ptr<const SetEffect> effect, int setCount) {
    if (effect == nullptr) return;
    const std::string key = EffectKey(*effect, setCount);
    // Adding the same key again unequips the old entry first, so its equip work is undone before
    // it is applied anew.
    if (activeEffects.contains(key)) RemoveSetEffect(key);
    ActiveSetEffect active;
    active.EffectData = std::move(effect);
    active.SetCount = setCount;
    // The equip hook runs before the entry is stored, so GetActiveEffects does not list this
    // effect yet.
    active.OnEquip(gameObject(), *this);
    activeEffects.insert_or_assign(key, std::move(active));
}

// Expects the full key from EffectKey, not the bare effect id; an unknown key is ignored.
void HeroSetEffectController::RemoveSetEffect(const std::string& effectId) {
    auto it = activeEffects.find(effectId);
    if (it == activeEffects.end()) return;
    ActiveSetEffect removed = std::move(it->second);
    // Erased before the unequip hook, so anything that hook recalculates no longer finds the
    // effect active.
    activeEffects.erase(it);
    removed.OnUnequip(gameObject(), *this);
}

void HeroSetEffectController::ClearAllSetEffects() {
    std::map<std::string, ActiveSetEffect> removed;
    // Emptied first for the same reason: no unequip hook sees the effects being cleared.
    removed.swap(activeEffects);
    for (auto& [key, active] : removed) active.OnUnequip(gameObject(), *this);
}

std::map<std::shared_ptr<const SetEffect>, int> HeroSetEffectController::GetActiveEffects() const {
    std::map<std::shared_ptr<const SetEffect>, int> result;
    for (const auto& [key, active] : activeEffects) result[active.EffectData] = active.SetCount;
    return result;
}

void HeroSetEffectController::NotifyCombatResult(const CombatResult& result, engine::GameObject*) {
    if (!result.IsHit) return;
    // A critical hit with 25 damage raises both events, critical first; one with 0 damage raises
    // only the critical event.
    if (result.IsCritical) onCriticalHit.Raise(result);
    if (result.Damage > 0) onDamageDealt.Raise(result);
}

void HeroSetEffectController::NotifyEnemyKilled(engine::GameObject* enemy) { onEnemyKilled.Raise(enemy); }

void HeroSetEffectController::NotifyDamageTaken(const CombatResult& result, engine::GameObject* attacker) {
    onDamageTaken.Raise(result, attacker);
}

void HeroSetEffectController::Update() {
    // An effect's work may switch effects off (a recalculation): walk a list of keys.
    std::vector<std::string> keys;
    keys.reserve(activeEffects.size());
    for (const auto& [key, active] : activeEffects) keys.push_back(key);
    const float dt = engine::Time::deltaTime();
    for (const std::string& key : keys) {
        auto it = activeEffects.find(key);
        // A key removed earlier in this pass is skipped; a key first added during it waits for the
        // next frame.
        if (it != activeEffects.end()) it->second.UpdateEffect(dt);
    }
}

}  // namespace game
