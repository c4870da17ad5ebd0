// The item-set effects a hero's worn sets switch on, keyed by effect and piece count, and the
// combat moments they react to. Each active effect keeps the per-hero state its behaviour made
// when it was switched on; the controller drives the effects' per-frame work.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "rules/combat_result.h"
#include "rules/set_effect.h"

namespace engine {
class GameObject;
}

namespace game {

class HeroSetEffectController;

// What one set effect keeps for one hero between its equip and its unequip.
class SetEffectState {
public:
    virtual ~SetEffectState() = default;
};

// The combat behaviour of a set effect. The set effects of the rules carry only their numbers and
// texts; the combat runtime's kinds derive from them and from this.
class SetEffectBehaviour {
public:
    virtual ~SetEffectBehaviour() = default;
    // Subscribes to the controller's events and hands out the hero's state (null: none).
    [[nodiscard]] virtual std::unique_ptr<SetEffectState> OnEquip(engine::GameObject& target,
                                                                   HeroSetEffectController& controller) const = 0;
    virtual void OnUnequip(engine::GameObject& target, HeroSetEffectController& controller,
                           SetEffectState* runtimeData) const = 0;
    virtual void UpdateEffect(float /*deltaTime*/, SetEffectState* /*runtimeData*/) const {}

    // The effect's visual and sound at `position`, each when it names one and its player exists.
    static void PlaySetEffectFeedback(const SetEffect& effect, const engine::Vector3& position);
};

// One active effect on one hero.
struct ActiveSetEffect {
    std::shared_ptr<const SetEffect> EffectData;
    int SetCount = 0;
    std::unique_ptr<SetEffectState> runtimeData;

    void OnEquip(engine::GameObject& target, HeroSetEffectController& controller);
    void OnUnequip(engine::GameObject& target, HeroSetEffectController& controller);
    void UpdateEffect(float deltaTime);
};

class HeroSetEffectController : public engine::Component {
public:
    HeroSetEffectController() = default;

    // The key of an effect switched on for `setCount` pieces: one asset is active at most once
    // per piece count.
    [[nodiscard]] static std::string EffectKey(const SetEffect& effect, int setCount);

    // Switches `effect` on for `setCount` worn pieces, switching the same key off first.
    virtual void AddSetEffect(std::shared_ptr<const SetEffect> effect, int setCount);
    virtual void RemoveSetEffect(const std::string& effectId);
    virtual void ClearAllSetEffects();
    // Effect -> the piece count it is active with (of one asset active under two counts, the later key's).
    [[nodiscard]] std::map<std::shared_ptr<const SetEffect>, int> GetActiveEffects() const;
    // By key, with each effect's state.
    [[nodiscard]] const std::map<std::string, ActiveSetEffect>& ActiveEffectsByKey() const { return activeEffects; }

    // After a basic attack: a hit raises OnCriticalHit when critical, then OnDamageDealt when it did damage.
    virtual void NotifyCombatResult(const CombatResult& result, engine::GameObject* target);
    virtual void NotifyEnemyKilled(engine::GameObject* enemy);
    // The hero was attacked by a basic attack, hit or miss.
    virtual void NotifyDamageTaken(const CombatResult& result, engine::GameObject* attacker);

    [[nodiscard]] engine::Listenable<const CombatResult&>& OnCriticalHit() { return onCriticalHit; }
    [[nodiscard]] engine::Listenable<engine::GameObject*>& OnEnemyKilled() { return onEnemyKilled; }
    [[nodiscard]] engine::Listenable<const CombatResult&>& OnDamageDealt() { return onDamageDealt; }
    [[nodiscard]] engine::Listenable<const CombatResult&, engine::GameObject*>& OnDamageTaken() { return onDamageTaken; }

protected:
    void Update() override;
    void OnDestroy() override { ClearAllSetEffects(); }

private:
    std::map<std::string, ActiveSetEffect> activeEffects;
    engine::Event<const CombatResult&> onCriticalHit;
    engine::Event<engine::GameObject*> onEnemyKilled;
    engine::Event<const CombatResult&> onDamageDealt;
    engine::Event<const CombatResult&, engine::GameObject*> onDamageTaken;
};

}  // namespace game
