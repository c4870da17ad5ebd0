// The skill tooltip's texts: the header (name, type, level line) and the content (description,
// the current level's values, the next level's compared with them, the requirements, each met or
// not). Pure functions of the skill, its level, whether it is learned, the hero kind's learnable
// entry (or none), what the player has now and the language; the skill texts of the rules
// (element names, effect lines) follow the world's display language, which the tooltip passes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/localization.h"
#include "ui/skill_tooltip_content.h"

namespace game {

// Rich-text colour values, fixed when the tooltip is created.
struct SkillTooltipColors {
    std::string titleColor = "#FFD700";         // the description header, the maximum-level mark
    std::string currentLevelColor = "#87CEFA";  // the current level's (or the first level's) header
    std::string nextLevelColor = "#FFA500";     // the next level's header
    std::string requirementColor = "#FF8C00";   // the requirements header
    std::string positiveColor = "#00FF00";      // the level, improved values, met requirements
    std::string negativeColor = "#FF4040";      // unmet requirements
};

struct SkillTooltipHeader {
    std::string name;
    std::string type;
    std::string level;
};

// `maxLevel` decides the maximum-level mark of a learned skill.
[[nodiscard]] SkillTooltipHeader SkillTooltipHeaderOf(const SkillData& skill, std::int32_t level, bool learned,
                                                      std::int32_t maxLevel, platform::TextLanguage language,
                                                      const SkillTooltipColors& colors);

// Clears `out` and writes the content into it (one buffer serves every show). The maximum level
// and the costs are the entry's, or 10, 500 x level and the learn defaults without one.
void WriteSkillTooltipBody(std::string& out, const SkillData& skill, std::int32_t level, bool learned,
                           const LearnableSkill* learnable, const SkillRequirementContext& context,
                           platform::TextLanguage language, const SkillTooltipColors& colors);

// What stops learning, worded; empty for None.
[[nodiscard]] std::string_view LearnBlockReason(LearnBlock block, platform::TextLanguage language);

}  // namespace game
