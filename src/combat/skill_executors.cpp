// The executors of the skill dispatch and their common spawn step.
#include "combat/skill_executors.h"

#include <string>

#include "combat/area_buff_skill_effect.h"
#include "combat/area_damage_effect.h"
#include "combat/area_heal_skill_effect.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/damageable.h"
#include "combat/hero_processor.h"
#include "combat/recovery_skill_effect.h"
#include "combat/single_target_damage_effect.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object_template.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "rules/enum_names.h"
#include "rules/number_rules.h"
#include "rules/skill_data.h"
#include "rules/skill_instance.h"
#include "rules/skill_text_utility.h"
#include "rules/unit_stats.h"

namespace game {

namespace {

// The skill's effect object at `point` (raised by the skill's spawn offset), carrying T; null
// when there is no template, the pool gives none or the object lacks T (then it goes back).
template <typename T>
T* SpawnEffect(const SkillData& skill, const engine::Vector3& point, const char* what) {
    const std::string name = ToString(skill.skillId);
    engine::TemplateRef prefab;
    // An empty template name is not looked up at all; it leaves prefab unset and so ends in the
    // same error as a name that is not found.
    if (!skill.skillEffectPrefab.empty()) prefab = engine::TemplateLibrary::Of(engine::World::Current()).Find(skill.skillEffectPrefab);
    if (!prefab) {
        engine::Log::Error("skill {}: no {} effect template (\"{}\"); the cast has no effect", name, what,
                           skill.skillEffectPrefab);
        return nullptr;
    }
    // Only the height changes: a point of (2, 0, 5) with an offset of 1.5 spawns at (2, 1.5, 5).
    const engine::Vector3 at = point + engine::Vector3(0.0f, skill.effectSpawnYOffset, 0.0f);
    AutoObjectPoolManager& pool = AutoObjectPoolManager::Instance();
    engine::GameObject* instance = pool.Spawn(prefab, at, engine::Quaternion::identity());
    if (instance == nullptr) return nullptr;
    T* effect = instance->GetComponent<T>();
    if (effect == nullptr) {
        engine::Log::Error("skill {}: the effect template \"{}\" has no {} effect component; the cast has no effect",
                           name, skill.skillEffectPrefab, what);
        // The object came from the pool, so it is handed back there rather than destroyed. effect
        // is still null, which tells the caller that there is nothing to initialize.
        pool.Despawn(instance);
    }
    return effect;
}

// The caster's position is the fallback, so a friendly cast without a target still has a place to
// land.
engine::Vector3 FriendlyPoint(HeroProcessor& caster, const SkillData& skill, const engine::GameObject* target) {
    if (!skill.spawnAtCaster && target != nullptr) return target->transform().position();
    return caster.transform().position();
}

// The amount is worked out once, before the spawn, and handed over as a plain number, so later
// changes to the caster's stats do not alter it. isHP chooses both the maximum used in the
// calculation and what the effect is told to restore.
void ExecuteRecovery(HeroProcessor& caster, const SkillInstance& skill, bool isHP) {
    if (skill.skillData == nullptr) return;
    const int amount = RecoverySkillExecutor::CalculateRecoveryAmount(skill, caster, isHP);
    if (auto* effect = SpawnEffect<RecoverySkillEffect>(*skill.skillData, caster.transform().position(), "recovery")) {
        effect->Initialize(caster, amount, isHP, *skill.skillData);
    }
}

}  // namespace

void RecoverySkillExecutor::ExecuteHPRecovery(HeroProcessor& caster, const SkillInstance& skill) {
    ExecuteRecovery(caster, skill, true);
}

void RecoverySkillExecutor::ExecuteMPRecovery(HeroProcessor& caster, const SkillInstance& skill) {
    ExecuteRecovery(caster, skill, false);
}

// The amount is built in a fixed order: level, attribute, then value type. With base 10, 5 per
// level, level 3, scaling 0.5 and an attribute of 40, it is 10 + 5 × 2 = 20, then 20 + 0.5 × 40 =
// 40. As a percentage of a maximum of 500 that gives 200.
int RecoverySkillExecutor::CalculateRecoveryAmount(const SkillInstance& skill, HeroProcessor& caster, bool isHP) {
    if (skill.skillData == nullptr) return 0;
    const SkillData& data = *skill.skillData;
    float amount = data.baseValue + data.valuePerLevel * static_cast<float>(skill.skillLevel - 1);
    // The attribute is added before the value type is applied. For a percentage skill it therefore
    // adds percentage points, and for a multiplier it raises the factor, rather than adding flat
    // points to the result.
    if (data.statScaling > 0.0f && data.scalingStat != StatType::None) {
        amount = amount + data.statScaling *
                              static_cast<float>(SkillTextUtility::GetStatValue(caster.GetBaseStats(), data.scalingStat));
    }
    const UnitStats* stats = caster.GetUnitStats();
    switch (data.valueType) {
    case SkillValueType::PercentageMax: {
        // The unit stats take precedence; the hero's own maximums serve only when it has none.
        const int maximum = stats != nullptr ? (isHP ? stats->MaxHP : stats->MaxMP) : (isHP ? caster.GetMaxHP() : caster.GetMaxMP());
        amount = amount * static_cast<float>(maximum) / 100.0f;
        break;
    }
    case SkillValueType::Multiplier:
        // Without unit stats the factor is 0, and so is the amount.
        amount = amount * static_cast<float>(stats != nullptr ? stats->MagicalAttack : 0);
        break;
    // Any other value type takes the amount as a flat number of points.
    default:
        break;
    }
    // Rounding comes last, on the finished amount, so fractions from the level and attribute steps
    // still count. A half goes to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
    return R(amount);
}

void DamageSkillExecutor::ExecuteSingleTargetDamage(HeroProcessor& caster, const SkillInstance& skill,
                                                    engine::GameObject* target) {
    if (skill.skillData == nullptr || target == nullptr) return;
    IDamageable* damageable = target->GetComponent<IDamageable>();
    // The target may have died or been deactivated since the cast began. The cast then ends
    // without a message, and the cooldown that ExecuteSkill started keeps running.
    if (damageable == nullptr || damageable->IsDead() || !target->activeInHierarchy()) return;
    // This decides only where the effect object appears; the strike still goes to the target,
    // which is passed to Initialize separately.
    const engine::Vector3 point =
        skill.skillData->spawnAtCaster ? caster.transform().position() : target->transform().position();
    if (auto* effect = SpawnEffect<SingleTargetDamageEffect>(*skill.skillData, point, "single-target damage")) {
        effect->Initialize(caster, *damageable, skill);
    }
}

void DamageSkillExecutor::ExecuteAreaDamage(HeroProcessor& caster, const SkillInstance& skill,
                                            const engine::Vector3& point) {
    if (skill.skillData == nullptr) return;
    // For a skill that spawns at its caster the given point is ignored.
    const engine::Vector3 at = skill.skillData->spawnAtCaster ? caster.transform().position() : point;
    if (auto* effect = SpawnEffect<AreaDamageEffect>(*skill.skillData, at, "area damage")) {
        // The centre is read back from the spawned object instead of reusing at, so it includes
        // the height offset that SpawnEffect added.
        effect->Initialize(caster, effect->transform().position(), skill);
    }
}

// The target only helps to choose the place. Initialize receives the caster, a position and the
// skill, but not the target.
void BuffSkillExecutor::ExecuteAreaHeal(HeroProcessor& caster, const SkillInstance& skill,
                                        const engine::GameObject* target) {
    if (skill.skillData == nullptr) return;
    if (auto* effect = SpawnEffect<AreaHealSkillEffect>(*skill.skillData, FriendlyPoint(caster, *skill.skillData, target), "area heal")) {
        effect->Initialize(caster, effect->transform().position(), skill);
    }
}

// This takes the same path as the area heal, with another effect component required on the
// template.
void BuffSkillExecutor::ExecuteAreaBuff(HeroProcessor& caster, const SkillInstance& skill,
                                        const engine::GameObject* target) {
    if (skill.skillData == nullptr) return;
    if (auto* effect = SpawnEffect<AreaBuffSkillEffect>(*skill.skillData, FriendlyPoint(caster, *skill.skillData, target), "area buff")) {
        effect->Initialize(caster, effect->transform().position(), skill);
    }
}

// No effect is spawned and the caster is left alone. The skill data is checked only so that the
// warning can print "?" in place of a missing id.
void BuffSkillExecutor::ExecuteSelfBuff(HeroProcessor&, const SkillInstance& skill) {
    engine::Log::Warning("skill {}: a self buff is not available",
                         skill.skillData != nullptr ? ToString(skill.skillData->skillId) : std::string("?"));
}

void BuffSkillExecutor::ExecuteSingleTargetBuff(HeroProcessor&, const SkillInstance& skill, const engine::GameObject*) {
    engine::Log::Warning("skill {}: a single-target buff is not available",
                         skill.skillData != nullptr ? ToString(skill.skillData->skillId) : std::string("?"));
}

}  // namespace game
