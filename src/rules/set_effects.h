// The two kinds of set effect content, with their authored numbers and their item-tooltip
// texts: stacking attack speed on critical hits, and a skill cast on the struck target by
// chance on a critical hit. What they do in combat belongs to the combat runtime, which derives
// from these to add it (and registers its readers for the same type tags).
#pragma once

#include <memory>
#include <string>

#include "rules/set_effect.h"
#include "rules/skill_types.h"

namespace game {

class SetEffectCritAttackSpeed : public SetEffect {
public:
    float attackSpeedBonus = 3.0f;  // percent per stack
    float duration = 3.0f;          // seconds of one stack
    int maxStacks = 5;

    [[nodiscard]] std::string GetDescription() const override;
};

class SetEffectCriticalProc : public SetEffect {
public:
    float procChance = 25.0f;  // percent per critical hit
    std::shared_ptr<const SkillData> procSkillData;
    int procSkillLevel = 1;
    float procCooldown = 0.0f;  // least seconds between procs; 0 or less: none

    [[nodiscard]] std::string GetDescription() const override;
};

}  // namespace game
