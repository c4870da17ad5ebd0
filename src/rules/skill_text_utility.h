// The texts of the skill tooltip in the three display languages: attribute, element and skill
// type names, the effect, buff, attribute-scaling and recovery lines of a skill. Stateless; every
// text follows the current display language. Also the attribute lookup of the skill value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/fwd.h"
#include "rules/skill_types.h"

namespace game {

class SkillTextUtility {
public:
    // Orange and blue of the tooltip's highlights.
    static constexpr std::string_view kColorOrange = "#FF8000";
    static constexpr std::string_view kColorBlue = "#3366FF";

    // The attribute of `stats` that `stat` names; 0 for None and any other value.
    [[nodiscard]] static int GetStatValue(const Stats& stats, StatType stat);
    // A value outside the five attributes (None too) is named by the enumeration.
    [[nodiscard]] static std::string GetStatDisplayName(StatType stat);
    // A value outside the five elements is named by the enumeration.
    [[nodiscard]] static std::string GetElementDisplayName(ElementType element);
    [[nodiscard]] static std::string GetSkillTypeText(SkillType type);
    // The colour text of the type (the same in every language).
    [[nodiscard]] static std::string_view GetSkillTypeColor(SkillType type);

    // `value` shown the way the skill's value type applies it (a multiplier as a percentage).
    [[nodiscard]] static std::string GetSkillEffectDescription(const SkillData& skill, float value);
    // The buff the skill gives at the level (no attribute scaling, no cap).
    [[nodiscard]] static std::string GetBuffDescription(const SkillData& skill, BuffType buffType, int skillLevel);
    [[nodiscard]] static std::string GetAreaBuffFullDescription(const SkillData& skill, BuffType buffType,
                                                                int skillLevel);
    // How the skill scales with an attribute; none without scaling.
    [[nodiscard]] static std::optional<std::string> GetStatBonusDescription(const SkillData& skill);
    // What an HP or MP recovery skill restores at the instance's level. The caster's stats are
    // accepted for the callers' convenience and not read. Empty for an instance without a skill.
    [[nodiscard]] static std::string GetRecoveryDescription(const SkillInstance& skill, const UnitStats* casterStats,
                                                            bool isHP);
};

}  // namespace game
