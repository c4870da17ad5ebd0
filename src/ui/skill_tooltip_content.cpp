#include "ui/skill_tooltip_content.h"

#include "rules/hero_skill_data.h"

namespace game {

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
    if (learnable == nullptr || learnable->requiredHeroEnhanceLevel <= 0) return {true, LearnBlock::None};
    if (context.heroEnhanceLevel && *context.heroEnhanceLevel >= learnable->requiredHeroEnhanceLevel) {
        return {true, LearnBlock::None};
    }
    return {false, LearnBlock::HeroEnhanceLevel};
}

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
        if (y < -canvasHeight / 2.0f) y = -canvasHeight / 2.0f + size.offsetY;
    }
    return {x, y};
}

}  // namespace game
