// What the combat runtime reads and calls of any unit that can be hurt, hero or monster: damage
// already worked out by the caller (skill effects, damage-over-time ticks), whether it is dead,
// where it is, its object and its share of health left.
#pragma once

#include "rules/fwd.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class IDamageable {
public:
    virtual ~IDamageable() = default;

    // `attacker` is the object that caused it, or null. A dead unit ignores it.
    virtual void TakeDamage(int damage, engine::GameObject* attacker, game::DamageType damageType, bool isCritical,
                            bool isDoT) = 0;
    [[nodiscard]] virtual bool IsDead() const = 0;
    // The unit's position and rotation.
    [[nodiscard]] virtual engine::Transform& Placement() const = 0;
    [[nodiscard]] virtual engine::GameObject& SceneObject() const = 0;
    // Current HP over maximum HP, 0..1.
    [[nodiscard]] virtual float CurrentHPRatio() const = 0;

protected:
    IDamageable() = default;
    IDamageable(const IDamageable&) = default;
    IDamageable& operator=(const IDamageable&) = default;
};

}  // namespace game
