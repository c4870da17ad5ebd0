// Skill values, MP costs, cooldowns and level-effect lookups.
#include "rules/skill_data.h"

#include "rules/number_rules.h"
#include "rules/skill_caster.h"
#include "rules/skill_text_utility.h"
#include "rules/stats.h"

namespace game {

namespace {

// `value` lowered by `perLevel` for each level above 1, in percent or absolute.
float Reduced(float value, ReductionType type, float perLevel, int skillLevel) {
    // The growth is linear, not compounded: at level 4 with perLevel 5 the reduction is 15, so a
    // value of 200 becomes 185 as Absolute and 170 as Percentage. The result has no lower bound
    // here and can turn negative; both callers apply their own floor.
    const float reduction = perLevel * static_cast<float>(skillLevel - 1);
    if (type == ReductionType::Absolute) return value - reduction;
    if (type == ReductionType::Percentage) return value * (1.0f - reduction / 100.0f);
    // A stored type number outside the enumeration leaves the value unreduced.
    return value;
}

}  // namespace

float SkillData::CalculateValue(int skillLevel, const Stats& casterStats) const {
    // With baseValue 1.5 and valuePerLevel 0.1, level 3 gives 1.7. A statScaling of 0.01 on an
    // attribute of 20 then adds 0.2, for 1.9.
    float value = baseValue + valuePerLevel * static_cast<float>(skillLevel - 1);
    if (statScaling > 0.0f) {
        value = value + statScaling * static_cast<float>(SkillTextUtility::GetStatValue(casterStats, scalingStat));
    }
    return value;
}

int SkillData::CalculateMPCost(int skillLevel, const ISkillCaster* caster) const {
    float cost = static_cast<float>(mpCost);
    // The percentage is turned into MP before the level reduction, so an Absolute reduction takes
    // MP points, not percentage points: 10 percent of 250 MP is 25, and 2 per level at level 3
    // leaves 21.
    if (caster != nullptr && (mpCostType == MPCostType::PercentageMax || mpCostType == MPCostType::PercentageCurrent)) {
        const int mp = mpCostType == MPCostType::PercentageMax ? caster->GetMaxMP() : caster->GetCurrentMP();
        cost = static_cast<float>(mp * mpCost) / 100.0f;
    }
    if (useMPCostReduction && skillLevel >= 2 && mpCostReductionPerLevel > 0.0f) {
        cost = Reduced(cost, mpCostReductionType, mpCostReductionPerLevel, skillLevel);
    }
    // Rounding comes last so that fractions survive the reduction. The clamp matters for large
    // reductions: a cost of 20 lowered by 10 per level is -10 at level 4 and becomes 0.
    const int rounded = R(cost);
    return rounded < 0 ? 0 : rounded;
}

float SkillData::CalculateCooldown(int skillLevel, float cooldownReduction) const {
    float cd = cooldown;
    if (useCooldownReduction && skillLevel >= 2 && cooldownReductionPerLevel > 0.0f) {
        cd = Reduced(cd, cooldownReductionType, cooldownReductionPerLevel, skillLevel);
    }
    // The caster's fraction applies to what the level reduction left: 10 seconds at 5 percent per
    // level is 9 at level 3, and a fraction of 0.2 makes it 7.2.
    const float reduced = (1.0f - cooldownReduction) * cd;
    // The floor also holds for a skill authored with no cooldown and for a caster fraction of 1 or
    // more.
    return reduced > kMinCooldown ? reduced : kMinCooldown;
}

const SkillLevelEffect* SkillData::GetLevelEffect(SkillLevelEffectType type) const {
    for (const SkillLevelEffect& effect : levelEffects) {
        // The pointer refers into levelEffects, so it is valid only while this skill lives and
        // that list is unchanged.
        if (effect.effectType == type) return &effect;
    }
    return nullptr;
}

float SkillData::GetLevelEffectValue(SkillLevelEffectType type, int skillLevel) const {
    const SkillLevelEffect* effect = GetLevelEffect(type);
    // A result of 0 does not prove the effect is absent, since an existing effect also gives 0 at
    // level 0 and below. Use GetLevelEffect to tell the two apart.
    return effect != nullptr ? effect->CalculateValue(skillLevel) : 0.0f;
}

const std::string& SkillData::GetLocalizedName(std::string_view languageCode) const {
    return GetLocalizedName(platform::LanguageOfCode(languageCode));
}

const std::string& SkillData::GetLocalizedName(platform::TextLanguage language) const {
    switch (language) {
        case platform::TextLanguage::English:
            if (!skillNameEn.empty()) return skillNameEn;
            break;
        case platform::TextLanguage::Japanese:
            if (!skillNameJp.empty()) return skillNameJp;
            break;
        case platform::TextLanguage::Default: break;
    }
    return skillName;
}

}  // namespace game
