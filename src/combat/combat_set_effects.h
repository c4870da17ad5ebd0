// The two set-effect kinds with their combat behaviour: critical hits of basic attacks stack an
// attack-speed buff, or cast a skill on the struck target by chance. Their numbers and texts are
// the rules' (SetEffectCritAttackSpeed, SetEffectCriticalProc); content made through
// CombatContentReaders holds these kinds under the same type tags.
#pragma once

#include <optional>
#include <vector>

#include "combat/hero_set_effect_controller.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "rules/content_readers.h"
#include "rules/set_effects.h"
#include "rules/skill_instance.h"

namespace engine {
class Random;
}

namespace game {

class HeroProcessor;
class StatusEffectController;

struct CritAttackSpeedState : SetEffectState {
    int currentStacks = 0;
    std::vector<float> stackTimers;  // maxStacks entries; 0 .. currentStacks − 1 in use
    engine::Ref<StatusEffectController> statusController;
    engine::Subscription criticalHitHandler;
};

class CritAttackSpeedSetEffect : public SetEffectCritAttackSpeed, public SetEffectBehaviour {
public:
    [[nodiscard]] std::unique_ptr<SetEffectState> OnEquip(engine::GameObject& target,
                                                           HeroSetEffectController& controller) const override;
    void OnUnequip(engine::GameObject& target, HeroSetEffectController& controller,
                   SetEffectState* runtimeData) const override;
    void UpdateEffect(float deltaTime, SetEffectState* runtimeData) const override;

    // One critical hit: a stack more (or the newest renewed at full stacks) and the buff. With
    // no room for a stack (maxStacks 0 or less) nothing happens. Whether a stack was added.
    bool AddStack(engine::GameObject& hero, CritAttackSpeedState& state) const;
    // A state with the effect's timers and no stacks.
    [[nodiscard]] CritAttackSpeedState MakeState() const;

protected:
    // The stacks' buff on the hero's status controller (tests see the call).
    virtual void ApplyStackBuff(StatusEffectController& status, float duration, float bonus, engine::GameObject& hero) const;
};

struct CriticalProcState : SetEffectState {
    float lastProcTime = -999.0f;  // the first proc is never held back
    engine::Ref<HeroProcessor> heroCaster;
    std::optional<SkillInstance> cachedSkillInstance;
    engine::Subscription criticalHitHandler;
};

class CriticalProcSetEffect : public SetEffectCriticalProc, public SetEffectBehaviour {
public:
    enum class ProcOutcome { Proc, NoTarget, Chance, Cooldown, Warning };

    [[nodiscard]] std::unique_ptr<SetEffectState> OnEquip(engine::GameObject& target,
                                                           HeroSetEffectController& controller) const override;
    void OnUnequip(engine::GameObject& target, HeroSetEffectController& controller,
                   SetEffectState* runtimeData) const override;

    // The checks of one critical hit in order: a target, the chance (one draw in 0..100), the
    // cooldown from `now`, the skill and its template (`hasSkill`).
    [[nodiscard]] ProcOutcome Check(const CriticalProcState& state, bool hasTarget, float now, bool hasSkill,
                                    engine::Random& random) const;
    // One critical hit: on a proc the skill's effect at the target, cast without MP or cooldown.
    ProcOutcome TryProc(engine::GameObject& hero, CriticalProcState& state, const CombatResult& result) const;
};

// The rules' readers with the two set-effect tags read as the kinds above.
[[nodiscard]] ContentReaders CombatContentReaders();

}  // namespace game
