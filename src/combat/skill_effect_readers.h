// Template readers of the skill effect components and of the skill catalogue.
#pragma once

namespace engine {
class TemplateFields;
class World;
}  // namespace engine

namespace game {

class AreaBuffSkillEffect;
class AreaDamageEffect;
class AreaHealSkillEffect;
class RecoverySkillEffect;
class SingleTargetDamageEffect;

// "AreaDamageEffect" and "SingleTargetDamageEffect" with their authored fields (damageType by
// name), the three friendly effects with theirs (buffType by name), and "SkillManager" (no fields: it takes the
// installed content).
void RegisterSkillEffectReaders(engine::World& world);

// The authored fields of the two damage effects, for a reader of a component derived from one.
void ReadAreaDamageEffectFields(AreaDamageEffect& effect, const engine::TemplateFields& f);
void ReadSingleTargetDamageEffectFields(SingleTargetDamageEffect& effect, const engine::TemplateFields& f);
// The same for the friendly effects.
void ReadAreaHealSkillEffectFields(AreaHealSkillEffect& effect, const engine::TemplateFields& f);
void ReadRecoverySkillEffectFields(RecoverySkillEffect& effect, const engine::TemplateFields& f);
void ReadAreaBuffSkillEffectFields(AreaBuffSkillEffect& effect, const engine::TemplateFields& f);

}  // namespace game
