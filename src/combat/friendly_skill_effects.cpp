// The friendly skill effects as the dispatch reaches them; their work comes with their own
// fields.
//
// Interim: until a friendly effect does its work and returns on its own timer, Initialize gives
// its object straight back to the pool, so that heroes casting recovery, heal and buff skills do
// not keep one more pooled object out with every cast.
#include "combat/area_buff_skill_effect.h"
#include "combat/area_heal_skill_effect.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/recovery_skill_effect.h"

namespace game {
namespace {

void GiveBack(engine::Component& effect) { AutoObjectPoolManager::Instance().Despawn(&effect.gameObject()); }

}  // namespace

void AreaHealSkillEffect::Initialize(HeroProcessor&, const engine::Vector3&, const SkillInstance&) { GiveBack(*this); }

void AreaBuffSkillEffect::Initialize(HeroProcessor&, const engine::Vector3&, const SkillInstance&) { GiveBack(*this); }

void RecoverySkillEffect::Initialize(HeroProcessor&, int, bool, const SkillData&) { GiveBack(*this); }

}  // namespace game
