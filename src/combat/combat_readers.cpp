// Readers of the combat components.
#include "combat/combat_readers.h"

#include "combat/base_hero_motion.h"
#include "combat/effect_auto_despawn.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_formation_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_set_effect_controller.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_stats_controller.h"
#include "combat/hero_status_bar.h"
#include "combat/monster_processor.h"
#include "combat/status_effect_controller.h"
#include "engine/component_readers.h"

namespace game {

namespace {

// A component whose template entry has no fields of its own.
template <typename T>
void RegisterPlain(engine::ComponentReaders& readers, const char* type) {
    readers.Register<T>(type, [](T&, const engine::TemplateFields&) {});
}

}  // namespace

void RegisterCombatComponentReaders(engine::World& world) {
    engine::ComponentReaders& readers = engine::ComponentReaders::Of(world);
    readers.Register<EffectAutoDespawn>(
        "EffectAutoDespawn", [](EffectAutoDespawn& e, const engine::TemplateFields& f) { f.Read("duration", e.duration); });
    readers.Register<HeroProcessor>("HeroProcessor", [](HeroProcessor& h, const engine::TemplateFields& f) {
        f.Read("statusBarTemplate", h.statusBarTemplate);
        f.Read("damageNumberYOffset", h.damageNumberYOffset);
    });
    readers.Register<HeroFormationController>(
        "HeroFormationController",
        [](HeroFormationController& c, const engine::TemplateFields& f) { f.Read("enableFormation", c.enableFormation); });
    RegisterPlain<HeroCombatController>(readers, "HeroCombatController");
    RegisterPlain<HeroSkillController>(readers, "HeroSkillController");
    RegisterPlain<HeroStatsController>(readers, "HeroStatsController");
    RegisterPlain<HeroSetEffectController>(readers, "HeroSetEffectController");
    RegisterPlain<StatusEffectController>(readers, "StatusEffectController");
    RegisterPlain<BaseHeroMotion>(readers, "BaseHeroMotion");
    RegisterPlain<HeroStatusBar>(readers, "HeroStatusBar");
    RegisterPlain<MonsterProcessor>(readers, "MonsterProcessor");
}

}  // namespace game
