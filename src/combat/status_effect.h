// One timed effect on a unit, owned by the unit's status effect controller: its kind, how long
// it lasts and has left, what caused it, and the numbers of its kind (damage per tick and its
// schedule, a buff or debuff value, the visual replayed while it lasts).
#pragma once

#include <memory>

#include "combat/status_effect_type.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "rules/fwd.h"

namespace game {

class SkillData;

class StatusEffect {
public:
    StatusEffect(StatusEffectType type, float duration, engine::Ref<engine::GameObject> source)
        : effectType(type), duration(duration), remainingDuration(duration), source(source) {}

    StatusEffectType effectType;
    float duration;           // seconds, as the last application that changed it set it
    float remainingDuration;  // seconds left
    engine::Ref<engine::GameObject> source;  // the attacker of damage-over-time damage; may be none
    float damagePerTick = 0.0f;              // before rounding
    float tickInterval = 0.0f;
    float nextTickTime = 0.0f;  // game time
    std::shared_ptr<const SkillData> sourceSkillData;  // kept for reference only
    game::DamageType damageType = game::DamageType::Normal;
    float buffValue = 0.0f;  // evasion points, or attack speed percent
    float effectInterval = 1.0f;
    float nextEffectTime = 0.0f;  // game time
    int effectIndex = -1;         // in the hit-effect list; negative: none
    float effectYOffset = 1.0f;
    float debuffValue = 0.0f;  // armour class points

    [[nodiscard]] bool isStunned() const { return effectType == StatusEffectType::Stun && remainingDuration > 0.0f; }

    // Counts down; true once no time is left (at once, and unchanged, when none was left).
    bool UpdateEffect(float deltaTime) {
        if (remainingDuration <= 0.0f) return true;
        remainingDuration -= deltaTime;
        return remainingDuration <= 0.0f;
    }
    // A longer duration than what remains replaces both durations; anything else changes nothing.
    void RefreshEffect(float newDuration) {
        if (newDuration > remainingDuration) {
            duration = newDuration;
            remainingDuration = newDuration;
        }
    }
};

}  // namespace game
