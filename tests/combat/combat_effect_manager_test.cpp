// Hit effects from the pool: the switch, critical scale, following a unit, timed return, bad indexes.
#include "combat/combat_effect_manager.h"

#include <gtest/gtest.h>

#include "combat/auto_object_pool_manager.h"
#include "combat/effect_auto_despawn.h"
#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/preferences.h"
#include "support/combat_world.h"
#include "support/log_capture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Plays hit effects through a CombatEffectManager and follows each instance from the pool until it
// goes back. The manager picks a template by index, the pool hands out an instance, and the
// instance's EffectAutoDespawn returns it when its time has passed or the unit it follows goes
// inactive. Tests move time on with frames: 19 of them fall short of one second and 21 go past it.
class HitEffectTest : public ::testing::Test {
protected:
    // The list is filled while the object is inactive, so the manager wakes with it complete. The
    // slash lasts 1 second at its own scale of 0.8; index 1 is left empty for the bad-index test.
    HitEffectTest() {
        GameObject& object = GameObject::Create("CombatEffects");
        object.SetActive(false);
        effects = &object.AddComponent<CombatEffectManager>();
        slash = testing_support::CombatWorld::HitEffect("slash", 1.0f, 0.8f);
        effects->hitEffects = {slash, nullptr, testing_support::CombatWorld::HitEffect("arrow", 0.5f)};
        object.SetActive(true);
    }

    // Counts the active children of the slash container, so an instance moved elsewhere would not
    // be seen. Without a container the loop ends at once and the result is 0.
    [[nodiscard]] int OutCount() const {
        int n = 0;
        GameObject* container = AutoObjectPoolManager::Instance().ContainerOf(slash);
        for (std::size_t i = 0; container != nullptr && i < container->transform().childCount(); ++i) {
            n += container->transform().GetChild(i).gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }

    testing_support::CombatWorld combat;
    CombatEffectManager* effects;
    engine::TemplateRef slash;
};

TEST_F(HitEffectTest, SwitchedOffNothingIsSpawned) {
    effects->SetHitEffectsEnabled(false);
    EXPECT_EQ(effects->PlayHitEffectWithReturn(0, {}, false, 0.0f), nullptr);
    effects->PlayHitEffect(0, {}, true, 1.0f);
    // No container means the switch stopped the call before the pool was asked for anything.
    EXPECT_EQ(AutoObjectPoolManager::Instance().ContainerOf(slash), nullptr);
}

TEST_F(HitEffectTest, TheStoredSwitchIsReadWhenThePlayerIsCreated) {
    struct Row {
        std::optional<int> stored;
        bool enabled;
    };
    for (const Row& row : {Row{std::nullopt, true}, Row{1, true}, Row{0, false}, Row{2, false}}) {
        testing_support::CombatWorld fresh;
        // Stored before the component is added, because the switch is read as it is created. Only
        // 1 and an absent value count as on; 2 reads as off.
        if (row.stored) engine::Preferences::Current().SetInt(PreferenceKeys::HitEffects, *row.stored);
        auto& player = GameObject::Create("Effects").AddComponent<CombatEffectManager>();
        EXPECT_EQ(player.hitEffectsEnabled, row.enabled) << row.stored.value_or(-1);
    }
}

TEST_F(HitEffectTest, AnEffectPlaysRaisedByItsOffsetWithItsParticles) {
    GameObject* hit = effects->PlayHitEffectWithReturn(0, {3.0f, 0.5f, -1.0f}, false, 1.0f);
    ASSERT_NE(hit, nullptr);
    // The height of 0.5 is raised by the offset of 1.0 to 1.5, while x and z stay as given.
    EXPECT_EQ(hit->transform().position(), Vector3(3.0f, 1.5f, -1.0f));
    EXPECT_EQ(hit->transform().rotation(), engine::Quaternion::identity());
    EXPECT_TRUE(hit->GetComponent<engine::ParticleSystem>()->isPlaying());
}

TEST_F(HitEffectTest, ACriticalIsShownAtScaleOneAndAHalfAndTheSameInstanceReusedIsBackAtItsOwn) {
    // With a single instance made in advance, the second effect has to reuse the one the critical
    // used, scale included.
    AutoObjectPoolManager::Instance().poolSettings.defaultInitialSize = 1;
    GameObject* critical = effects->PlayHitEffectWithReturn(0, {}, true, 0.0f);
    ASSERT_NE(critical, nullptr);
    // The critical scale is set outright: multiplied with the template's 0.8 it would be 1.2.
    EXPECT_EQ(critical->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));
    combat.Frames(21);  // its second has passed
    EXPECT_FALSE(critical->activeSelf());
    GameObject* normal = effects->PlayHitEffectWithReturn(0, {}, false, 0.0f);
    EXPECT_EQ(normal, critical);
    EXPECT_EQ(normal->transform().localScale(), Vector3(0.8f, 0.8f, 0.8f));
}

TEST_F(HitEffectTest, AnInstanceReturnsOnceItsDurationHasPassed) {
    GameObject* hit = effects->PlayHitEffectWithReturn(0, {}, false, 0.0f);
    auto* despawn = hit->GetComponent<EffectAutoDespawn>();
    EXPECT_FLOAT_EQ(despawn->despawnTime, 1.0f);
    combat.Frames(19);
    EXPECT_TRUE(hit->activeSelf());
    combat.Frames(2);
    EXPECT_FALSE(hit->activeSelf());
    // The return clears the time, so a reused instance does not start with the old one.
    EXPECT_EQ(despawn->despawnTime, 0.0f);
    EXPECT_EQ(OutCount(), 0);
}

TEST_F(HitEffectTest, AFollowingEffectKeepsItsHeightAndReturnsTheFrameAfterItsUnitGoesInactive) {
    GameObject& monster = GameObject::Create("Monster");
    monster.transform().SetPosition({2.0f, 1.0f, 2.0f});
    GameObject* dot = effects->PlayHitEffectWithReturn(0, monster.transform().position(), false, 0.2f);
    ASSERT_NE(dot, nullptr);
    auto* despawn = dot->GetComponent<EffectAutoDespawn>();
    despawn->SetTarget(&monster);
    // The offset is the effect's position minus the unit's when the target is set: 1.2 - 1.0 = 0.2
    // in height, and 0 in x.
    EXPECT_NEAR(despawn->followOffset.y, 0.2f, 1e-6f);
    EXPECT_EQ(despawn->followOffset.x, 0.0f);
    monster.transform().SetPosition({5.0f, 1.0f, 0.0f});
    combat.Frames(1);
    // The unit's new height of 1.0 plus the kept 0.2.
    EXPECT_NEAR(dot->transform().position().y, 1.2f, 1e-6f);
    EXPECT_EQ(dot->transform().position().x, 5.0f);
    monster.SetActive(false);  // a monster gone back to its pool
    // The follower notices the inactive unit only when its next frame runs.
    EXPECT_TRUE(dot->activeSelf());
    combat.Frames(1);
    EXPECT_FALSE(dot->activeSelf());
    // Target and offset are cleared on the return, so the next use of this instance does not chase
    // the old unit.
    EXPECT_FALSE(despawn->followTarget);
    EXPECT_EQ(despawn->followOffset, Vector3::zero());
}

TEST_F(HitEffectTest, BadIndexesAndEmptyEntriesWarnAndShowNothing) {
    testing_support::LogCapture log(combat.world);
    EXPECT_EQ(effects->PlayHitEffectWithReturn(3, {}, false, 0.0f), nullptr);  // equal to the list's length
    EXPECT_EQ(effects->PlayHitEffectWithReturn(-1, {}, false, 0.0f), nullptr);
    // Index 1 is inside the list of three but holds no template, so it gets a different warning
    // from the indexes outside it.
    EXPECT_EQ(effects->PlayHitEffectWithReturn(1, {}, false, 0.0f), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no effect at index 3"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no effect at index -1"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "index 1 is empty"), 1);
}

}  // namespace
}  // namespace game
