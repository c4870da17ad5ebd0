// The hero's animation drivers on the test field, with the shipped hero animations firing their
// events at their clip times and the attack rolls scripted: the attack cycle, single and double
// hits, hits after death or on a target gone, the skill cast and its moment, and a skill whose
// moment can no longer come.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/base_hero_motion.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/monster_processor.h"
#include "combat/motion_names.h"
#include "combat/skill_manager.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "rules/game_content.h"
#include "support/arena_world.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::ArenaWorld;

// Stands in for the real skill manager and only notes each call in order, so a skill has no effect
// on health or mana and a test can tell exactly which cast reached its moment.
class RecordingSkillManager : public SkillManager {
public:
    // Holds bare pointers that tests compare by address, so the skill instances must live until
    // the checks are done.
    std::vector<std::pair<SkillInstance*, GameObject*>> executed;
    void ExecuteSkill(HeroProcessor*, SkillInstance* skill, GameObject* target) override {
        executed.emplace_back(skill, target);
    }
};

// A hero of kind `heroId` beside a monster that neither moves nor fights nor dies, kept off the
// field's list so the hero's own combat leaves it alone; every attack roll hits without a
// critical.
struct MotionBench {
    ArenaWorld arena;
    HeroProcessor* hero;
    MonsterProcessor* monster;
    HeroMotionDriver* motion;
    engine::Animator* animator;
    RecordingSkillManager* skills;
    std::vector<const engine::GameObject*> attacks;
    // Declared last and so destroyed first, before the list its callback appends to. The callback
    // captures this bench's address, so a bench must stay where it was built.
    engine::Subscription counted;

    explicit MotionBench(int heroId) {
        hero = &arena.Local(ArenaWorld::Record(heroId));
        monster = arena.field->SpawnMonster("monster_orc", {1.0f, 0.0f, 0.0f});
        // Taken off the list before any frame runs, so the hero has had no chance to choose it;
        // the attacks then come solely from the test's own requests.
        arena.field->UnregisterMonster(*monster);
        monster->ApplyStatusEffect(StatusEffectType::Stun, 10000.0f, nullptr);
        monster->unitStats.MaxHP = 1000000;
        monster->currentHP = 1000000;
        motion = dynamic_cast<HeroMotionDriver*>(hero->Motion());
        animator = hero->GetComponent<engine::Animator>();
        skills = &GameObject::Create("Skills").AddComponent<RecordingSkillManager>();
        std::vector<double> rolls;
        // Three rolls for each attack, enough for a hundred attacks.
        for (int i = 0; i < 100; ++i) rolls.insert(rolls.end(), {0.0, 1.0, 1.0});
        arena.world.random().Script(rolls);
        counted = HeroCombatController::OnBasicAttack().Subscribe(
            [this](const HeroProcessor&, const GameObject& target, const CombatResult&) { attacks.push_back(&target); });
    }
    // Returns the first trigger in the list that is set but not yet used up by the animator, or an
    // empty string if none is. When a later request yields a later name, the earlier trigger must
    // have been cleared.
    [[nodiscard]] std::string SetAttackTrigger() const {
        for (std::string_view name : MotionNames::Attacks) {
            if (animator->IsTriggerSet(name)) return std::string(name);
        }
        return "";
    }
    // Ten times the maximum health, so the blow kills whatever the hero has left.
    void Kill() { hero->ApplyDamage(hero->GetMaxHP() * 10); }
};

// No frame runs here, so what is read is the trigger each request sets. Four requests over three
// motions give 1, 2, 3, 1 and leave the index at 1, the second motion. The request made while dead
// must not advance it, so the cycle resumes with Attack2 after the revive.
TEST(HeroMotion, AttackMotionsCycleInOrderAcrossADeathAndWithoutAConfigurationTheFirstAlone) {
    MotionBench bench(1);
    ASSERT_NE(bench.motion, nullptr);
    HeroMotionConfig three(3, 1);
    bench.motion->SetMotionConfig(&three);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        bench.motion->RequestAttack(&bench.monster->gameObject());
        seen.push_back(bench.SetAttackTrigger());
    }
    bench.Kill();
    bench.motion->RequestAttack(&bench.monster->gameObject());
    EXPECT_EQ(bench.motion->AttackMotionIndex(), 1) << "a dead hero starts nothing";
    bench.hero->Revive();
    for (int i = 0; i < 3; ++i) {
        bench.motion->RequestAttack(&bench.monster->gameObject());
        seen.push_back(bench.SetAttackTrigger());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Attack1", "Attack2", "Attack3", "Attack1", "Attack2", "Attack3", "Attack1"}));

    // Without a configuration there is nothing to cycle through. This also removes the driver's
    // pointer to the local configuration before that goes out of scope.
    bench.motion->SetMotionConfig(nullptr);
    for (int i = 0; i < 3; ++i) {
        bench.motion->RequestAttack(&bench.monster->gameObject());
        EXPECT_EQ(bench.SetAttackTrigger(), "Attack1");
    }
}

TEST(HeroMotion, ADoubleHitMotionDealsTwoAttacksAndNoneForItsSecondEventOnceTheTargetIsGone) {
    MotionBench bench(1);  // a warrior: two hits in its first motions
    bench.motion->RequestAttack(&bench.monster->gameObject());
    bench.arena.For(1.0f);
    EXPECT_EQ(bench.attacks.size(), 2u);
    EXPECT_EQ(bench.motion->PendingTarget(), nullptr);

    bench.attacks.clear();
    bench.arena.For(0.5f);
    bench.motion->RequestAttack(&bench.monster->gameObject());
    // Small steps, at most 0.8 s in all, stop right after the first hit, while the second event of
    // the same motion is still to come.
    for (int i = 0; i < 40 && bench.attacks.empty(); ++i) bench.arena.Frames(1, 0.02f);
    ASSERT_EQ(bench.attacks.size(), 1u);
    // The object still exists but is inactive, so a pending target has to be checked for being
    // active and not just for being null.
    bench.monster->gameObject().SetActive(false);  // gone back to the pool
    bench.arena.For(1.0f);
    EXPECT_EQ(bench.attacks.size(), 1u);
    EXPECT_EQ(bench.motion->PendingTarget(), nullptr);
}

TEST(HeroMotion, ASingleHitMotionDealsOneAttackAndNoHitLandsAfterDeath) {
    MotionBench single(4);  // a hunter
    single.motion->RequestAttack(&single.monster->gameObject());
    single.arena.For(1.0f);
    EXPECT_EQ(single.attacks.size(), 1u);

    MotionBench dying(1);
    dying.motion->RequestAttack(&dying.monster->gameObject());
    dying.arena.Frames(3);
    dying.Kill();
    // Sent by hand, so the driver itself has to refuse a hit from a dead hero, whatever the
    // animator does with the interrupted motion.
    dying.motion->Attack1TimingOn(0);  // an event of the motion that was playing
    dying.arena.For(1.0f);
    EXPECT_TRUE(dying.attacks.empty());
}

// Death and revive happen without a frame between them, so the animator has had no chance to use
// up the trigger. If it were left set, the revived hero would begin an attack nobody asked for.
TEST(HeroMotion, AfterAReviveNoTriggerSetBeforeTheDeathFires) {
    MotionBench bench(1);
    bench.motion->RequestAttack(&bench.monster->gameObject());
    ASSERT_EQ(bench.SetAttackTrigger(), "Attack1");
    bench.Kill();
    bench.hero->Revive();
    EXPECT_EQ(bench.SetAttackTrigger(), "");
    bench.arena.For(1.5f);
    EXPECT_TRUE(bench.attacks.empty());
    EXPECT_TRUE(bench.animator->IsCurrentState(MotionNames::Locomotion));
}

// The second request is refused at three stages: before any frame, with the trigger set, and with
// the motion playing. A refused request is not queued, since just the first skill is executed.
// Index 0 plays the state Skill1.
TEST(HeroMotion, ASkillWaitsForItsMomentAndASecondRequestMeanwhileIsRefused) {
    MotionBench bench(5);  // a mage
    const GameContent& content = *GameContent::Of(bench.arena.world);
    SkillInstance first(content.FindSkill(SkillId::HPRecovery), 1);
    SkillInstance second(content.FindSkill(SkillId::MPRecovery), 1);
    GameObject& self = bench.hero->gameObject();
    ASSERT_TRUE(bench.motion->RequestSkillCast(&first, &self, 0));
    EXPECT_FALSE(bench.motion->RequestSkillCast(&second, &self, 1));
    bench.arena.Frames(1);
    EXPECT_FALSE(bench.motion->RequestSkillCast(&second, &self, 1)) << "its trigger is set";
    bench.arena.Frames(5);
    ASSERT_TRUE(bench.animator->IsCurrentState("Skill1"));
    EXPECT_FALSE(bench.motion->RequestSkillCast(&second, &self, 1)) << "its motion plays";
    bench.arena.For(1.0f);
    ASSERT_EQ(bench.skills->executed.size(), 1u);
    EXPECT_EQ(bench.skills->executed[0].first, &first);
    EXPECT_EQ(bench.skills->executed[0].second, &self);
    EXPECT_TRUE(bench.motion->RequestSkillCast(&second, &self, 1)) << "released by its moment";
}

// The interrupted cast stays pending after the stun, and nothing clears it by itself. The next
// request finds the animator back in locomotion with no transition running, concludes that the
// moment cannot come, and takes the slot.
TEST(HeroMotion, ASkillWhoseMomentCanNoLongerComeIsGivenUpAtTheNextRequest) {
    MotionBench bench(5);
    const GameContent& content = *GameContent::Of(bench.arena.world);
    SkillInstance first(content.FindSkill(SkillId::HPRecovery), 1);
    SkillInstance second(content.FindSkill(SkillId::MPRecovery), 1);
    GameObject& self = bench.hero->gameObject();
    ASSERT_TRUE(bench.motion->RequestSkillCast(&first, &self, 0));
    bench.arena.Frames(3);
    // A stun takes the cast motion's place before its moment.
    bench.hero->ApplyStatusEffect(StatusEffectType::Stun, 1.0f, nullptr);
    // Twice the length of the stun, leaving time for the return to locomotion.
    bench.arena.For(2.0f);
    ASSERT_TRUE(bench.animator->IsCurrentState(MotionNames::Locomotion));
    ASSERT_FALSE(bench.animator->IsInTransition());
    EXPECT_TRUE(bench.skills->executed.empty());
    EXPECT_EQ(bench.motion->PendingSkill(), &first) << "still waiting";
    EXPECT_TRUE(bench.motion->RequestSkillCast(&second, &self, 0));
    bench.arena.For(1.5f);
    // One execution in all, so giving up the first skill does not run it late.
    ASSERT_EQ(bench.skills->executed.size(), 1u);
    EXPECT_EQ(bench.skills->executed[0].first, &second);
}

// The cast checks the actual type of each hero's motion component, and the id is printed for a
// template that lacks the driver.
TEST(HeroMotion, EveryHeroTemplateCarriesADriverOfItsAnimation) {
    ArenaWorld arena;
    for (int heroId = 1; heroId <= 9; ++heroId) {
        HeroProcessor& hero = arena.Local(ArenaWorld::Record(heroId));
        EXPECT_NE(dynamic_cast<HeroMotionDriver*>(hero.Motion()), nullptr) << heroId;
    }
}

}  // namespace
}  // namespace game
