// The item-set effects a hero's worn sets switch on, keyed by effect, and the combat moments
// they react to. What the hero root and its stats call of it; the effects' behaviour comes with
// the set effects, so for now an effect is only held with its piece count.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/component.h"
#include "rules/combat_result.h"
#include "rules/set_effect.h"

namespace engine {
class GameObject;
}

namespace game {

class HeroSetEffectController : public engine::Component {
public:
    HeroSetEffectController() = default;

    // Switches `effect` on for `setCount` worn pieces, replacing the same effect switched on before.
    virtual void AddSetEffect(std::shared_ptr<const SetEffect> effect, int setCount);
    virtual void RemoveSetEffect(const std::string& effectId);
    virtual void ClearAllSetEffects();
    // Active effect id -> (effect, the piece count it was switched on with).
    [[nodiscard]] const std::map<std::string, std::pair<std::shared_ptr<const SetEffect>, int>>& GetActiveEffects() const {
        return activeEffects;
    }

    virtual void NotifyCombatResult(const CombatResult&, engine::GameObject*) {}
    virtual void NotifyEnemyKilled(engine::GameObject*) {}
    // The hero was attacked by a basic attack, hit or miss.
    virtual void NotifyDamageTaken(const CombatResult&, engine::GameObject*) {}

protected:
    void OnDestroy() override { ClearAllSetEffects(); }

private:
    std::map<std::string, std::pair<std::shared_ptr<const SetEffect>, int>> activeEffects;
};

}  // namespace game
