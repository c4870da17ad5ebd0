// A skill a hero on the field has learned: the shared skill, its level and its cooldown timer.
// Ready while the timer is 0; StartCooldown sets it cooling down (a new duration replaces the
// old), UpdateCooldown counts it back to ready.
#pragma once

#include <memory>

#include "rules/skill_types.h"

namespace game {

class SkillInstance {
public:
    SkillInstance(std::shared_ptr<const SkillData> data, int level);

    std::shared_ptr<const game::SkillData> skillData;  // never changed through an instance
    int skillLevel = 1;
    float cooldownTimer = 0.0f;  // seconds left
    bool isOnCooldown = false;

    // Ready, every condition met (checked in order), and the hero has the MP the cast costs.
    [[nodiscard]] bool CanUse(const ISkillCaster& hero) const;
    // Starts the cooldown the caster's cooldown reduction leaves and tells the caster. Spends no
    // MP: the caster pays when it starts the cast.
    void Use(ISkillCaster& caster);
    void StartCooldown(float duration);
    // Counts the timer down; at or below 0 it becomes exactly 0 and the skill is ready.
    void UpdateCooldown(float deltaTime);
};

}  // namespace game
