// Level-effect values and tooltip lines.
#include "rules/skill_level_effect.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "rules/localized_text.h"
#include "rules/number_rules.h"

namespace game {

namespace {

using platform::TextLanguage;

// Built-in names, indexed by SkillLevelEffectType; None has none.
constexpr std::array<LocalizedText, 9> kEffectNames = {{
    {"", "", ""},
    {"기절 시간", "Stun Duration", "スタン時間"},
    {"지속 피해 시간", "DoT Duration", "持続ダメージ時間"},
    {"틱당 피해", "Damage per Tick", "ティック毎ダメージ"},
    {"버프 지속 시간", "Buff Duration", "バフ持続時間"},
    {"디버프 지속 시간", "Debuff Duration", "デバフ持続時間"},
    {"타격 횟수", "Hit Count", "ヒット数"},
    {"방어력 감소", "Defense Reduction", "防御力減少"},
    {"피해 간격", "Tick Interval", "ダメージ間隔"},
}};

// Suffixes written in the default language that have their own English and Japanese forms.
constexpr LocalizedText kSecondsSuffix = {"초", "s", "秒"};
constexpr LocalizedText kTimesSuffix = {"회", " hits", "回"};
// Written the same in every language (like any other suffix).
constexpr std::string_view kPercentSuffix = "%";

constexpr std::string_view kNameSeparator = ": ";
// This opens a colour tag, so whoever appends it must append kClosingText after the value.
// kDecreaseSeparator opens none.
constexpr std::string_view kNextLevelSeparator = " <color=#00FF00>→ ";
constexpr std::string_view kClosingText = "</color>";
constexpr std::string_view kDecreaseSeparator = " ↓ ";
constexpr LocalizedText kCapMarker = {" (최대)", " (MAX)", " (最大)"};

// A value has moved between two levels when it differs by more than this.
constexpr float kChangeThreshold = 0.001f;

// None has a row in the table, but a blank one, so it is excluded by name. GetEffectDisplayName
// indexes the table directly and relies on this check to keep stored numbers outside the
// enumeration away from it.
bool IsBuiltIn(SkillLevelEffectType type) {
    return type != SkillLevelEffectType::None && FindByKey(kEffectNames, type) != nullptr;
}

}  // namespace

float SkillLevelEffect::CalculateValue(int skillLevel) const {
    if (skillLevel <= 0) return 0.0f;
    float value = baseValue;
    if (skillLevel >= 2) {
        // Growth counts from level 2 and is not compounded. With baseValue 20 and valuePerLevel
        // 10, level 3 gives 40 as Absolute and 24 as Percentage.
        const float growth = valuePerLevel * static_cast<float>(skillLevel - 1);
        if (scalingType == ReductionType::Absolute) {
            value = value + growth;
        } else if (scalingType == ReductionType::Percentage) {
            value = value * (1.0f + growth / 100.0f);
        }
    }
    // The cap applies at level 1 too, so a base above maxValue never shows. The tooltip methods
    // rely on this: a value at its cap compares equal to maxValue.
    if (useMaxValue && value > maxValue) return maxValue;
    return value;
}

std::string SkillLevelEffect::GetUnitSuffixText(TextLanguage language) const {
    if (unitSuffix.empty()) return std::string(kDefaultText);
    // Translation works by matching the stored suffix against the default-language text exactly. A
    // suffix authored as "s" matches neither constant and stays "s" in every language.
    if (unitSuffix == kSecondsSuffix.defaultText) return std::string(kSecondsSuffix.Get(language));
    if (unitSuffix == kTimesSuffix.defaultText) return std::string(kTimesSuffix.Get(language));
    return unitSuffix;  // the percent sign and any other suffix as written
}

std::string SkillLevelEffect::GetEffectDisplayName(TextLanguage language) const {
    // For a type without a built-in name, displayName is the only source and serves all languages.
    // For a built-in type it replaces the name in the default language only; English and Japanese
    // come from the table.
    if (!IsBuiltIn(effectType)) return displayName.empty() ? std::string(kDefaultText) : displayName;
    if (language == TextLanguage::Default && !displayName.empty()) return displayName;
    return std::string(kEffectNames[static_cast<std::size_t>(effectType)].Get(language));
}

std::string SkillLevelEffect::ValueText(float value, TextLanguage language) const {
    // A negative count of decimals is an authoring slip; show whole numbers for it.
    const int decimals = decimalPlaces < 0 ? 0 : decimalPlaces;
    // The inner braces take the number of decimals, so 1.5 with one decimal and the seconds suffix
    // reads "1.5s" in English.
    return fmt::format("{:.{}f}{}", value, decimals, GetUnitSuffixText(language));
}

std::string SkillLevelEffect::GetTooltipText(int currentLevel, int nextLevel) const {
    const TextLanguage language = DisplayLanguage();
    const float current = CalculateValue(currentLevel);
    std::string line = GetEffectDisplayName(language);
    line += kNameSeparator;
    line += ValueText(current, language);
    if (useMaxValue && current >= maxValue) line += kCapMarker.Get(language);
    // Passing -1 fails this test for any real level, which is how the next value is left out. For
    // a stun of 1 second plus 0.5 per level, levels 2 and 3 give "Stun Duration: 1.5s", then the
    // arrow and "2.0s" in colour.
    if (currentLevel < nextLevel) {
        const float next = CalculateValue(nextLevel);
        // Two levels that are both at the cap have equal values, so no arrow follows the cap
        // marker.
        if (std::fabs(current - next) > kChangeThreshold) {
            line += kNextLevelSeparator;
            line += ValueText(next, language);
            line += kClosingText;
        }
    }
    return line;
}

std::string SkillLevelEffect::GetTooltipTextWithComparison(int currentLevel, int nextLevel) const {
    if (currentLevel >= nextLevel) return GetTooltipText(currentLevel, -1);
    const TextLanguage language = DisplayLanguage();
    const float current = CalculateValue(currentLevel);
    const float next = CalculateValue(nextLevel);
    std::string line = GetEffectDisplayName(language);
    line += kNameSeparator;
    line += ValueText(current, language);

    // Appends the next value to the line, with the cap marker inside the coloured part when that
    // level reaches the cap.
    const auto rise = [&] {
        line += kNextLevelSeparator;
        if (useMaxValue && next >= maxValue) {
            line += ValueText(maxValue, language);
            line += kCapMarker.Get(language);
        } else {
            line += ValueText(next, language);
        }
        line += kClosingText;
    };

    // Both values equal maxValue here, so neither comparison below would hold and the cap marker
    // would be lost without this branch. Equal values below the cap match no branch and leave the
    // current value alone on the line.
    if (useMaxValue && current >= maxValue && next >= maxValue) {
        line += kCapMarker.Get(language);
    } else if (current < next) {
        rise();
    } else if (current > next) {
        // A fall comes from growth that lowers the value, such as a tick interval going from 1.0
        // to 0.9. It is shown with the plain down arrow and no colour, while an effect of type
        // None keeps the coloured arrow in both directions.
        if (effectType != SkillLevelEffectType::None) {
            line += kDecreaseSeparator;
            line += ValueText(next, language);
        } else {
            line += kNextLevelSeparator;
            line += ValueText(next, language);
            line += kClosingText;
        }
    }
    return line;
}

}  // namespace game
