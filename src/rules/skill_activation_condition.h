// A usage condition of a skill: every condition of a skill must hold before it may be used.
#pragma once

#include <string>

#include "rules/skill_level_effect.h"
#include "rules/skill_types.h"

namespace game {

class SkillActivationCondition {
public:
    ConditionType type = ConditionType::None;
    float threshold = 0.5f;  // a ratio 0..1 of the hero's HP or MP
    // Carried with the skill for conditions that are not evaluated yet.
    int count = 1;
    std::string buffId{SkillLevelEffect::kDefaultText};

    // The HP and MP conditions compare the hero's current ratio with the threshold, both ends
    // included; every other condition holds.
    [[nodiscard]] bool IsMet(const ISkillCaster& hero) const;
};

}  // namespace game
