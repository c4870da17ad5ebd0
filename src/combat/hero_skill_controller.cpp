// The learned skills.
#include "combat/hero_skill_controller.h"

#include <utility>

#include "combat/hero_status_bar.h"

namespace game {

void HeroSkillController::AddSkill(std::shared_ptr<const SkillData> skillData, int level) {
    if (skillData == nullptr) return;
    for (SkillInstance& skill : skills) {
        if (skill.skillData != nullptr && skill.skillData->skillId == skillData->skillId) {
            skill.skillLevel = level;
            return;
        }
    }
    skills.emplace_back(std::move(skillData), level);
}

bool HeroSkillController::HasSkill(SkillId skillId) const {
    for (const SkillInstance& skill : skills) {
        if (skill.skillData != nullptr && skill.skillData->skillId == skillId) return true;
    }
    return false;
}

void HeroSkillController::OnSkillUsed(SkillId skillId, const std::string& icon, SkillInstance& skill) {
    if (HeroStatusBar* bar = statusBar.Get()) bar->AddOrUpdateSkillCooldown(static_cast<int>(skillId), icon, skill);
}

engine::Routine HeroSkillController::ForceSkillCheckAfterRevive() { co_return; }

void HeroSkillController::SetStatusBar(HeroStatusBar* bar) { statusBar = bar; }

}  // namespace game
