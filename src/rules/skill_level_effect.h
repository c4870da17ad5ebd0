// One extra per-level number of a skill (stun seconds, hits, debuff value, ...), looked up by
// its type by the effect that needs it, and its tooltip line in the three display languages.
#pragma once

#include <string>
#include <string_view>

#include "platform/localization.h"
#include "rules/skill_types.h"

namespace game {

class SkillLevelEffect {
public:
    // The default of a new unit suffix and of a condition's buff id.
    static constexpr std::string_view kDefaultText = "";

    SkillLevelEffectType effectType = SkillLevelEffectType::None;
    float baseValue = 0.0f;
    float valuePerLevel = 0.0f;
    ReductionType scalingType = ReductionType::Absolute;  // Percentage grows the base by percent
    bool useMaxValue = false;
    float maxValue = 0.0f;
    std::string displayName;  // tooltip name in the default language; empty: the built-in name
    std::string unitSuffix{kDefaultText};
    int decimalPlaces = 1;  // of the tooltip's values

    // 0 at level 0 and below; the base at level 1; above it the per-level growth, capped at
    // maxValue when useMaxValue is set. No lower bound.
    [[nodiscard]] float CalculateValue(int skillLevel) const;

    // The suffix shown after a value in `language`.
    [[nodiscard]] std::string GetUnitSuffixText(platform::TextLanguage language) const;
    // The name shown before the value in `language`.
    [[nodiscard]] std::string GetEffectDisplayName(platform::TextLanguage language) const;

    // The line for `currentLevel` in the current display language; with `nextLevel` above it and
    // a value that differs, the next level's value follows. Pass -1 for the current level alone.
    [[nodiscard]] std::string GetTooltipText(int currentLevel, int nextLevel) const;
    // The line comparing the two levels: a rise, a fall or a value held at its cap.
    [[nodiscard]] std::string GetTooltipTextWithComparison(int currentLevel, int nextLevel) const;

private:
    [[nodiscard]] std::string ValueText(float value, platform::TextLanguage language) const;
};

}  // namespace game
