// A unit that can be hurt, standing in for a monster (or any unit root) in the status-effect
// tests: it records every damage call, has HP when given some, and when its HP reaches 0 it dies
// and clears its status effects, as the units do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combat/damageable.h"
#include "combat/status_effect_controller.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace testing_support {

class FakeDamageable : public engine::Component, public game::IDamageable {
public:
    struct Hit {
        int damage;
        engine::GameObject* attacker;
        game::DamageType damageType;
        bool isCritical;
        bool isDoT;
    };
    std::vector<Hit> hits;
    std::optional<int> hp;  // none: never dies
    bool dead = false;

    void TakeDamage(int damage, engine::GameObject* attacker, game::DamageType damageType, bool isCritical,
                    bool isDoT) override {
        if (dead) return;
        hits.push_back({damage, attacker, damageType, isCritical, isDoT});
        if (!hp) return;
        *hp = std::max(0, *hp - damage);
        if (*hp == 0) {
            dead = true;
            if (auto* effects = GetComponent<game::StatusEffectController>()) effects->ClearAllStatusEffects();
        }
    }
    [[nodiscard]] bool IsDead() const override { return dead; }
    [[nodiscard]] engine::Transform& Placement() const override { return transform(); }
    [[nodiscard]] engine::GameObject& SceneObject() const override { return gameObject(); }
    [[nodiscard]] float CurrentHPRatio() const override { return dead ? 0.0f : 1.0f; }
};

}  // namespace testing_support
