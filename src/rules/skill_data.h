// One skill of the game, authored as content: its texts, how it targets and costs, its value,
// cooldown and per-level numbers, and the presentation the combat runtime reads (effect
// template, sound, hit effect). Shared read-only by every hero that learns it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization.h"
#include "rules/fwd.h"
#include "rules/skill_activation_condition.h"
#include "rules/skill_level_effect.h"
#include "rules/skill_types.h"

namespace game {

class SkillData {
public:
    game::SkillId skillId = game::SkillId::HPRecovery;
    std::string skillName;  // default language
    std::string skillNameEn;
    std::string skillNameJp;
    std::string description;  // default language
    std::string descriptionEn;
    std::string descriptionJp;
    std::string icon;  // the content name of the skill's picture
    SkillType skillType = SkillType::Active;
    SkillTargetType targetType = SkillTargetType::Self;
    bool spawnAtCaster = false;  // the effect object stands at the caster instead of the target
    SkillDamageType damageType = SkillDamageType::Magic;
    ElementType elementType = ElementType::None;
    MPCostType mpCostType = MPCostType::Fixed;
    int mpCost = 0;  // MP, or percent of the caster's maximum or current MP
    bool useMPCostReduction = false;
    ReductionType mpCostReductionType = ReductionType::Percentage;
    float mpCostReductionPerLevel = 0.0f;  // per level above 1
    float cooldown = 5.0f;                 // seconds at level 1
    float castTime = 0.0f;                 // seconds
    bool useCooldownReduction = false;
    ReductionType cooldownReductionType = ReductionType::Percentage;
    float cooldownReductionPerLevel = 0.0f;  // per level above 1
    float range = 5.0f;                      // greatest caster-to-target distance of an Enemy skill
    float effectRadius = 0.0f;               // shown in the tooltip only
    SkillValueType valueType = SkillValueType::Multiplier;
    float baseValue = 0.0f;      // at level 1
    float valuePerLevel = 0.0f;  // per level above 1
    float statScaling = 0.0f;    // factor on the caster's scalingStat
    StatType scalingStat = StatType::None;
    std::string skillEffectPrefab;                     // the content name of the template spawned per cast
    std::shared_ptr<const PassiveSkill> passiveSkill;  // the effect of a Passive skill
    int skillSoundIndex = -1;                          // negative: no sound
    SoundPlayPosition soundPosition = SoundPlayPosition::Target;
    float effectSpawnYOffset = 0.5f;
    int skillHitEffectIndex = -1;  // negative: no hit effect
    float hitEffectYOffset = 1.0f;
    float aiPriority = 1.0f;  // rank in the hero's automatic choice
    std::vector<SkillActivationCondition> activationConditions;
    std::vector<SkillLevelEffect> levelEffects;

    // baseValue grown per level above 1, plus statScaling times the caster's scalingStat when
    // statScaling is above 0. No rounding and no bounds.
    [[nodiscard]] float CalculateValue(int skillLevel, const Stats& casterStats) const;
    // The MP a cast costs, never negative. A percentage cost without a caster is mpCost.
    [[nodiscard]] int CalculateMPCost(int skillLevel, const ISkillCaster* caster) const;
    // Seconds, never below 0.5; `cooldownReduction` is the caster's fraction.
    [[nodiscard]] float CalculateCooldown(int skillLevel, float cooldownReduction) const;

    // The first level effect of this type, or null.
    [[nodiscard]] const SkillLevelEffect* GetLevelEffect(SkillLevelEffectType type) const;
    // That effect's value at the level; 0 without one.
    [[nodiscard]] float GetLevelEffectValue(SkillLevelEffectType type, int skillLevel) const;
    [[nodiscard]] bool HasLevelEffects() const { return !levelEffects.empty(); }

    // The name for a language code: English or Japanese when that name is not empty, else the
    // default-language name.
    [[nodiscard]] const std::string& GetLocalizedName(std::string_view languageCode) const;
    [[nodiscard]] const std::string& GetLocalizedName(platform::TextLanguage language) const;

    // The lowest cooldown any reduction leaves.
    static constexpr float kMinCooldown = 0.5f;
};

}  // namespace game
