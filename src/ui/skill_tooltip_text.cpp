// The skill tooltip's texts in the three display languages.
#include "ui/skill_tooltip_text.h"

#include <fmt/format.h>

#include <memory>

#include "rules/hero_skill_data.h"
#include "rules/localized_text.h"
#include "rules/passive_skill.h"
#include "rules/skill_data.h"
#include "rules/skill_instance.h"
#include "rules/skill_text_utility.h"
#include "ui/screen_texts.h"

namespace game {

namespace {

using Text = LocalizedText;
using platform::TextLanguage;

// Header.
constexpr std::string_view kNotLearnedOpening = "<color=#A0A0A0>";
// Each Text lists its strings as Korean, English, Japanese. Keep that order in new entries, since
// Get picks by language.
constexpr Text kNotLearned{"미습득", "Not learned", "未習得"};
// The colour tag is kept in pieces because the colour value is known only at run time. Each
// opening needs its closing, or the colour would run on into the following text.
constexpr std::string_view kColorOpening = "<color=";
constexpr std::string_view kColorMiddle = ">";
constexpr std::string_view kColorClosing = "</color>";
constexpr std::string_view kMaxLevelMark = "MAX";

// Section headers.
constexpr std::string_view kHeaderOpening = "<b><color=";
constexpr std::string_view kHeaderMiddle = ">";
constexpr std::string_view kHeaderClosing = "</color></b>";
constexpr Text kDescriptionHeading{"설명", "Description", "説明"};
// Each translation needs exactly one {} here, as Format passes a single value.
constexpr Text kCurrentLevelFormat{"현재 레벨 (Lv.{})", "Current level (Lv.{})", "現在のレベル (Lv.{})"};
constexpr Text kNextLevelFormat{"다음 레벨 (Lv.{})", "Next level (Lv.{})", "次のレベル (Lv.{})"};
constexpr Text kFirstLevelHeading{"습득 시 효과", "When learned", "習得時の効果"};
constexpr Text kUpgradeHeading{"강화 조건", "To upgrade", "強化条件"};
constexpr Text kLearnHeading{"습득 조건", "To learn", "習得条件"};

// Level lines.
constexpr std::string_view kItemMark = "• ";
constexpr std::string_view kLabelSeparator = ": ";
constexpr std::string_view kArrow = " → ";
constexpr std::string_view kTypeSeparator = " / ";
constexpr Text kEffectLabel{"효과", "Effect", "効果"};
constexpr Text kTypeLabel{"유형", "Type", "タイプ"};
constexpr Text kMagic{"마법", "Magic", "魔法"};
constexpr Text kPhysical{"물리", "Physical", "物理"};
constexpr Text kMPLabel{"MP 소모", "MP cost", "MP消費"};
// The percent sign is an ordinary character to fmt and needs no escaping; only braces do.
constexpr Text kPercentCurrentMPFormat{"현재 MP의 {}%", "{}% of current MP", "現在MPの{}%"};
constexpr Text kPercentMaxMPFormat{"최대 MP의 {}%", "{}% of max MP", "最大MPの{}%"};
constexpr Text kCooldownLabel{"재사용 대기시간", "Cooldown", "クールタイム"};
// Follows the number directly, as in "8s", so it has no leading space, unlike the gold unit below.
constexpr Text kSecondsUnit{"초", "s", "秒"};
constexpr Text kRangeLabel{"사거리", "Range", "射程"};
constexpr Text kRadiusLabel{"효과 범위", "Effect radius", "効果範囲"};
constexpr Text kScalingLabel{"능력치 보정", "Scaling", "能力補正"};
// Scaling has its own brackets in place of the label separator, giving "• Scaling (...)".
constexpr std::string_view kScalingOpening = " (";
constexpr std::string_view kScalingClosing = ")";

// Requirements.
constexpr std::string_view kRequirementFormat = "<color={}>{}: {}{}</color>";
constexpr std::string_view kMaxLevelOpening = "<color=#FFD700>";
constexpr std::string_view kMaxLevelClosing = "</color>";
constexpr Text kMaxLevelFormat{"최대 레벨입니다 (Lv.{})", "Maximum level reached (Lv.{})", "最大レベルです (Lv.{})"};
constexpr Text kUpgradeCostLabel{"강화 비용", "Upgrade cost", "強化費用"};
// The leading space belongs to the unit because the requirement format sets value and unit side by
// side; requirements without a unit then end cleanly after the value.
constexpr Text kGoldUnit{" 골드", " gold", " ゴールド"};
constexpr Text kAccountLevelLabel{"계정 레벨", "Account level", "アカウントレベル"};
constexpr Text kHeroEnhanceLabel{"영웅 강화", "Hero enhancement", "英雄強化"};
constexpr Text kGoldLabel{"골드", "Gold", "ゴールド"};

constexpr Text kAccountLevelReason{"계정 레벨이 부족합니다.", "Your account level is too low.",
                                   "アカウントレベルが足りません。"};
constexpr Text kEnhanceLevelReason{"영웅의 강화 레벨이 부족합니다.", "The hero's enhance level is too low.",
                                   "英雄の強化レベルが足りません。"};

// A missing translation falls back to the base description, which may itself be empty. The result
// is a reference, so the skill must stay alive while it is used.
const std::string& LocalizedDescription(const SkillData& skill, TextLanguage language) {
    const std::string& picked = platform::PickByLanguage(language, skill.description, skill.descriptionEn,
                                                         skill.descriptionJp);
    return picked.empty() ? skill.description : picked;
}

// The format is chosen by language at run time, so fmt::runtime turns off the compile-time check.
// A stray brace or a second placeholder in one translation would throw fmt::format_error only when
// that language is shown.
std::string Format(const Text& format, TextLanguage language, auto value) {
    return fmt::format(fmt::runtime(format.Get(language)), value);
}

// Gives, for example, "<b><color=#FFD700>Description</color></b>" and a line break. The colour
// string is inserted as it is, so it must already be a valid rich-text value.
void AppendHeader(std::string& out, std::string_view color, std::string_view heading) {
    out.append(kHeaderOpening).append(color).append(kHeaderMiddle).append(heading).append(kHeaderClosing).append("\n");
}

void AppendLabelLine(std::string& out, std::string_view label, std::string_view value) {
    out.append(kItemMark).append(label).append(kLabelSeparator).append(value).append("\n");
}

// The previous value, the arrow and the new one in the improvement colour.
std::string Improvement(std::string_view before, std::string_view now, const SkillTooltipColors& colors) {
    // Only the new value is coloured: 120 and 140 give "120 → <color=#00FF00>140</color>" with the
    // default colours. The result is a new string, so a caller may assign it to the variable it
    // passed in as `now`.
    return fmt::format("{}{}{}{}{}{}{}", before, kArrow, kColorOpening, colors.positiveColor, kColorMiddle, now,
                       kColorClosing);
}

// Uses shared_ptr's aliasing constructor with an empty owner: the pointer refers to the skill but
// has no reference count and deletes nothing. It satisfies an interface that wants shared
// ownership, yet does not extend the skill's life, so no copy may be used after the skill is gone.
std::shared_ptr<const SkillData> Unowned(const SkillData& skill) {
    return std::shared_ptr<const SkillData>(std::shared_ptr<const SkillData>{}, &skill);
}

// The effect value's text at `level` (recovery, area buff or the grown value).
std::string EffectText(const SkillData& skill, const SkillLevelLine& line, bool previous) {
    // The same line describes both levels; `previous` chooses which half of it is read.
    const std::int32_t level = previous ? line.previousLevel : line.level;
    switch (line.form) {
        case SkillLevelLine::Form::Recovery:
            // The Recovery form is set for just the HP and MP recovery skills, so a false last
            // argument means MP. The SkillInstance is a temporary that lives until this call
            // returns.
            return SkillTextUtility::GetRecoveryDescription(SkillInstance(Unowned(skill), level), nullptr,
                                                            skill.skillId == SkillId::HPRecovery);
        case SkillLevelLine::Form::AreaBuff:
            return SkillTextUtility::GetAreaBuffFullDescription(skill, BuffType::Evasion, level);
        // SkillLevelDetails has already worked out both values, so the growth formula stays in one
        // place.
        default: return SkillTextUtility::GetSkillEffectDescription(skill, previous ? line.previousValue : line.value);
    }
}

std::string MPCostText(const SkillLevelLine& line, TextLanguage language, const SkillTooltipColors& colors) {
    // The arguments are stored as floats, and the cast back to int keeps a cost from being printed
    // with decimals. at() throws if a form comes with fewer arguments than it needs, so form and
    // args must be changed together in SkillLevelDetails.
    const auto whole = [&](std::size_t i) { return static_cast<int>(line.args.at(i)); };
    switch (line.form) {
        case SkillLevelLine::Form::PercentCurrent: return Format(kPercentCurrentMPFormat, language, whole(0));
        case SkillLevelLine::Form::PercentMax: return Format(kPercentMaxMPFormat, language, whole(0));
        case SkillLevelLine::Form::Comparison:
            return Improvement(fmt::format("{}", whole(0)), fmt::format("{}", whole(1)), colors);
        case SkillLevelLine::Form::Number: return fmt::format("{}", whole(0));
        // The Empty form ends here: the MP line still appears, with its label but no value.
        default: return {};
    }
}

// Words the lines in the order SkillLevelDetails gives them and decides nothing about which ones
// appear. A new Kind needs a case here as well, since there is no default and the line would
// otherwise be left out silently.
void AppendLevelDetails(std::string& out, const SkillData& skill, std::int32_t level, bool compare,
                        TextLanguage language, const SkillTooltipColors& colors) {
    using Kind = SkillLevelLine::Kind;
    for (const SkillLevelLine& line : SkillLevelDetails(skill, level, compare)) {
        switch (line.kind) {
            case Kind::PassiveEffect: {
                std::string now = skill.passiveSkill->GetEffectDescription(level);
                // compared is set only from level 2 on, so level - 1 is at least 1 here.
                if (line.compared) now = Improvement(skill.passiveSkill->GetEffectDescription(level - 1), now, colors);
                AppendLabelLine(out, kEffectLabel.Get(language), now);
                break;
            }
            case Kind::Type: {
                const std::string_view damage = (line.magic ? kMagic : kPhysical).Get(language);
                AppendLabelLine(out, kTypeLabel.Get(language),
                                fmt::format("{}{}{}", damage, kTypeSeparator,
                                            SkillTextUtility::GetElementDisplayName(skill.elementType)));
                break;
            }
            case Kind::MPCost: AppendLabelLine(out, kMPLabel.Get(language), MPCostText(line, language, colors)); break;
            case Kind::Cooldown: {
                const std::string_view unit = kSecondsUnit.Get(language);
                // back() is the new value whether there are one or two arguments, and front() the
                // previous one when there are two. With [12, 10.5] the English text is "12s →
                // 10.5s", the second value coloured. The {:g} format drops trailing zeros, so 8.0
                // is written as 8.
                std::string value = fmt::format("{:g}{}", line.args.back(), unit);
                if (line.form == SkillLevelLine::Form::Comparison) {
                    value = Improvement(fmt::format("{:g}{}", line.args.front(), unit), value, colors);
                }
                AppendLabelLine(out, kCooldownLabel.Get(language), value);
                break;
            }
            case Kind::Range:
                AppendLabelLine(out, kRangeLabel.Get(language), fmt::format("{:g}", line.args.at(0)));
                break;
            case Kind::Radius:
                AppendLabelLine(out, kRadiusLabel.Get(language), fmt::format("{:g}", line.args.at(0)));
                break;
            case Kind::Effect: {
                std::string now = EffectText(skill, line, false);
                // The previous level's text is built only for a comparison; its fields are not
                // meaningful at level 1.
                if (line.compared) now = Improvement(EffectText(skill, line, true), now, colors);
                AppendLabelLine(out, kEffectLabel.Get(language), now);
                break;
            }
            case Kind::StatScaling:
                out.append(kItemMark).append(kScalingLabel.Get(language)).append(kScalingOpening).append(line.text);
                out.append(kScalingClosing).append("\n");
                break;
            case Kind::LevelEffect: out.append(kItemMark).append(line.text).append("\n"); break;
        }
    }
}

void AppendRequirement(std::string& out, bool met, std::string_view label, std::string_view value,
                       std::string_view unit, const SkillTooltipColors& colors) {
    // An unmet enhancement of 3 gives "<color=#FF4040>Hero enhancement: +3</color>" in English
    // with the default colours. The colour covers label, value and unit alike.
    out.append(fmt::format(fmt::runtime(kRequirementFormat), met ? colors.positiveColor : colors.negativeColor, label,
                           value, unit));
    out.append("\n");
}

void AppendRequirements(std::string& out, const SkillRequirements& requirements, TextLanguage language,
                        const SkillTooltipColors& colors) {
    // The heading is written even before the lines are looked at, and it follows whether the skill
    // is learned: a skill at its maximum still gets the upgrade heading, followed by the
    // maximum-level line.
    AppendHeader(out, colors.requirementColor, (requirements.upgradeHeading ? kUpgradeHeading : kLearnHeading).Get(language));
    for (const SkillRequirementLine& line : requirements.lines) {
        switch (line.kind) {
            case SkillRequirementKind::UpgradeCost:
                AppendRequirement(out, line.met, kUpgradeCostLabel.Get(language), screen_texts::FormatAmount(line.value),
                                  kGoldUnit.Get(language), colors);
                break;
            case SkillRequirementKind::MaxLevel:
                // This line brings its own fixed gold colour and ignores `met` and the
                // configurable colours.
                out.append(kMaxLevelOpening).append(Format(kMaxLevelFormat, language, line.value));
                out.append(kMaxLevelClosing).append("\n");
                break;
            case SkillRequirementKind::AccountLevel:
                // The line carries every value as 64-bit so that gold fits; a level is narrowed
                // again for FormatLevel.
                AppendRequirement(out, line.met, kAccountLevelLabel.Get(language),
                                  screen_texts::FormatLevel(static_cast<std::int32_t>(line.value)), "", colors);
                break;
            case SkillRequirementKind::HeroEnhanceLevel:
                AppendRequirement(out, line.met, kHeroEnhanceLabel.Get(language), fmt::format("+{}", line.value), "",
                                  colors);
                break;
            case SkillRequirementKind::Gold:
                AppendRequirement(out, line.met, kGoldLabel.Get(language), screen_texts::FormatAmount(line.value),
                                  kGoldUnit.Get(language), colors);
                break;
        }
    }
}

}  // namespace

// The level text is chosen in order: not learned first, whatever `level` holds, then the maximum
// mark, then the plain level. `maxLevel` comes from the caller, while the body asks SkillMaxLevel
// itself, so pass that function's result for the same entry to keep header and body in agreement.
SkillTooltipHeader SkillTooltipHeaderOf(const SkillData& skill, std::int32_t level, bool learned,
                                        std::int32_t maxLevel, TextLanguage language,
                                        const SkillTooltipColors& colors) {
    SkillTooltipHeader header;
    header.name = skill.GetLocalizedName(language);
    header.type = fmt::format("{}{}{}{}{}", kColorOpening, SkillTextUtility::GetSkillTypeColor(skill.skillType),
                              kColorMiddle, SkillTextUtility::GetSkillTypeText(skill.skillType), kColorClosing);
    if (!learned) {
        // This opening has its grey built in, so not-learned does not follow the tooltip colours.
        header.level = fmt::format("{}{}{}", kNotLearnedOpening, kNotLearned.Get(language), kColorClosing);
    } else if (level >= maxLevel) {
        header.level = fmt::format("{}{}{}{}{}", kColorOpening, colors.titleColor, kColorMiddle, kMaxLevelMark,
                                   kColorClosing);
    } else {
        header.level = fmt::format("{}{}{}{}{}", kColorOpening, colors.positiveColor, kColorMiddle,
                                   screen_texts::FormatLevel(level), kColorClosing);
    }
    return header;
}

// Writes description, level sections and requirements in that order, with an empty line between
// them. A learned skill shows its present level and, below the maximum, the next one; an unlearned
// skill shows level 1.
void WriteSkillTooltipBody(std::string& out, const SkillData& skill, std::int32_t level, bool learned,
                           const LearnableSkill* learnable, const SkillRequirementContext& context,
                           TextLanguage language, const SkillTooltipColors& colors) {
    // Everything below appends, so without this the previous skill's text would stay in front.
    out.clear();
    AppendHeader(out, colors.titleColor, kDescriptionHeading.Get(language));
    out.append(LocalizedDescription(skill, language)).append("\n\n");
    if (learned) {
        AppendHeader(out, colors.currentLevelColor, Format(kCurrentLevelFormat, language, level));
        AppendLevelDetails(out, skill, level, false, language, colors);
        out.append("\n");
        // SkillRequirementsOf makes the same test on the same entry, so the next-level section and
        // the upgrade cost appear together. With a maximum of 10, level 9 shows level 10 compared
        // with 9; level 10 skips this section and gets the maximum-level line instead.
        if (level < SkillMaxLevel(learnable)) {
            AppendHeader(out, colors.nextLevelColor, Format(kNextLevelFormat, language, level + 1));
            AppendLevelDetails(out, skill, level + 1, true, language, colors);
            out.append("\n");
        }
    } else {
        AppendHeader(out, colors.currentLevelColor, kFirstLevelHeading.Get(language));
        // The level is fixed at 1 without comparison, so the `level` passed for an unlearned skill
        // does not affect these values.
        AppendLevelDetails(out, skill, 1, false, language, colors);
        out.append("\n");
    }
    AppendRequirements(out, SkillRequirementsOf(level, learned, learnable, context), language, colors);
}

// The returned views point into the constant texts above, so they stay valid for the whole run and
// need no copy. None leaves the switch and yields an empty view, which a caller can test with
// empty().
std::string_view LearnBlockReason(LearnBlock block, TextLanguage language) {
    switch (block) {
        case LearnBlock::AccountLevel: return kAccountLevelReason.Get(language);
        case LearnBlock::HeroEnhanceLevel: return kEnhanceLevelReason.Get(language);
        case LearnBlock::None: break;
    }
    return {};
}

}  // namespace game
