// What skills and set effects call to put a timed effect on a unit. The status effect controller
// of every hero and monster implements it; the unit roots forward to it.
#pragma once

#include "combat/status_effect_type.h"

namespace engine {
class GameObject;
}

namespace game {

class IStatusEffectReceiver {
public:
    virtual ~IStatusEffectReceiver() = default;

    // A plain timed effect (a stun); `source` is the object that caused it, or null.
    virtual void ApplyStatusEffect(StatusEffectType effectType, float duration, engine::GameObject* source) = 0;
    // The unit carries the effect and it has time left.
    [[nodiscard]] virtual bool HasStatusEffect(StatusEffectType effectType) const = 0;
    [[nodiscard]] virtual bool IsStunned() const = 0;

protected:
    IStatusEffectReceiver() = default;
    IStatusEffectReceiver(const IStatusEffectReceiver&) = default;
    IStatusEffectReceiver& operator=(const IStatusEffectReceiver&) = default;
};

}  // namespace game
