// What the two damage skill effects share: the cast they carry out (caster, skill and level) and
// the strike of that skill on one unit through the combat formulas and the unit's damage
// interface, with the stun both can add. The area and single-target effects derive from it.
#pragma once

#include <memory>

#include "combat/damageable.h"
#include "combat/poolable_object.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "rules/combat_result.h"
#include "rules/fwd.h"
#include "rules/skill_data.h"

namespace game {

class HeroProcessor;
class SkillInstance;

class SkillDamageEffect : public engine::Component, public PoolableObject {
public:
    // What one strike did.
    struct Strike {
        bool isHit = false;
        int damage = 0;  // dealt; 0 on a miss
        bool isCritical = false;
    };

    [[nodiscard]] HeroProcessor* Caster() const;
    [[nodiscard]] const std::shared_ptr<const SkillData>& Skill() const { return skillData; }
    [[nodiscard]] int SkillLevel() const { return skillLevel; }

    // Height of a unit's damage numbers above its position: a hero's own, else 0.
    [[nodiscard]] static float DamageNumberHeightOf(const IDamageable& unit);

protected:
    SkillDamageEffect() = default;

    // Takes the caster and the skill at the level the cast was made with.
    void SetCast(HeroProcessor& hero, const SkillInstance& skill);
    void ClearCast();

    // The skill's strike on a live target: the formulas, the skill's value, the damage with the
    // effect's type and the hit effect; on a miss the miss text. Nothing for a dead target.
    Strike StrikeTarget(IDamageable& target, game::DamageType damageType);
    // Stuns the target for the skill's StunDuration; false, with an error naming the skill, when
    // that value is missing or not positive.
    bool StunTarget(IDamageable& target);
    // One attack of the caster on the target by the skill's damage kind and element. Tests give
    // the results themselves.
    virtual CombatResult ResolveStrike(IDamageable& target);

    engine::Ref<HeroProcessor> caster;
    std::shared_ptr<const SkillData> skillData;
    int skillLevel = 1;
};

}  // namespace game
