// The strike of a damage skill on one unit.
#include "combat/skill_damage_effect.h"

#include "combat/combat_effect_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/damageable.h"
#include "combat/hero_processor.h"
#include "combat/monster_processor.h"
#include "combat/status_effect_receiver.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "rules/combat_calculator.h"
#include "rules/enum_names.h"
#include "rules/number_rules.h"
#include "rules/skill_instance.h"
#include "rules/unit_stats.h"

namespace game {

namespace {

// Null when the unit's object has no such component, which is how the callers tell heroes from
// monsters.
HeroProcessor* HeroOf(const IDamageable& unit) { return unit.SceneObject().GetComponent<HeroProcessor>(); }
MonsterProcessor* MonsterOf(const IDamageable& unit) { return unit.SceneObject().GetComponent<MonsterProcessor>(); }

}  // namespace

HeroProcessor* SkillDamageEffect::Caster() const { return caster.Get(); }

float SkillDamageEffect::DamageNumberHeightOf(const IDamageable& unit) {
    if (const HeroProcessor* hero = HeroOf(unit)) return hero->GetDamageNumberYOffset();
    if (const MonsterProcessor* monster = MonsterOf(unit)) return monster->GetDamageNumberYOffset();
    return 0.0f;
}

// The level is taken here, at the cast, and every later strike and stun of this effect reads it
// from the effect and not from the skill instance.
void SkillDamageEffect::SetCast(HeroProcessor& hero, const SkillInstance& skill) {
    caster = &hero;
    skillData = skill.skillData;
    skillLevel = skill.skillLevel;
}

void SkillDamageEffect::ClearCast() {
    caster.Reset();
    skillData.reset();
    skillLevel = 1;
}

// Works out hit, critical and base damage without touching the target. A side whose stats cannot
// be found fights with default UnitStats, and its level stays 1 when it has no processor either,
// so the calculator always gets two valid references.
CombatResult SkillDamageEffect::ResolveStrike(IDamageable& target) {
    HeroProcessor* hero = caster.Get();
    const UnitStats none;
    const UnitStats* attacker = hero != nullptr ? hero->GetUnitStats() : nullptr;
    const int attackerLevel = hero != nullptr ? hero->GetEffectiveLevel() : 1;
    const UnitStats* defender = nullptr;
    int defenderLevel = 1;
    if (HeroProcessor* struck = HeroOf(target)) {
        defender = struck->GetUnitStats();
        defenderLevel = struck->GetEffectiveLevel();
    } else if (const MonsterProcessor* monster = MonsterOf(target)) {
        defender = &monster->GetUnitStats();
        defenderLevel = monster->Level();
    }
    const ElementType element = skillData != nullptr ? skillData->elementType : ElementType::None;
    engine::Random& random = engine::World::Current().random();
    // Only Physical takes the physical formula; every other damage type, and a missing skill,
    // falls through to the magical one.
    if (skillData != nullptr && skillData->damageType == SkillDamageType::Physical) {
        return CombatCalculator::ResolvePhysicalAttack(attacker != nullptr ? *attacker : none,
                                                       defender != nullptr ? *defender : none, attackerLevel,
                                                       defenderLevel, element, random);
    }
    return CombatCalculator::ResolveMagicalAttack(attacker != nullptr ? *attacker : none,
                                                  defender != nullptr ? *defender : none, attackerLevel, defenderLevel,
                                                  element, random);
}

// Rolls the attack, scales the damage by the skill, deals it and shows the hit effect. The
// damageType argument goes to TakeDamage only; the formula is chosen by the skill's own damage
// type in ResolveStrike. isHit is set only past the miss check, and callers use it to decide
// whether to go on.
SkillDamageEffect::Strike SkillDamageEffect::StrikeTarget(IDamageable& target, game::DamageType damageType) {
    Strike strike;
    if (target.IsDead() || skillData == nullptr) return strike;
    HeroProcessor* hero = caster.Get();
    const CombatResult result = ResolveStrike(target);
    // Read before the damage is dealt, so the hit effect appears where the target stood when
    // struck, whatever its reaction to the damage does.
    const engine::Vector3 at = target.Placement().position();
    if (!result.IsHit) {
        if (DamageNumberManager* numbers = DamageNumberManager::Instance(); numbers != nullptr && hero != nullptr) {
            numbers->SpawnText(at, HeroProcessor::kMissText, game::DamageType::Normal, DamageNumberHeightOf(target),
                               &hero->gameObject());
        }
        return strike;
    }
    // Kept as a float until R turns it into the final whole number, so the scaling works on the
    // unrounded product: a result of 120 with a skill value of 1.5 becomes 180. Value types other
    // than Multiplier leave the formula damage as it is.
    float d = static_cast<float>(result.Damage);
    switch (skillData->valueType) {
    case SkillValueType::Multiplier:
        d = d * skillData->CalculateValue(skillLevel, hero != nullptr ? hero->GetFinalStats() : Stats());
        break;
    case SkillValueType::PercentageMax:
        engine::Log::Warning("skill {}: a damage skill of value type {} deals its formula damage unscaled",
                             ToString(skillData->skillId), ToString(skillData->valueType));
        break;
    default:
        break;
    }
    strike.isHit = true;
    strike.damage = R(d);
    strike.isCritical = result.IsCritical;
    // The closing false marks this as a direct hit, not damage over time. Without a caster the
    // damage still lands, but with no attacker to credit.
    target.TakeDamage(strike.damage, hero != nullptr ? &hero->gameObject() : nullptr, damageType, result.IsCritical,
                      false);
    // A negative index means the skill has no hit effect; 0 is a valid one.
    if (skillData->skillHitEffectIndex >= 0) {
        if (CombatEffectManager* effects = CombatEffectManager::Instance()) {
            effects->PlayHitEffect(skillData->skillHitEffectIndex, at, result.IsCritical, skillData->hitEffectYOffset);
        }
    }
    return strike;
}

// False only for an unusable duration, which makes SingleTargetDamageEffect end its sequence. A
// target without a status receiver is not stunned but still gives true, so its further hits go on.
bool SkillDamageEffect::StunTarget(IDamageable& target) {
    const float seconds = skillData != nullptr ? skillData->GetLevelEffectValue(SkillLevelEffectType::StunDuration, skillLevel) : 0.0f;
    // Written as a negation so that a NaN duration is refused along with zero and negative ones.
    if (!(seconds > 0.0f)) {
        engine::Log::Error("skill {}: its stun duration at level {} is missing or not positive; no stun",
                           skillData != nullptr ? ToString(skillData->skillId) : std::string("?"), skillLevel);
        return false;
    }
    HeroProcessor* hero = caster.Get();
    if (auto* receiver = target.SceneObject().GetComponent<IStatusEffectReceiver>()) {
        receiver->ApplyStatusEffect(StatusEffectType::Stun, seconds, hero != nullptr ? &hero->gameObject() : nullptr);
    }
    return true;
}

}  // namespace game
