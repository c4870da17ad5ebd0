// The learnable-skill table of one hero kind, authored as content: which skills it can learn,
// what learning and upgrading them costs and requires, how the upgrade success rate falls with
// the level, and which of the hero's skill animations plays each skill.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "rules/skill_types.h"

namespace game {

class LearnableSkill {
public:
    std::shared_ptr<const game::SkillData> skillData;  // none: the entry is skipped
    int requiredAccountLevel = 1;
    int requiredHeroEnhanceLevel = 0;
    int goldCost = 1000;  // to learn it
    int maxSkillLevel = 10;
    int goldPerLevel = 500;                    // upgrade cost per current level
    float baseSuccessRate = 100.0f;            // percent, at level 0
    float successRateDecreasePerLevel = 5.0f;  // percent per level
    float minSuccessRate = 30.0f;              // percent
    int skillMotionIndex = 0;                  // which skill animation of the hero plays it

    // Percent: the base rate lowered per level, never below the floor.
    [[nodiscard]] float GetUpgradeSuccessRate(int currentLevel) const;
};

class HeroSkillData {
public:
    // In authored order; shared with the lists GetAllLearnableSkills hands out.
    std::vector<std::shared_ptr<const LearnableSkill>> learnableSkills;

    // The first entry with a skill whose id is `skillId`, or null.
    [[nodiscard]] const LearnableSkill* GetLearnableSkill(SkillId skillId) const;
    // A new list of the same entries in the same order; the list is the caller's.
    [[nodiscard]] std::vector<std::shared_ptr<const LearnableSkill>> GetAllLearnableSkills() const {
        return learnableSkills;
    }
};

// How far a hero attacks from, in world units.
class HeroCombatBehavior {
public:
    static constexpr float kDefaultAttackRange = 5.0f;  // also the range of a hero without a behaviour

    float soloAttackRange = kDefaultAttackRange;
};

}  // namespace game
