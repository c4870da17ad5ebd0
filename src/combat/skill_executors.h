// The three stateless groups of operations the skill dispatch hands a cast to. Each works out
// what the cast needs, takes an effect object of the skill's template from the object pool
// (raised by the skill's effectSpawnYOffset), places it and starts it. A missing template or an
// object without the expected effect component logs an error naming the skill; the cooldown
// and the MP are already spent by then.
#pragma once

#include "engine/vector3.h"

namespace engine {
class GameObject;
}

namespace game {

class HeroProcessor;
class SkillInstance;

class RecoverySkillExecutor {
public:
    RecoverySkillExecutor() = delete;

    static void ExecuteHPRecovery(HeroProcessor& caster, const SkillInstance& skill);
    static void ExecuteMPRecovery(HeroProcessor& caster, const SkillInstance& skill);
    // base + perLevel × (level − 1), plus statScaling × the caster's base attribute; then the
    // percentage of the caster's maximum HP or MP, or times its magical attack, or as it is;
    // rounded half to even, no lower bound.
    [[nodiscard]] static int CalculateRecoveryAmount(const SkillInstance& skill, HeroProcessor& caster, bool isHP);
};

class DamageSkillExecutor {
public:
    DamageSkillExecutor() = delete;

    // Only for a live target that can be hurt and whose object is active.
    static void ExecuteSingleTargetDamage(HeroProcessor& caster, const SkillInstance& skill, engine::GameObject* target);
    static void ExecuteAreaDamage(HeroProcessor& caster, const SkillInstance& skill, const engine::Vector3& point);
};

class BuffSkillExecutor {
public:
    BuffSkillExecutor() = delete;

    // At the caster, or at the target when the skill does not spawn at its caster and a target
    // is given.
    static void ExecuteAreaHeal(HeroProcessor& caster, const SkillInstance& skill, const engine::GameObject* target);
    static void ExecuteAreaBuff(HeroProcessor& caster, const SkillInstance& skill, const engine::GameObject* target);
    // Not available: a warning only.
    static void ExecuteSelfBuff(HeroProcessor& caster, const SkillInstance& skill);
    static void ExecuteSingleTargetBuff(HeroProcessor& caster, const SkillInstance& skill, const engine::GameObject* target);
};

}  // namespace game
