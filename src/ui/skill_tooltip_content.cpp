/*
 * Works out a skill tooltip's contents as plain data, so that the text writer only has to word and
 * colour them. One part turns a skill at a given level into display lines, another judges the
 * requirements against a snapshot of the player, and the last does the panel's geometry. The order
 * in which lines are pushed is the order in which they appear. Nothing is kept between calls. The
 * learnable entry may be null, and the kDefault constants then stand in, so the listed
 * requirements and the can-learn answer start from the same numbers.
 */
#include "ui/skill_tooltip_content.h"

#include <variant>

#include "rules/hero_skill_data.h"
#include "rules/passive_skill.h"
#include "rules/skill_data.h"
#include "rules/skill_level_effect.h"
#include "rules/skill_text_utility.h"

namespace game {

namespace {

// The generic lambda is instantiated for each alternative of the variant, so an alternative added
// later must also convert to float or this stops compiling. The arguments keep their order.
std::vector<float> AsFloats(const std::vector<PassiveSkill::DescriptionArgument>& args) {
    std::vector<float> out;
    for (const auto& a : args) out.push_back(std::visit([](auto v) { return static_cast<float>(v); }, a));
    return out;
}

}  // namespace

std::vector<SkillLevelLine> SkillLevelDetails(const SkillData& skill, std::int32_t level, bool compare) {
    using Kind = SkillLevelLine::Kind;
    using Form = SkillLevelLine::Form;
    const std::int32_t prev = level - 1;
    // Level 1 has no level before it, so asking for a comparison there still gives plain lines.
    const bool comparing = compare && level >= 2;
    std::vector<SkillLevelLine> lines;
    // Both conditions matter: a passive without its effect object falls through to the ordinary
    // lines below, and a PassiveEffect line therefore guarantees a non-null passiveSkill, which
    // the text writer dereferences unchecked.
    if (skill.skillType == SkillType::Passive && skill.passiveSkill != nullptr) {
        SkillLevelLine line{Kind::PassiveEffect};
        line.args = AsFloats(skill.passiveSkill->GetDescriptionArguments(level));
        if (comparing) {
            line.compared = true;
            line.previousArgs = AsFloats(skill.passiveSkill->GetDescriptionArguments(prev));
        }
        lines.push_back(std::move(line));
        return lines;
    }
    SkillLevelLine type{Kind::Type};
    type.magic = skill.damageType == SkillDamageType::Magic;
    lines.push_back(type);
    if (skill.mpCost > 0) {
        SkillLevelLine mp{Kind::MPCost};
        switch (skill.mpCostType) {
            case MPCostType::PercentageCurrent: mp.form = Form::PercentCurrent; mp.args = {static_cast<float>(skill.mpCost)}; break;
            case MPCostType::PercentageMax: mp.form = Form::PercentMax; mp.args = {static_cast<float>(skill.mpCost)}; break;
            case MPCostType::Fixed: {
                const int cost = skill.CalculateMPCost(level, nullptr);
                const int before = skill.CalculateMPCost(prev, nullptr);
                // Only a drop counts as an improvement. Going from 30 to 25 gives a Comparison
                // with args [30, 25]; an equal or higher cost gives a Number with the new cost
                // alone.
                if (comparing && cost < before) {
                    mp.form = Form::Comparison;
                    mp.args = {static_cast<float>(before), static_cast<float>(cost)};
                } else {
                    mp.form = Form::Number;
                    mp.args = {static_cast<float>(cost)};
                }
                break;
            }
            default: mp.form = Form::Empty; break;
        }
        lines.push_back(std::move(mp));
    }
    if (skill.cooldown > 0.0f) {
        // Starts as Line with one argument and becomes a Comparison with [previous, new] only when
        // the time gets shorter. The new value is last in both cases, which the text writer relies
        // on.
        SkillLevelLine cd{Kind::Cooldown, Form::Line};
        const float now = skill.CalculateCooldown(level, 0.0f);
        const float before = skill.CalculateCooldown(prev, 0.0f);
        if (comparing && now < before) {
            cd.form = Form::Comparison;
            cd.args = {before, now};
        } else {
            cd.args = {now};
        }
        lines.push_back(std::move(cd));
    }
    if (skill.range > 0.0f && skill.targetType != SkillTargetType::Self) {
        SkillLevelLine range{Kind::Range};
        range.args = {skill.range};
        lines.push_back(std::move(range));
    }
    if (skill.effectRadius > 0.0f) {
        SkillLevelLine radius{Kind::Radius};
        radius.args = {skill.effectRadius};
        lines.push_back(std::move(radius));
    }
    // One positive number is enough, so a skill that starts at 0 and grows still gets its line at
    // level 1.
    if (skill.baseValue > 0.0f || skill.valuePerLevel > 0.0f) {
        SkillLevelLine effect{Kind::Effect};
        effect.compared = comparing;
        if (skill.skillId == SkillId::HPRecovery || skill.skillId == SkillId::MPRecovery) {
            effect.form = Form::Recovery;
        } else if (skill.valueType == SkillValueType::BuffValue) {
            effect.form = Form::AreaBuff;
        } else {
            effect.form = Form::SkillEffect;
            // Growth starts after level 1. With base 100 and 20 per level, level 3 gives 100 + 20
            // x 2 = 140 and the previous value is 100 + 20 x 1 = 120. At level 1 previousValue
            // would lie one step below the base, but compared is false there and it goes unread.
            effect.value = skill.baseValue + skill.valuePerLevel * static_cast<float>(level - 1);
            effect.previousValue = skill.baseValue + skill.valuePerLevel * static_cast<float>(level - 2);
        }
        effect.level = level;
        effect.previousLevel = prev;
        lines.push_back(std::move(effect));
    }
    if (auto scaling = SkillTextUtility::GetStatBonusDescription(skill); scaling && !scaling->empty()) {
        SkillLevelLine line{Kind::StatScaling};
        line.text = std::move(*scaling);
        lines.push_back(std::move(line));
    }
    if (skill.HasLevelEffects()) {
        for (const SkillLevelEffect& e : skill.levelEffects) {
            if (e.effectType == SkillLevelEffectType::None) continue;
            std::string text = comparing ? e.GetTooltipTextWithComparison(prev, level) : e.GetTooltipText(level, -1);
            // An effect with nothing to say at this level is dropped; otherwise the tooltip would
            // show a bare bullet.
            if (text.empty()) continue;
            SkillLevelLine line{Kind::LevelEffect};
            line.text = std::move(text);
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::int32_t SkillMaxLevel(const LearnableSkill* learnable) {
    return learnable != nullptr ? learnable->maxSkillLevel : kDefaultSkillMaxLevel;
}

SkillRequirements SkillRequirementsOf(std::int32_t level, bool learned, const LearnableSkill* learnable,
                                      const SkillRequirementContext& context) {
    SkillRequirements out;
    const bool hubGold = context.hasDataManager && context.hasResourceManager;
    if (learned) {
        out.upgradeHeading = true;
        const std::int32_t maxLevel = SkillMaxLevel(learnable);
        if (level < maxLevel) {
            out.nextLevelSection = true;
            // The next upgrade charges the entry's gold per current level.
            const std::int64_t perLevel = learnable != nullptr ? learnable->goldPerLevel : kDefaultUpgradeGoldPerLevel;
            // The multiplication runs in 64 bits because perLevel is 64-bit. With the default 500,
            // going from level 3 to 4 costs 1500.
            const std::int64_t cost = perLevel * level;
            out.lines.push_back({SkillRequirementKind::UpgradeCost, hubGold && context.gold >= cost, cost});
        } else {
            out.lines.push_back({SkillRequirementKind::MaxLevel, true, maxLevel});
        }
        return out;
    }
    const std::int64_t account = learnable != nullptr ? learnable->requiredAccountLevel : kDefaultRequiredAccountLevel;
    out.lines.push_back(
        {SkillRequirementKind::AccountLevel, context.hasDataManager && context.accountLevel >= account, account});
    // A requirement of zero or less adds no line. When there is one, a missing hero record counts
    // as unmet.
    if (learnable != nullptr && learnable->requiredHeroEnhanceLevel > 0) {
        const std::int64_t required = learnable->requiredHeroEnhanceLevel;
        out.lines.push_back({SkillRequirementKind::HeroEnhanceLevel,
                             context.heroEnhanceLevel && *context.heroEnhanceLevel >= required, required});
    }
    const std::int64_t gold = learnable != nullptr ? learnable->goldCost : kDefaultLearnGold;
    out.lines.push_back({SkillRequirementKind::Gold, hubGold && context.gold >= gold, gold});
    return out;
}

std::pair<bool, LearnBlock> CanLearnSkill(const LearnableSkill* learnable, const SkillRequirementContext& context) {
    const std::int32_t account = learnable != nullptr ? learnable->requiredAccountLevel : kDefaultRequiredAccountLevel;
    if (context.hasDataManager && context.accountLevel < account) return {false, LearnBlock::AccountLevel};
    // Reached only once the account level has not blocked, so when both requirements fail the
    // account level is the reason given.
    if (learnable == nullptr || learnable->requiredHeroEnhanceLevel <= 0) return {true, LearnBlock::None};
    if (context.heroEnhanceLevel && *context.heroEnhanceLevel >= learnable->requiredHeroEnhanceLevel) {
        return {true, LearnBlock::None};
    }
    return {false, LearnBlock::HeroEnhanceLevel};
}

// The canvas origin is its centre, so the edges lie at plus and minus half its size. On a 1920 x
// 1080 canvas with the default panel, a click at (800, 0) would reach x = 1100, past 960, so x
// becomes 960 - 300 - 10 = 650.
engine::Vector2 PlaceSkillTooltip(engine::Vector2 local, float canvasWidth, float canvasHeight,
                                  const SkillTooltipSize& size) {
    float x = local.x;
    float y = local.y + size.offsetY;
    const float half = size.width / 2.0f;
    if (x + half > canvasWidth / 2.0f) {
        x = canvasWidth / 2.0f - half - size.offsetX;
    } else if (x - half < -canvasWidth / 2.0f) {
        x = -canvasWidth / 2.0f + half + size.offsetX;
    }
    if (y + size.height > canvasHeight / 2.0f) {
        // Below the click, but not past the bottom edge.
        y = local.y - size.height - size.offsetY;
        // The same click first gives y = 10 and a top at 810, past 540. Moving below gives -810,
        // under the bottom edge at -540, so y ends at -530.
        if (y < -canvasHeight / 2.0f) y = -canvasHeight / 2.0f + size.offsetY;
    }
    return {x, y};
}

}  // namespace game
