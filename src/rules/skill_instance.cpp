// Learned skills and their cooldowns.
#include "rules/skill_instance.h"

#include <utility>

#include "rules/skill_caster.h"
#include "rules/skill_data.h"
#include "rules/unit_stats.h"

namespace game {

SkillInstance::SkillInstance(std::shared_ptr<const game::SkillData> data, int level)
    : skillData(std::move(data)), skillLevel(level) {}

// The cost is computed from this hero's MP at the time of the call, so a PercentageCurrent skill
// of 30 percent needs 15 MP from a hero holding 50.
bool SkillInstance::CanUse(const ISkillCaster& hero) const {
    if (!skillData || isOnCooldown) return false;
    for (const SkillActivationCondition& condition : skillData->activationConditions) {
        if (!condition.IsMet(hero)) return false;
    }
    return hero.GetCurrentMP() >= skillData->CalculateMPCost(skillLevel, &hero);
}

void SkillInstance::Use(ISkillCaster& caster) {
    if (!skillData) return;
    // A caster without combat stats has no cooldown reduction.
    const UnitStats* stats = caster.GetUnitStats();
    // The cooldown starts before the caster is told, so OnSkillUsed receives an instance that is
    // already cooling down with its full timer. Readiness is not checked here; that is the job of
    // CanUse.
    StartCooldown(skillData->CalculateCooldown(skillLevel, stats != nullptr ? stats->CooldownReduction : 0.0f));
    caster.OnSkillUsed(skillData->skillId, skillData->icon, *this);
}

void SkillInstance::StartCooldown(float duration) {
    cooldownTimer = duration;
    isOnCooldown = true;
}

void SkillInstance::UpdateCooldown(float deltaTime) {
    if (!isOnCooldown) return;
    cooldownTimer -= deltaTime;
    // Time beyond the end is dropped: 0.1 seconds left and a step of 0.25 end at 0, not at -0.15.
    if (cooldownTimer <= 0.0f) {
        cooldownTimer = 0.0f;
        isOnCooldown = false;
    }
}

}  // namespace game
