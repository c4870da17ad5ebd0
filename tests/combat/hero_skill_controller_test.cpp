// Hero skill use on the test field: the automatic choice (priority, switched off, conditions,
// range), the heavy hit within the warm-up, the gap to basic attacks, the cast lock, the saved
// cool-down and its icon, and a stun between a cast's start and its skill moment. The heroes are
// the shipped ones with their animations; the monster stands still and does not die.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/base_hero_motion.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_stats_controller.h"
#include "combat/hero_status_bar.h"
#include "combat/monster_processor.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "persistence/user_data.h"
#include "rules/skill_activation_condition.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/hero_roster.h"
#include "support/arena_world.h"
#include "support/backend_fixture.h"
#include "support/hub_client.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::ArenaWorld;

constexpr int kMage = 5;

std::shared_ptr<const SkillData> ShippedSkill(SkillId id) {
    for (const auto& skill : testing_support::ShippedAssets::Get().game->skills) {
        if (skill->skillId == id) return skill;
    }
    return nullptr;
}

// A shipped Enemy skill of `id` (its effect template kept) with these numbers and a long cool-down.
std::shared_ptr<SkillData> EnemySkill(SkillId id, float priority, float range = 20.0f, float castTime = 0.3f) {
    auto skill = std::make_shared<SkillData>(*ShippedSkill(SkillId::JudgementRay));
    skill->skillId = id;
    skill->aiPriority = priority;
    skill->range = range;
    skill->castTime = castTime;
    skill->cooldown = 1000.0f;
    skill->mpCost = 10;
    skill->activationConditions.clear();
    return skill;
}

// A mage (range 8) facing a still monster 5 away, with the skills given in place of its own.
class Duel {
public:
    explicit Duel(float monsterDistance = 5.0f, std::shared_ptr<HeroData> record = ArenaWorld::Record(kMage)) {
        hero = &arena.Local(std::move(record));
        monster = arena.field->SpawnMonster("monster_orc", {monsterDistance, 0.0f, 0.0f});
        monster->ApplyStatusEffect(StatusEffectType::Stun, 10000.0f, nullptr);
        monster->unitStats.MaxHP = 100000000;
        monster->currentHP = 100000000;
        skills = hero->SkillController();
        combat = hero->CombatController();
        subscriptions.push_back(HeroSkillController::OnCastStarted().Subscribe(
            [this](const HeroProcessor& who, const SkillInstance& skill, int mp) {
                if (&who == hero) casts.push_back({engine::Time::time(), skill.skillData->skillId, mp});
            }));
        subscriptions.push_back(HeroCombatController::OnBasicAttack().Subscribe(
            [this](const HeroProcessor& who, const GameObject&, const CombatResult&) {
                if (&who == hero) ++attacks;
            }));
        arena.Frames(1);  // the components' start: the list is built from the record
    }

    void Use(std::vector<std::shared_ptr<SkillData>> list) {
        skills->Skills().clear();
        for (auto& skill : list) skills->Skills().emplace_back(std::move(skill), 1);
    }

    struct Cast {
        float at;
        SkillId id;
        int mp;
    };
    ArenaWorld arena;
    HeroProcessor* hero = nullptr;
    MonsterProcessor* monster = nullptr;
    HeroSkillController* skills = nullptr;
    HeroCombatController* combat = nullptr;
    std::vector<Cast> casts;
    int attacks = 0;
    std::vector<engine::Subscription> subscriptions;
};

TEST(HeroSkillUse, TheChoiceCastsTheHighestPriorityTheEarlierOfEqualsAndLeavesOutWhatMayNotBeCast) {
    struct Case {
        const char* name;
        float first;
        float second;
        bool firstSwitchedOff;
        bool firstConditionUnmet;
        std::optional<SkillId> cast;  // none: nothing cast, and the hero attacks
    };
    const std::vector<Case> cases{
        {"2 then 5", 2.0f, 5.0f, false, false, SkillId::MeteorFall},
        {"5 then 5", 5.0f, 5.0f, false, false, SkillId::JudgementRay},
        {"5 then 2", 5.0f, 2.0f, false, false, SkillId::JudgementRay},
        {"switched off", 5.0f, 2.0f, true, false, SkillId::MeteorFall},
        {"condition unmet", 5.0f, 2.0f, false, true, SkillId::MeteorFall},
        {"priority 0 alone", 0.0f, -1.0f, false, false, std::nullopt},
        {"switched off alone", 5.0f, 0.0f, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = ArenaWorld::Record(kMage);
        if (c.firstSwitchedOff) record->skillAutoUse[static_cast<int>(SkillId::JudgementRay)] = false;
        Duel duel(5.0f, record);
        auto first = EnemySkill(SkillId::JudgementRay, c.first);
        if (c.firstConditionUnmet) {
            SkillActivationCondition lowHP;
            lowHP.type = ConditionType::HPBelow;
            lowHP.threshold = 0.2f;
            first->activationConditions.push_back(lowHP);
        }
        duel.Use({first, EnemySkill(SkillId::MeteorFall, c.second)});
        duel.arena.For(4.0f);
        if (c.cast) {
            ASSERT_FALSE(duel.casts.empty());
            EXPECT_EQ(duel.casts.front().id, *c.cast);
        } else {
            EXPECT_TRUE(duel.casts.empty());
            EXPECT_GT(duel.attacks, 0) << "a skill that is never cast holds no basic attack back";
        }
    }
}

TEST(HeroSkillUse, AnEnemySkillWithoutATargetInRangeLeavesTheHeroAttackingAndTheGapAsItWas) {
    // The mage stops within 8 x 1.2 of the monster; the skill reaches 3.
    Duel duel(7.0f);
    duel.Use({EnemySkill(SkillId::JudgementRay, 5.0f, 3.0f)});
    duel.arena.For(1.5f);
    const int mp = duel.hero->GetCurrentMP();
    duel.arena.For(3.0f);
    EXPECT_TRUE(duel.casts.empty());
    EXPECT_GT(duel.attacks, 0);
    EXPECT_FALSE(duel.skills->HasAvailableSkill());
    EXPECT_GE(duel.hero->GetCurrentMP(), mp) << "no MP paid for a cast that found no target";
    // A refused check leaves the attack's start time alone.
    const float lastAttack = duel.combat->LastAttackTime();
    duel.skills->CheckAndUseSkills();
    EXPECT_EQ(duel.combat->LastAttackTime(), lastAttack);
}

TEST(HeroSkillUse, AHeavyHitWithinTheWarmUpCastsAtOnce) {
    Duel duel;
    auto heal = std::make_shared<SkillData>(*ShippedSkill(SkillId::HPRecovery));
    heal->mpCost = 0;
    duel.Use({heal});
    duel.arena.For(0.4f);  // past the 0.3 s gap from the start, still warming up
    ASSERT_GT(duel.skills->InitialDelayRemaining(), 0.0f);
    ASSERT_TRUE(duel.casts.empty());
    // 30 % of HP off: at 70 % the choice runs in the same call (the heal waits for 50 %, so it is
    // made to answer at 70 %).
    SkillActivationCondition below;
    below.type = ConditionType::HPBelow;
    below.threshold = 0.75f;
    heal->activationConditions = {below};
    const int hit = duel.hero->GetMaxHP() - duel.hero->GetMaxHP() * 7 / 10;  // down to 70 % or just below
    duel.hero->ApplyDamage(hit);
    ASSERT_EQ(duel.casts.size(), 1u);
    EXPECT_EQ(duel.casts.front().id, SkillId::HPRecovery);
    EXPECT_EQ(duel.casts.front().at, engine::Time::time());
    EXPECT_TRUE(duel.skills->IsCastingSkill());
}

TEST(HeroSkillUse, ACastWithinTheGapAfterAnAttackStartIsRetriedLaterAndTheLockHoldsCastTimePlusHalfASecond) {
    Duel duel;
    auto ray = EnemySkill(SkillId::JudgementRay, 5.0f, 20.0f, 1.2f);
    duel.Use({ray});
    SkillInstance& skill = duel.skills->Skills().front();
    skill.StartCooldown(1000.0f);
    // Wait for a basic attack to start, then make the skill ready 0.2 s later.
    const float start0 = duel.combat->LastAttackTime();
    while (duel.combat->LastAttackTime() == start0) {
        duel.arena.Frames(1, 0.01f);
        ASSERT_LT(engine::Time::time(), 10.0f);
    }
    const float attackStart = duel.combat->LastAttackTime();
    while (engine::Time::time() - attackStart < 0.2f - 1e-4f) duel.arena.Frames(1, 0.01f);
    skill.cooldownTimer = 0.0f;
    skill.isOnCooldown = false;
    const int mp = duel.hero->GetCurrentMP();
    duel.skills->CheckAndUseSkills();
    EXPECT_TRUE(duel.casts.empty()) << "0.2 s after an attack start";
    EXPECT_FALSE(duel.skills->IsCastingSkill());
    EXPECT_EQ(duel.hero->GetCurrentMP(), mp);
    EXPECT_EQ(duel.combat->LastAttackTime(), attackStart);
    // A later check casts it, once the gap and the attack motion are over.
    while (duel.casts.empty()) {
        duel.arena.Frames(1, 0.01f);
        ASSERT_LT(engine::Time::time() - attackStart, 3.0f);
    }
    const float castStart = duel.casts.front().at;
    EXPECT_GE(castStart - attackStart, HeroCombatController::minAttackGap - 1e-4f);
    EXPECT_EQ(duel.combat->LastAttackTime(), castStart) << "the next basic attack waits 0.3 s after the cast";
    EXPECT_EQ(duel.casts.front().mp, 10) << "the cast paid its MP";
    // Locked for 1.2 + 0.5 s: no basic attack and no other cast start within it.
    while (engine::Time::time() - castStart < 1.7f - 0.011f) {
        EXPECT_TRUE(duel.skills->IsCastingSkill()) << engine::Time::time() - castStart;
        EXPECT_EQ(duel.combat->LastAttackTime(), castStart);
        duel.arena.Frames(1, 0.01f);
    }
    duel.arena.Frames(2, 0.01f);
    EXPECT_FALSE(duel.skills->IsCastingSkill()) << "released at 1.7 s";
    EXPECT_EQ(duel.casts.size(), 1u);
}

class RecordingBar : public HeroStatusBar {
public:
    void AddOrUpdateSkillCooldown(int skillId, const std::string&, SkillInstance& skill) override {
        shown.emplace_back(skillId, skill.cooldownTimer);
    }
    std::vector<std::pair<int, float>> shown;
};

TEST(HeroSkillUse, ACooldownSavedAtThreePointTwoShowsAtStartAndEndsAfterThreePointTwoSecondsOfUnstunnedLife) {
    ArenaWorld arena;  // no monster: nothing is cast
    auto record = ArenaWorld::Record(kMage);
    const int id = static_cast<int>(SkillId::JudgementRay);
    record->skills[id] = 1;
    record->skillCooldowns[id] = 3.2f;
    HeroProcessor& hero = arena.Local(record);
    arena.Frames(1, 0.01f);  // the root's start gives the skills its own bar: watch in its place
    auto& bar = GameObject::Create("Bar").AddComponent<RecordingBar>();
    hero.SkillController()->SetStatusBar(&bar);
    arena.Frames(2, 0.01f);
    ASSERT_EQ(bar.shown.size(), 1u) << "the icon of the restored cool-down";
    EXPECT_EQ(bar.shown.front().first, id);
    EXPECT_NEAR(bar.shown.front().second, 3.2f, 0.031f);
    const SkillInstance& skill = hero.SkillController()->Skills().front();
    // 1 s of stun in the middle does not count.
    arena.For(1.0f, 0.01f);
    hero.ApplyStatusEffect(StatusEffectType::Stun, 1.0f, nullptr);
    arena.For(1.0f, 0.01f);
    EXPECT_TRUE(skill.isOnCooldown);
    arena.For(1.0f, 0.01f);  // 2 s of life
    EXPECT_TRUE(skill.isOnCooldown);
    arena.For(1.1f, 0.01f);  // about 3.1 s of life
    EXPECT_TRUE(skill.isOnCooldown);
    arena.For(0.2f, 0.01f);  // about 3.3 s
    EXPECT_FALSE(skill.isOnCooldown);
}

TEST(HeroSkillUse, ARequestTheMotionDoesNotTakeCostsNothingAndTakesNoLock) {
    Duel duel;
    auto guard = std::make_shared<SkillData>(*ShippedSkill(SkillId::HPRecovery));
    guard->activationConditions.clear();
    guard->aiPriority = 5.0f;
    guard->mpCost = 10;
    duel.Use({guard});
    duel.arena.For(0.4f);  // past the gap from the start, still warming up
    // Another cast is waiting for its moment in the driver.
    SkillInstance other(EnemySkill(SkillId::MeteorFall, 1.0f), 1);
    ASSERT_TRUE(duel.hero->Motion()->RequestSkillCast(&other, &duel.monster->gameObject(), 0));
    const int mp = duel.hero->GetCurrentMP();
    const float lastAttack = duel.combat->LastAttackTime();
    duel.skills->CheckAndUseSkills();
    EXPECT_TRUE(duel.casts.empty());
    EXPECT_FALSE(duel.skills->IsCastingSkill());
    EXPECT_EQ(duel.hero->GetCurrentMP(), mp);
    EXPECT_EQ(duel.combat->LastAttackTime(), lastAttack);
    // Once the other has played, the skill is cast and pays.
    duel.arena.For(2.0f);
    ASSERT_EQ(duel.casts.size(), 1u);
    EXPECT_EQ(duel.casts.front().mp, 10);
}

TEST(HeroSkillUse, AStunBetweenACastsStartAndItsMomentCastsTheSkillAgainAfterwardsAndEachPaidCastPlays) {
    Duel duel;
    auto ray = EnemySkill(SkillId::JudgementRay, 5.0f, 20.0f, 0.6f);
    ray->cooldown = 2.0f;
    duel.Use({ray});
    SkillInstance& skill = duel.skills->Skills().front();
    int executed = 0;
    bool wasOnCooldown = false;
    while (duel.casts.empty()) {
        duel.arena.Frames(1, 0.01f);
        ASSERT_LT(engine::Time::time(), 5.0f);
    }
    // Three frames into the motion, a 1 s stun.
    duel.arena.Frames(3, 0.01f);
    ASSERT_FALSE(skill.isOnCooldown) << "the moment has not come";
    duel.hero->ApplyStatusEffect(StatusEffectType::Stun, 1.0f, nullptr);
    const float stunStart = engine::Time::time();
    while (engine::Time::time() - stunStart < 1.0f) {
        duel.arena.Frames(1, 0.01f);
        EXPECT_EQ(duel.casts.size(), 1u) << "no cast while stunned";
    }
    // Run on: every cast start after the stun reaches its moment (the cool-down starts).
    const float until = engine::Time::time() + 8.0f;
    std::size_t seen = duel.casts.size();
    while (engine::Time::time() < until) {
        duel.arena.Frames(1, 0.01f);
        if (skill.isOnCooldown && !wasOnCooldown) ++executed;
        wasOnCooldown = skill.isOnCooldown;
        seen = duel.casts.size();
    }
    ASSERT_GE(seen, 2u) << "cast again after the stun";
    // The interrupted cast never reached its moment; each later paid cast did (the last may still
    // be on its way).
    const int later = static_cast<int>(seen) - 1;
    EXPECT_GE(executed, later - 1);
    EXPECT_LE(executed, later);
    for (const Duel::Cast& c : duel.casts) EXPECT_EQ(c.mp, 10);
}

TEST(HeroSkillUse, AddingASkillToTheLocalPlayersHeroLearnsItOrPaysOneUpgradeAttemptPerMissingLevel) {
    testing_support::Backend backend;
    testing_support::HubClient client(backend, "alice", "device-a");
    client.world->log().SetConsoleLevel(engine::LogLevel::None);
    client.AddHub();
    nlohmann::json node = testing_support::SampleUserNode("ann");
    node["resources"]["gold"] = 1000000;
    client.LoadRecord(node);
    ArenaWorld arena(*client.world);
    HeroDataManager& roster = *client.hub->HeroDataManager();
    HeroProcessor& local = arena.Local(client.hub->HeroRoster()->HeroAt(0));  // a warrior, index 0
    arena.Frames(1);
    const int strike = static_cast<int>(SkillId::Strike);
    auto attempts = [&] {
        const auto& record = *client.hub->HeroRoster()->HeroAt(0);
        if (!record.skillEnhanceAttempts) return 0;
        const auto it = record.skillEnhanceAttempts->find(strike);
        return it != record.skillEnhanceAttempts->end() ? it->second : 0;
    };
    ASSERT_EQ(roster.GetSkillLevel(0, strike), 0);
    local.AddSkill(ShippedSkill(SkillId::Strike), 1);
    EXPECT_EQ(roster.GetSkillLevel(0, strike), 1) << "learned, free";
    EXPECT_EQ(attempts(), 0);
    local.AddSkill(ShippedSkill(SkillId::Strike), 1);
    EXPECT_EQ(attempts(), 0) << "the same level changes nothing";
    local.AddSkill(ShippedSkill(SkillId::Strike), 3);
    EXPECT_EQ(attempts(), 2) << "two paid attempts from level 1 to 3";
    EXPECT_EQ(local.SkillController()->Skills().back().skillLevel, 3);
    // A level the roster already has or passes costs nothing.
    const int smoke = static_cast<int>(SkillId::SmokeScreen);
    ASSERT_EQ(roster.GetSkillLevel(0, smoke), 4);
    local.AddSkill(ShippedSkill(SkillId::SmokeScreen), 2);
    EXPECT_EQ(roster.GetSkillLevel(0, smoke), 4);
    // Another player's hero leaves the roster alone.
    HeroProcessor& other = arena.Other("bob", HeroType::OtherPlayer, 1);
    arena.Frames(1);
    other.AddSkill(ShippedSkill(SkillId::PowerShot), 2);
    EXPECT_EQ(roster.GetSkillLevel(0, static_cast<int>(SkillId::PowerShot)), 0);
}

// The status bar's cooldown icons hold skills by address: learning more skills keeps them valid.
TEST(HeroSkillUse, SkillsLearnedLaterLeaveTheCountingOnesInPlace) {
    ArenaWorld arena;
    auto record = ArenaWorld::Record(kMage);
    record->skills[static_cast<int>(SkillId::JudgementRay)] = 1;
    record->skillCooldowns[static_cast<int>(SkillId::JudgementRay)] = 3.0f;
    HeroProcessor& hero = arena.Local(record);
    arena.Frames(3, 0.01f);
    HeroSkillController& skills = *hero.SkillController();
    ASSERT_FALSE(skills.Skills().empty());
    const SkillInstance* counting = &skills.Skills().front();
    for (int id = 1; id <= kSkillIdCount; ++id) {
        if (auto data = ShippedSkill(static_cast<SkillId>(id))) skills.AddSkill(data, 1);
    }
    EXPECT_EQ(&skills.Skills().front(), counting);
    arena.Frames(2, 0.01f);
    EXPECT_TRUE(counting->isOnCooldown);
}

}  // namespace
}  // namespace game
