// Skill tooltip texts.
#include "rules/skill_text_utility.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "rules/element_table.h"
#include "rules/enum_names.h"
#include "rules/localized_text.h"
#include "rules/number_rules.h"
#include "rules/skill_data.h"
#include "rules/skill_instance.h"
#include "rules/stats.h"

namespace game {

namespace {

using platform::TextLanguage;

// Indexed by StatType; None is named by the enumeration.
constexpr std::array<LocalizedText, 6> kStatNames = {{
    {"", "", ""},
    {"힘", "STR", "力"},
    {"민첩", "DEX", "敏捷"},
    {"체력", "CON", "体力"},
    {"지능", "INT", "知力"},
    {"지혜", "WIS", "知恵"},
}};

constexpr std::array<LocalizedText, 2> kSkillTypeNames = {{
    {"액티브", "Active", "アクティブ"},
    {"패시브", "Passive", "パッシブ"},
}};
constexpr std::string_view kOtherTypeColor = "#FFFFFF";

// The g format drops trailing zeros, so 150 prints as "150" and 12.5 as "12.5".
constexpr LocalizedText kPercentageMaxFormat = {"최대치의 {:g}%", "{:g}% of maximum", "最大値の{:g}%"};
constexpr LocalizedText kMultiplierFormat = {"공격력의 {:g}%", "{:g}% of attack", "攻撃力の{:g}%"};
constexpr std::string_view kBuffValueFormat = "+{:g}";
constexpr std::string_view kPlainNumberFormat = "{:g}";

constexpr LocalizedText kEvasionBuffFormat = {"회피율 +{:g}", "Evasion +{:g}", "回避率+{:g}"};
constexpr LocalizedText kOtherBuffFormat = {"버프 효과 +{:g}", "Buff +{:g}", "バフ効果+{:g}"};

// Attribute scaling: below 1 %, a whole percent, a fractional percent.
constexpr std::string_view kSmallPercentFormat = "{:.1f}";
constexpr std::string_view kWholePercentFormat = "{}";
constexpr std::string_view kFractionalPercentFormat = "{:.2f}";
constexpr std::string_view kScalingLeadEn = "Scales with ";
constexpr std::string_view kScalingMiddleEn = "% of ";
constexpr std::string_view kScalingMiddleJp = "の";
constexpr std::string_view kScalingEndJp = "%分追加";
constexpr std::string_view kScalingMiddleDefault = "의 ";
constexpr std::string_view kScalingEndDefault = "% 추가";

constexpr std::string_view kHPWord = "HP";
constexpr std::string_view kMPWord = "MP";
constexpr LocalizedText kRecoveryMultiplierFormat = {"마법 공격력의 {:g}% 회복", "Restores {:g}% of magic attack",
                                                     "魔法攻撃力の{:g}%回復"};
// English takes the value then the word; the others the word then the value.
constexpr LocalizedText kRecoveryPercentageFormat = {"최대 {0}의 {1:g}% 회복", "Restores {0:g}% of max {1}",
                                                     "最大{0}の{1:g}%回復"};
constexpr std::string_view kRecoveryJoinEn = "Restores ";
constexpr std::string_view kRecoveryJoinJp = "を回復";
constexpr std::string_view kRecoveryJoinDefault = " 회복";

// baseValue grown per level above 1, without attribute scaling or cap.
float UnscaledValue(const SkillData& skill, int skillLevel) {
    // This repeats the first step of SkillData::CalculateValue; a change to the growth rule there
    // must be made here too, or the tooltip and the applied value drift apart.
    return skill.baseValue + skill.valuePerLevel * static_cast<float>(skillLevel - 1);
}

// The pattern is picked by language at run time, so fmt cannot check it while compiling. A
// malformed pattern shows up as an exception when the text is built.
std::string FormatOne(std::string_view format, float value) { return fmt::format(fmt::runtime(format), value); }

}  // namespace

// SkillData::CalculateValue multiplies this by statScaling, so the 0 of the default case makes a
// skill without a valid attribute scale by nothing.
int SkillTextUtility::GetStatValue(const Stats& stats, StatType stat) {
    switch (stat) {
        case StatType::STR: return stats.STR;
        case StatType::DEX: return stats.DEX;
        case StatType::CON: return stats.CON;
        case StatType::INT: return stats.INT;
        case StatType::WIS: return stats.WIS;
        default: return 0;
    }
}

std::string SkillTextUtility::GetStatDisplayName(StatType stat) {
    // None needs its own test because its row exists but is blank. The lookup then guards the
    // direct index below, which requires the rows of kStatNames to stay in the order of the
    // StatType values.
    if (stat == StatType::None || FindByKey(kStatNames, stat) == nullptr) return ToString(stat);
    return std::string(kStatNames[static_cast<std::size_t>(stat)].Get(DisplayLanguage()));
}

std::string SkillTextUtility::GetElementDisplayName(ElementType element) {
    // Only defined elements reach the element table; a stored number outside the enumeration is
    // handled before it.
    if (!IsDefined(element)) return ToString(element);
    return std::string(ElementTable::GetElementName(element, DisplayLanguage()));
}

std::string SkillTextUtility::GetSkillTypeText(SkillType type) {
    if (const LocalizedText* name = FindByKey(kSkillTypeNames, type)) return std::string(name->Get(DisplayLanguage()));
    return ToString(type);
}

std::string_view SkillTextUtility::GetSkillTypeColor(SkillType type) {
    switch (type) {
        case SkillType::Active: return kColorOrange;
        case SkillType::Passive: return kColorBlue;
    }
    // Reached only by a stored type number outside the enumeration, because both named types
    // return above.
    return kOtherTypeColor;
}

std::string SkillTextUtility::GetSkillEffectDescription(const SkillData& skill, float value) {
    const TextLanguage language = DisplayLanguage();
    // The caller supplies the value; nothing is computed from the skill but its value type. Only a
    // multiplier is scaled for display: 1.5 reads "150% of attack", while a PercentageMax of 30 is
    // already a percentage and a BuffValue of 12 reads "+12".
    switch (skill.valueType) {
        case SkillValueType::PercentageMax: return FormatOne(kPercentageMaxFormat.Get(language), value);
        case SkillValueType::Multiplier: return FormatOne(kMultiplierFormat.Get(language), value * 100.0f);
        case SkillValueType::BuffValue: return FormatOne(kBuffValueFormat, value);
    }
    // A value type outside the enumeration still shows its bare number.
    return FormatOne(kPlainNumberFormat, value);
}

std::string SkillTextUtility::GetBuffDescription(const SkillData& skill, BuffType buffType, int skillLevel) {
    // Evasion alone has its own wording; any other stored buff number gets the general line.
    const LocalizedText& format = buffType == BuffType::Evasion ? kEvasionBuffFormat : kOtherBuffFormat;
    return FormatOne(format.Get(DisplayLanguage()), UnscaledValue(skill, skillLevel));
}

std::string SkillTextUtility::GetAreaBuffFullDescription(const SkillData& skill, BuffType buffType, int skillLevel) {
    return GetBuffDescription(skill, buffType, skillLevel);
}

std::optional<std::string> SkillTextUtility::GetStatBonusDescription(const SkillData& skill) {
    // SkillData::CalculateValue also ignores scaling at or below 0, so no line appears for a bonus
    // that is not applied. A missing attribute gives no line either, as there is no name to show.
    if (skill.statScaling <= 0.0f || skill.scalingStat == StatType::None) return std::nullopt;
    const float percent = skill.statScaling * 100.0f;
    const std::string name = GetStatDisplayName(skill.scalingStat);
    std::string number;
    // Small percentages skip the whole-number test and keep one decimal: a statScaling of 0.005
    // reads "0.5".
    if (percent < 1.0f) {
        number = FormatOne(kSmallPercentFormat, percent);
    } else {
        const int whole = R(percent);
        // Multiplying a float by 100 can miss the whole number slightly, so a near match counts as
        // whole: 0.07 reads "7" and not "7.00". A statScaling of 0.015 is half a percent from any
        // whole number and reads "1.50".
        if (std::fabs(percent - static_cast<float>(whole)) < 0.01f) {
            number = fmt::format(fmt::runtime(kWholePercentFormat), whole);
        } else {
            number = FormatOne(kFractionalPercentFormat, percent);
        }
    }
    // The word order differs by language: English puts the number before the attribute, as in
    // "Scales with 2% of INT", and the other two put the attribute first. The percent sign is part
    // of the joining pieces, so the number must not carry one.
    switch (DisplayLanguage()) {
        case TextLanguage::English: return fmt::format("{}{}{}{}", kScalingLeadEn, number, kScalingMiddleEn, name);
        case TextLanguage::Japanese: return fmt::format("{}{}{}{}", name, kScalingMiddleJp, number, kScalingEndJp);
        case TextLanguage::Default: break;
    }
    return fmt::format("{}{}{}{}", name, kScalingMiddleDefault, number, kScalingEndDefault);
}

std::string SkillTextUtility::GetRecoveryDescription(const SkillInstance& skill, const UnitStats* /*casterStats*/,
                                                     bool isHP) {
    if (!skill.skillData) return {};
    const SkillData& data = *skill.skillData;
    const TextLanguage language = DisplayLanguage();
    const std::string_view word = isHP ? kHPWord : kMPWord;
    // The instance supplies the level, and the caster's attributes do not enter the number:
    // baseValue 20 and valuePerLevel 5 give 30 at level 3.
    const float value = UnscaledValue(data, skill.skillLevel);
    switch (data.valueType) {
        // This wording does not say whether HP or MP is restored, so isHP has no influence on it.
        case SkillValueType::Multiplier: return FormatOne(kRecoveryMultiplierFormat.Get(language), value * 100.0f);
        case SkillValueType::PercentageMax:
            // The patterns number their arguments, and argument 0 is the value in English but the
            // word in the other languages. Passing them in the wrong order would apply the number
            // format to a string, which fmt rejects with an exception. A value of 30 for HP reads
            // "Restores 30% of max HP".
            if (language == TextLanguage::English) {
                return fmt::format(fmt::runtime(kRecoveryPercentageFormat.english), value, word);
            }
            return fmt::format(fmt::runtime(kRecoveryPercentageFormat.Get(language)), word, value);
        default: break;
    }
    // BuffValue and numbers outside the enumeration end here, with a line that names HP or MP but
    // gives no amount, such as "Restores MP".
    switch (language) {
        case TextLanguage::English: return fmt::format("{}{}", kRecoveryJoinEn, word);
        case TextLanguage::Japanese: return fmt::format("{}{}", word, kRecoveryJoinJp);
        case TextLanguage::Default: break;
    }
    return fmt::format("{}{}", word, kRecoveryJoinDefault);
}

}  // namespace game
