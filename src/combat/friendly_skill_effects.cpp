// The friendly skill effects as the dispatch reaches them; their work comes with their own
// fields.
#include "combat/area_buff_skill_effect.h"
#include "combat/area_heal_skill_effect.h"
#include "combat/recovery_skill_effect.h"

namespace game {

void AreaHealSkillEffect::Initialize(HeroProcessor&, const engine::Vector3&, const SkillInstance&) {}

void AreaBuffSkillEffect::Initialize(HeroProcessor&, const engine::Vector3&, const SkillInstance&) {}

void RecoverySkillEffect::Initialize(HeroProcessor&, int, bool, const SkillData&) {}

}  // namespace game
