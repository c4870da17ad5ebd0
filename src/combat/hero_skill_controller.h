// A hero's learned skills, active and passive, and the automatic casting of the active ones.
// What the hero root and its stats call of it: the list (the stats read the passives from it),
// adding a skill, the casting flag and the hooks of death and revive. The casting itself comes
// with the hero skill use; until then no skill is cast.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "rules/skill_data.h"
#include "rules/skill_instance.h"

namespace game {

class HeroStatusBar;

class HeroSkillController : public engine::Component {
public:
    HeroSkillController() = default;

    // Cool-downs and the automatic check; the root calls it every frame the hero is alive and
    // not stunned.
    virtual void UpdateSkills() {}
    // Chooses and casts one skill now (the root after a heavy hit).
    virtual void CheckAndUseSkills() {}
    [[nodiscard]] virtual bool HasAvailableSkill() const { return false; }
    // Adds the skill, or sets the level of the one already learned.
    virtual void AddSkill(std::shared_ptr<const SkillData> skillData, int level);
    [[nodiscard]] bool HasSkill(SkillId skillId) const;
    // A skill's cool-down started: its icon goes on the status bar.
    virtual void OnSkillUsed(SkillId skillId, const std::string& icon, SkillInstance& skill);
    // Releases the cast lock.
    virtual void OnDeath() {}
    // The re-check after a revive, run by the root.
    virtual engine::Routine ForceSkillCheckAfterRevive();
    void SetStatusBar(HeroStatusBar* bar);

    [[nodiscard]] const std::vector<SkillInstance>& Skills() const { return skills; }
    [[nodiscard]] std::vector<SkillInstance>& Skills() { return skills; }
    [[nodiscard]] bool IsCastingSkill() const { return isCastingSkill; }

protected:
    std::vector<SkillInstance> skills;
    bool isCastingSkill = false;
    engine::Ref<HeroStatusBar> statusBar;
};

}  // namespace game
