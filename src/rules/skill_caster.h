// What a skill needs of the hero that uses it. The hero unit of the combat runtime implements
// it; the skill rules read the caster's MP and HP and tell it when a skill was used.
#pragma once

#include <string>

#include "rules/skill_types.h"

namespace game {

class UnitStats;

class ISkillCaster {
public:
    virtual ~ISkillCaster() = default;

    [[nodiscard]] virtual int GetCurrentMP() const = 0;
    [[nodiscard]] virtual int GetMaxMP() const = 0;
    // 0..1 of the maxima.
    [[nodiscard]] virtual float CurrentHPRatio() const = 0;
    [[nodiscard]] virtual float CurrentMPRatio() const = 0;
    // The caster's current combat stats, or null when it has none.
    [[nodiscard]] virtual const UnitStats* GetUnitStats() = 0;
    // A skill's cooldown has just started; `icon` is the skill's picture.
    virtual void OnSkillUsed(SkillId skillId, const std::string& icon, SkillInstance& skill) = 0;

protected:
    ISkillCaster() = default;
    ISkillCaster(const ISkillCaster&) = default;
    ISkillCaster& operator=(const ISkillCaster&) = default;
};

}  // namespace game
