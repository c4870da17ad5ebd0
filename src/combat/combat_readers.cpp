// Readers of the combat components.
#include "combat/combat_readers.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
#include "combat/skill_manager.h"
#include "combat/skill_effect_readers.h"
#include "combat/status_effect_controller.h"
#include "rules/enum_names.h"
#include "engine/component_readers.h"

namespace game {

namespace {

// A component whose template entry has no fields of its own.
template <typename T>
void RegisterPlain(engine::ComponentReaders& readers, const char* type) {
    // The reader ignores both arguments, so fields written in such an entry are not looked at
    // here.
    readers.Register<T>(type, [](T&, const engine::TemplateFields&) {});
}

// An enumeration written by name.
template <typename E>
void ReadName(const engine::TemplateFields& f, std::string_view key, E& out) {
    // An absent key leaves `out` untouched, so the value the component already holds stands.
    if (!f.Has(key)) return;
    std::string name;
    f.Read(key, name);
    const std::optional<E> value = ParseEnum<E>(name);
    // The dereference below has no check of its own: it relies on Fail not returning when the name
    // is unknown.
    if (!value) f.Fail(key, "unknown name \"" + name + "\"");
    out = *value;
}

// Keys with one value go straight into the component. The resistances pass through a temporary
// vector, because their count has to be checked before they reach the component's array.
void ReadMonster(MonsterProcessor& m, const engine::TemplateFields& f) {
    f.Read("monsterLevel", m.monsterLevel);
    ReadName(f, "monsterElement", m.monsterElement);
    ReadName(f, "attackType", m.attackType);
    // Without the key the component keeps the modifiers it has. A list that is present but empty
    // still goes through the count check.
    if (f.Has("resistanceModifiers")) {
        std::vector<int> modifiers;
        f.Read("resistanceModifiers", modifiers);
        // With the five elements the message lists, a list of four numbers is refused. The
        // expected count follows the array itself, but the names in the message are written by
        // hand and must be kept in step with it.
        if (modifiers.size() != m.resistanceModifiers.size()) {
            f.Fail("resistanceModifiers", "expected one number per element (None, Fire, Ice, Lightning, Chaos)");
        }
        // std::copy does not check the room at its destination, so this depends on the sizes being
        // equal. The position in the list decides the element a number belongs to.
        std::copy(modifiers.begin(), modifiers.end(), m.resistanceModifiers.begin());
    }
    f.Read("baseMoveSpeed", m.baseMoveSpeed);
    f.Read("damageNumberYOffset", m.damageNumberYOffset);
    f.Read("attackRange", m.attackRange);
    f.Read("searchRadius", m.searchRadius);
    f.Read("baseAttackCooldown", m.baseAttackCooldown);
}

// The keys match the member names, but they are the templates' format: a member can be renamed
// freely, while changing a key string also means changing the templates that use it.
void ReadStatusBar(HeroStatusBar& b, const engine::TemplateFields& f) {
    f.Read("worldCanvas", b.worldCanvas);
    f.Read("statusBarContainer", b.statusBarContainer);
    f.Read("healthBar", b.healthBar);
    f.Read("manaBar", b.manaBar);
    f.Read("heroStatusContainer", b.heroStatusContainer);
    f.Read("nameText", b.nameText);
    f.Read("skillCooldownContainer", b.skillCooldownContainer);
    f.Read("skillCooldownPrefab", b.skillCooldownPrefab);
    f.Read("barHeight", b.barHeight);
    f.Read("billboardAngle", b.billboardAngle);
    f.Read("useFixedRotation", b.useFixedRotation);
    f.Read("rotationSmoothTime", b.rotationSmoothTime);
    f.Read("healthColorHigh", b.healthColorHigh);
    f.Read("healthColorMid", b.healthColorMid);
    f.Read("healthColorLow", b.healthColorLow);
    f.Read("manaColor", b.manaColor);
    f.Read("defaultNicknameColor", b.defaultNicknameColor);
    f.Read("partyMemberColor", b.partyMemberColor);
    f.Read("hostilePlayerColor", b.hostilePlayerColor);
}

}  // namespace

// The readers go to the world passed in, so each further world needs its own call. The string
// beside each type is the name it is registered under; the compiler does not check that the two
// match, so compare them when adding or renaming a component.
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
        [](HeroFormationController& c, const engine::TemplateFields& f) {
            f.Read("minDistanceBetweenHeroes", c.minDistanceBetweenHeroes);
            f.Read("avoidanceForce", c.avoidanceForce);
            f.Read("checkRadius", c.checkRadius);
            f.Read("enableFormation", c.enableFormation);
            f.Read("showDebugGizmos", c.showDebugGizmos);
        });
    readers.Register<HeroCombatController>("HeroCombatController", [](HeroCombatController& c,
                                                                      const engine::TemplateFields& f) {
        f.Read("baseAttackCooldown", c.baseAttackCooldown);
        f.Read("chaseThresholdMultiplier", c.chaseThresholdMultiplier);
        f.Read("attackThresholdMultiplier", c.attackThresholdMultiplier);
    });
    // To give one of these plain components an authored field, replace its line with a Register
    // call whose reader reads that field, as done above.
    RegisterPlain<HeroSkillController>(readers, "HeroSkillController");
    RegisterPlain<HeroStatsController>(readers, "HeroStatsController");
    RegisterPlain<HeroSetEffectController>(readers, "HeroSetEffectController");
    RegisterPlain<StatusEffectController>(readers, "StatusEffectController");
    RegisterPlain<SingleHitMotionA>(readers, "SingleHitMotionA");
    RegisterPlain<SingleHitMotionB>(readers, "SingleHitMotionB");
    RegisterPlain<SingleHitMotionC>(readers, "SingleHitMotionC");
    RegisterPlain<SingleHitMotionD>(readers, "SingleHitMotionD");
    RegisterPlain<SingleHitMotionE>(readers, "SingleHitMotionE");
    RegisterPlain<SingleHitMotionF>(readers, "SingleHitMotionF");
    RegisterPlain<DoubleHitMotionA>(readers, "DoubleHitMotionA");
    RegisterPlain<DoubleHitMotionB>(readers, "DoubleHitMotionB");
    RegisterPlain<TripleHitMotion>(readers, "TripleHitMotion");
    readers.Register<HeroStatusBar>("HeroStatusBar", ReadStatusBar);
    readers.Register<MonsterProcessor>("MonsterProcessor", ReadMonster);
    RegisterPlain<SkillManager>(readers, "SkillManager");
    // Skill-effect components are registered by their own function; calling it here lets one call
    // of this function cover them too.
    RegisterSkillEffectReaders(world);
}

}  // namespace game
