// A hero as the skill rules see it: MP, HP and MP ratios, optional combat stats, and a record of
// the skills it was told were used.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/skill_caster.h"
#include "rules/unit_stats.h"

namespace testing_support {

class FakeSkillCaster final : public game::ISkillCaster {
public:
    int currentMP = 100;
    int maxMP = 100;
    float hpRatio = 1.0f;
    float mpRatio = 1.0f;
    std::optional<game::UnitStats> stats;
    std::vector<game::SkillId> used;
    std::vector<std::string> usedIcons;

    [[nodiscard]] int GetCurrentMP() const override { return currentMP; }
    [[nodiscard]] int GetMaxMP() const override { return maxMP; }
    [[nodiscard]] float CurrentHPRatio() const override { return hpRatio; }
    [[nodiscard]] float CurrentMPRatio() const override { return mpRatio; }
    [[nodiscard]] const game::UnitStats* GetUnitStats() override { return stats ? &*stats : nullptr; }
    void OnSkillUsed(game::SkillId skillId, const std::string& icon, game::SkillInstance&) override {
        used.push_back(skillId);
        usedIcons.push_back(icon);
    }
};

}  // namespace testing_support
