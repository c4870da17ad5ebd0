// The shipped skills name effect templates that exist and carry the component their cast
// operation places, and each template builds from its fields.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/area_buff_skill_effect.h"
#include "combat/area_damage_effect.h"
#include "combat/area_heal_skill_effect.h"
#include "combat/poolable_object.h"
#include "combat/recovery_skill_effect.h"
#include "combat/single_target_damage_effect.h"
#include "engine/instantiate.h"
#include "engine/particle_system.h"
#include "rules/enum_names.h"
#include "support/arena_world.h"

namespace game {
namespace {

TEST(ShippedCombatContent, EverySkillNamesATemplateWithTheEffectItsCastPlaces) {
    testing_support::ArenaWorld arena;
    enum class Effect { Recovery, SingleTarget, Area, Heal, Buff };
    // The meteor is cast by the Thunder God set's proc, which places an area effect.
    const std::map<SkillId, Effect> expected{
        {SkillId::HPRecovery, Effect::Recovery},    {SkillId::MPRecovery, Effect::Recovery},
        {SkillId::PowerShot, Effect::SingleTarget}, {SkillId::Strike, Effect::SingleTarget},
        {SkillId::JudgementRay, Effect::Area},      {SkillId::ToxicCloud, Effect::Area},
        {SkillId::CurseOfWeakness, Effect::Area},   {SkillId::DivinePunishment, Effect::Area},
        {SkillId::MeteorFall, Effect::Area},        {SkillId::Meteor, Effect::Area},
        {SkillId::BlessingOfLife, Effect::Heal},    {SkillId::SmokeScreen, Effect::Buff}};
    int checked = 0;
    for (const auto& skill : testing_support::ShippedAssets::Get().game->skills) {
        SCOPED_TRACE(ToString(skill->skillId));
        const auto it = expected.find(skill->skillId);
        // A skill outside the table must be passive, so a new active skill fails here until its
        // effect is added to the table.
        if (it == expected.end()) {
            EXPECT_EQ(skill->skillType, SkillType::Passive);
            continue;
        }
        const engine::TemplateRef prefab = engine::TemplateLibrary::Of(arena.world).Find(skill->skillEffectPrefab);
        // The template is dereferenced next, so a missing one ends the whole test and not just
        // this skill.
        ASSERT_TRUE(prefab) << skill->skillEffectPrefab;
        engine::GameObject& object = engine::Instantiate(*prefab);
        // The pool tells the first poolable component of the root: the effect itself.
        const auto poolables = object.GetComponents<PoolableObject>();
        ASSERT_FALSE(poolables.empty());
        // A cross cast from the poolable interface to the component base, from which the cases
        // below cast to their own class. If it gives null, those casts give null too and the
        // checks fail.
        engine::Component* first = dynamic_cast<engine::Component*>(poolables.front());
        switch (it->second) {
        case Effect::Recovery: EXPECT_NE(dynamic_cast<RecoverySkillEffect*>(first), nullptr); break;
        case Effect::SingleTarget: EXPECT_NE(dynamic_cast<SingleTargetDamageEffect*>(first), nullptr); break;
        case Effect::Area: {
            const auto* area = dynamic_cast<AreaDamageEffect*>(first);
            // The flags are read through this pointer, so a wrong component has to stop the test
            // first.
            ASSERT_NE(area, nullptr);
            // The extras the template switches on have their level values in the skill.
            if (area->applyStun) {
                EXPECT_NE(skill->GetLevelEffect(SkillLevelEffectType::StunDuration), nullptr);
            }
            if (area->applyDoT) {
                EXPECT_NE(skill->GetLevelEffect(SkillLevelEffectType::DotDamagePerTick), nullptr);
            }
            if (area->applyDefenseReduction) {
                EXPECT_NE(skill->GetLevelEffect(SkillLevelEffectType::DefenseReduction), nullptr);
            }
            break;
        }
        case Effect::Heal: {
            const auto* heal = dynamic_cast<AreaHealSkillEffect*>(first);
            ASSERT_NE(heal, nullptr);
            // Without a single heal, or with both HP and MP switched off, the cast would restore
            // nothing.
            EXPECT_GT(heal->totalHeals, 0);
            EXPECT_TRUE(heal->healHP || heal->healMP);
            break;
        }
        case Effect::Buff: {
            const auto* buff = dynamic_cast<AreaBuffSkillEffect*>(first);
            ASSERT_NE(buff, nullptr);
            // The buff's life comes from the skill's level values.
            EXPECT_NE(skill->GetLevelEffect(SkillLevelEffectType::BuffDuration), nullptr);
            // With a delay of 1.5 and a life of 1.0, for example, the object would be gone before
            // the buff landed.
            EXPECT_LT(buff->initialDelay, buff->additionalDuration) << "the buff lands before the object goes";
            break;
        }
        }
        EXPECT_FALSE(object.GetComponentsInChildren<engine::ParticleSystem>().empty());
        // Each instance is removed before the next skill, so effects do not pile up in the shared
        // world.
        engine::Destroy(object);
        ++checked;
    }
    // The loop walks the shipped skills, so an entry of the table that is not shipped is never
    // visited. Only this count of 12 reveals it.
    EXPECT_EQ(checked, static_cast<int>(expected.size()));
}

TEST(ShippedCombatContent, ADamageTypeIsNamedAndAnUnknownNameStopsTheBuild) {
    testing_support::ArenaWorld arena;
    // Builds a template with one component in which just the damage type varies, so the two cases
    // below differ in nothing but that name.
    auto make = [](const char* damageType) {
        const nlohmann::json description{
            {"components", {{{"type", "AreaDamageEffect"}, {"fields", {{"damageType", damageType}, {"totalHits", 2}}}}}}};
        return engine::Template::Parse(description, "probe", "probe.json");
    };
    // The valid name goes first and shows that the rest of the description is sound. The failure
    // of "Fyre" can then only come from the name.
    engine::GameObject& fire = engine::Instantiate(make("Fire"));
    EXPECT_EQ(fire.GetComponent<AreaDamageEffect>()->damageType, game::DamageType::Fire);
    EXPECT_EQ(fire.GetComponent<AreaDamageEffect>()->totalHits, 2);
    try {
        (void)engine::Instantiate(make("Fyre"));
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test by itself.
        ADD_FAILURE() << "an unknown damage type was read";
    } catch (const engine::TemplateError& e) {
        // The message has to name the field, so that whoever edits the template can find the bad
        // entry.
        EXPECT_NE(std::string(e.what()).find("damageType"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
