// Readers of the skill effect components.
#include "combat/skill_effect_readers.h"

#include <string>

#include "combat/area_buff_skill_effect.h"
#include "combat/area_damage_effect.h"
#include "combat/area_heal_skill_effect.h"
#include "combat/recovery_skill_effect.h"
#include "combat/single_target_damage_effect.h"
#include "combat/skill_manager.h"
#include "engine/component_readers.h"
#include "rules/enum_names.h"

namespace game {

namespace {

// Content names its enumerations; an unknown name stops the load naming the field.
void ReadDamageType(const engine::TemplateFields& f, game::DamageType& out) {
    // Without the field, out keeps the value the caller passed in, so the component's own default
    // damage type stands.
    if (!f.Has("damageType")) return;
    std::string name;
    f.Read("damageType", name);
    const auto parsed = ParseEnum<game::DamageType>(name);
    // Fail has to end the read here: the next line dereferences parsed, which is empty for an
    // unknown name.
    if (!parsed) f.Fail("damageType", "not a damage type: \"" + name + "\"");
    out = *parsed;
}

void ReadBuffType(const engine::TemplateFields& f, BuffType& out) {
    // As with the damage type, an absent field leaves the effect's default buff in place.
    if (!f.Has("buffType")) return;
    std::string name;
    f.Read("buffType", name);
    const auto parsed = ParseEnum<BuffType>(name);
    if (!parsed) f.Fail("buffType", "not a buff type: \"" + name + "\"");
    out = *parsed;
}

}  // namespace

// The quoted keys are what templates write, so renaming a member is free but renaming a key breaks
// the authored content that uses it.
void ReadAreaHealSkillEffectFields(AreaHealSkillEffect& e, const engine::TemplateFields& f) {
    f.Read("initialDelay", e.initialDelay);
    f.Read("healInterval", e.healInterval);
    f.Read("totalHeals", e.totalHeals);
    f.Read("healRadius", e.healRadius);
    f.Read("includePartyOnly", e.includePartyOnly);
    f.Read("maxTargets", e.maxTargets);
    f.Read("additionalDuration", e.additionalDuration);
    f.Read("healHP", e.healHP);
    f.Read("healMP", e.healMP);
}

void ReadRecoverySkillEffectFields(RecoverySkillEffect& e, const engine::TemplateFields& f) {
    f.Read("duration", e.duration);
}

// buffType is the one field here that goes through an enumeration name; the rest are read straight
// into the members.
void ReadAreaBuffSkillEffectFields(AreaBuffSkillEffect& e, const engine::TemplateFields& f) {
    f.Read("initialDelay", e.initialDelay);
    f.Read("effectInterval", e.effectInterval);
    f.Read("buffRadius", e.buffRadius);
    f.Read("maxTargets", e.maxTargets);
    ReadBuffType(f, e.buffType);
    f.Read("additionalDuration", e.additionalDuration);
}

// The switches and the indices beside them are read independently: a dotEffectIndex is stored even
// when applyDoT is false, and nothing is cross-checked here.
void ReadAreaDamageEffectFields(AreaDamageEffect& e, const engine::TemplateFields& f) {
    f.Read("initialDelay", e.initialDelay);
    f.Read("hitInterval", e.hitInterval);
    f.Read("totalHits", e.totalHits);
    f.Read("damageRadius", e.damageRadius);
    f.Read("affectMultipleTargets", e.affectMultipleTargets);
    f.Read("maxTargets", e.maxTargets);
    f.Read("additionalDuration", e.additionalDuration);
    f.Read("applyStun", e.applyStun);
    ReadDamageType(f, e.damageType);
    f.Read("applyDoT", e.applyDoT);
    f.Read("dotEffectIndex", e.dotEffectIndex);
    f.Read("applyDefenseReduction", e.applyDefenseReduction);
    f.Read("debuffEffectIndex", e.debuffEffectIndex);
    f.Read("effectInterval", e.effectInterval);
}

// The damage type goes through the same helper as the area effect's, so both accept the same names
// and reject an unknown one the same way.
void ReadSingleTargetDamageEffectFields(SingleTargetDamageEffect& e, const engine::TemplateFields& f) {
    f.Read("hitDelay", e.hitDelay);
    f.Read("multiHitDelay", e.multiHitDelay);
    f.Read("despawnDelay", e.despawnDelay);
    ReadDamageType(f, e.damageType);
    f.Read("applyStun", e.applyStun);
}

// The readers are registered with the given world's ComponentReaders, and the strings are the
// component names templates refer to.
void RegisterSkillEffectReaders(engine::World& world) {
    engine::ComponentReaders& readers = engine::ComponentReaders::Of(world);
    readers.Register<AreaDamageEffect>("AreaDamageEffect", ReadAreaDamageEffectFields);
    readers.Register<SingleTargetDamageEffect>("SingleTargetDamageEffect", ReadSingleTargetDamageEffectFields);
    readers.Register<AreaHealSkillEffect>("AreaHealSkillEffect", ReadAreaHealSkillEffectFields);
    readers.Register<RecoverySkillEffect>("RecoverySkillEffect", ReadRecoverySkillEffectFields);
    readers.Register<AreaBuffSkillEffect>("AreaBuffSkillEffect", ReadAreaBuffSkillEffectFields);
    // There is no field function because nothing is authored: SkillManager fills its list from the
    // installed content when it awakes.
    readers.Register<SkillManager>("SkillManager");
}

}  // namespace game
