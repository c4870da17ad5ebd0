// Learnable-skill lookups and upgrade rates.
#include "rules/hero_skill_data.h"

#include "rules/skill_data.h"

namespace game {

// Computes upgrade odds in percent and finds skills by scanning in authored order; with the
// default fields, level 4 gives 80 and levels from 14 stay at 30.
float LearnableSkill::GetUpgradeSuccessRate(int currentLevel) const {
    const float rate = baseSuccessRate - successRateDecreasePerLevel * static_cast<float>(currentLevel);
    return rate > minSuccessRate ? rate : minSuccessRate;
}

const LearnableSkill* HeroSkillData::GetLearnableSkill(SkillId skillId) const {
    for (const auto& entry : learnableSkills) {
        if (entry && entry->skillData && entry->skillData->skillId == skillId) return entry.get();
    }
    return nullptr;
}

}  // namespace game
