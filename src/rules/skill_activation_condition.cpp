// Usage conditions of skills.
#include "rules/skill_activation_condition.h"

#include "rules/skill_caster.h"

namespace game {

bool SkillActivationCondition::IsMet(const ISkillCaster& hero) const {
    switch (type) {
        // At exactly the threshold both the below and the above condition hold.
        case ConditionType::HPBelow: return hero.CurrentHPRatio() <= threshold;
        case ConditionType::HPAbove: return hero.CurrentHPRatio() >= threshold;
        case ConditionType::MPBelow: return hero.CurrentMPRatio() <= threshold;
        case ConditionType::MPAbove: return hero.CurrentMPRatio() >= threshold;
        // None lands here too, as does any type without a case, so such a condition never blocks
        // the skill.
        default: return true;
    }
}

}  // namespace game
