// The hero unit root on the test field: the frame order, both damage paths, the attacker memory,
// death and revive, field registration and its retry, the combat gate of other players' heroes,
// and names. Heroes are built with recording siblings where the test watches what the root
// asks of them, else made by the arena from their catalogue templates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/combat_content.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_set_effect_controller.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_stats_controller.h"
#include "combat/status_effect_controller.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "platform/floating_numbers.h"
#include "support/arena_world.h"
#include "support/log_capture.h"

namespace game {
namespace {

using testing_support::ArenaWorld;

// The overrides leave out the base class's work, so a test hero neither fights nor chases. Steps
// then count exactly the frames in which the root let combat run, and memberAttacks keeps the
// reported attackers in call order.
class RecordingCombat : public HeroCombatController {
public:
    int steps = 0;
    std::vector<engine::GameObject*> memberAttacks;
    void UpdateCombat() override { ++steps; }
    void OnPartyMemberAttacked(engine::GameObject* attacker) override { memberAttacks.push_back(attacker); }
};

class RecordingSkills : public HeroSkillController {
public:
    int checks = 0;
    int updates = 0;
    void CheckAndUseSkills() override { ++checks; }
    void UpdateSkills() override { ++updates; }
    // Writes the inherited flag directly, so a test can hold the casting state for as many frames
    // as it likes without a real skill starting or ending.
    void SetCasting(bool casting) { isCastingSkill = casting; }
};

class RecordingSetEffects : public HeroSetEffectController {
public:
    int damageTaken = 0;
    void NotifyDamageTaken(const CombatResult&, engine::GameObject*) override { ++damageTaken; }
};

// The pointers own nothing. They point at components of an object created in the current world, so
// a Probe is of use only while the test's ArenaWorld lives.
struct Probe {
    HeroProcessor* hero;
    RecordingCombat* combat;
    RecordingSkills* skills;
    RecordingSetEffects* setEffects;
    HeroStatsController* stats;
};

// A hero object as a template makes one, with recording siblings, woken once complete.
Probe BuildHero(HeroType type, const std::string& nickname, int heroId = 1, engine::Vector3 at = {}) {
    engine::GameObject& object = engine::GameObject::Create(HeroProcessor::kObjectNamePrefix + nickname);
    object.SetActive(false);
    object.transform().SetPosition(at);
    Probe p{};
    p.hero = &object.AddComponent<HeroProcessor>();
    p.combat = &object.AddComponent<RecordingCombat>();
    p.skills = &object.AddComponent<RecordingSkills>();
    p.stats = &object.AddComponent<HeroStatsController>();
    p.setEffects = &object.AddComponent<RecordingSetEffects>();
    object.AddComponent<StatusEffectController>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(engine::AnimatorControllerLibrary::Of(engine::World::Current()).Find("hero_single_hit"));
    p.hero->SetHeroData(ArenaWorld::Record(heroId));
    // Only the local player gets a real data index, 0. The other types get -1 and carry their
    // identity in the nickname set below.
    p.hero->SetHeroDataIndex(type == HeroType::LocalPlayer ? 0 : -1);
    p.hero->SetHeroType(type);
    if (type != HeroType::LocalPlayer) p.hero->SetNickname(nickname);
    object.SetActive(true);
    // Recalculate first, then fill up: the HP is set from the maximum that the recalculation has
    // just produced, so every test starts with a hero at full health.
    p.hero->RecalculateStats();
    p.stats->SetCurrentHP(p.stats->MaxHP());
    return p;
}

CombatResult Hit(int damage, bool critical = false) { return CombatResult(true, critical, damage, DamageType::Normal, true); }

TEST(HeroRoot, AHeavyHitAsksTheSkillsAtOnceAndAKillingHitDoesNot) {
    ArenaWorld arena;
    Probe p = BuildHero(HeroType::LocalPlayer, "me");
    const int max = p.stats->MaxHP();
    p.stats->SetCurrentHP(100);
    // With a maximum of 120, 70 % is 84, so the hero must keep 85 and the hit is 15. With a
    // maximum of 150 the result is -6: 100 HP is then already below the line, and the step is
    // skipped.
    const int light = 100 - (max * 7 / 10 + 1);  // leaves just above 70 %
    if (light > 0) {
        p.hero->ApplyDamage(light);
        EXPECT_EQ(p.skills->checks, 0);
    }
    p.stats->SetCurrentHP(max);
    // Rounding the remaining HP down puts the hero on or under the line, not just above it. With a
    // maximum of 155, 70 % is 108.5, so 108 HP stay and the hit is 47.
    const int toSeventy = max - static_cast<int>(std::floor(0.7f * static_cast<float>(max)));
    p.hero->TakeDamage(Hit(toSeventy), nullptr);
    EXPECT_EQ(p.skills->checks, 1) << "at or below 70 %, in the same call";
    EXPECT_FALSE(p.hero->IsDead());
    p.hero->TakeDamage(Hit(p.stats->CurrentHP()), nullptr);
    EXPECT_EQ(p.skills->checks, 1) << "a hit to 0 kills without the check";
    EXPECT_TRUE(p.hero->IsDead());
    // The two TakeDamage hits count, the killing one included. The plain ApplyDamage above does
    // not pass through this notification.
    EXPECT_EQ(p.setEffects->damageTaken, 2);
    p.hero->TakeDamage(Hit(5), nullptr);
    // The overload with a raw amount is a separate way in, so it is tried on the dead hero as well
    // as the one that takes a CombatResult.
    p.hero->TakeDamage(5, nullptr, DamageType::Normal, false, true);
    EXPECT_EQ(p.setEffects->damageTaken, 2) << "ignored entirely while dead";
}

TEST(HeroRoot, TheMissTextShowsOnlyForALocalTeamAttacker) {
    ArenaWorld arena;
    BuildCombatManagers();
    Probe target = BuildHero(HeroType::OtherPlayer, "target");
    Probe ally = BuildHero(HeroType::LocalPartyMember, "ally");
    Probe stranger = BuildHero(HeroType::OtherPlayer, "stranger");
    engine::GameObject& monster = engine::GameObject::Create("Monster");
    // Held by reference, so every check below sees the texts added since, and the expected sizes
    // are running totals.
    const auto& shown = platform::FloatingNumberDisplay::Of(arena.world).shown();

    // Three attackers that must stay silent: none at all, an object without a hero root, and a
    // hero who is not on the local team.
    target.hero->TakeDamage(CombatResult::Miss(), nullptr);
    target.hero->TakeDamage(CombatResult::Miss(), &monster);
    target.hero->TakeDamage(CombatResult::Miss(), &stranger.hero->gameObject());
    EXPECT_TRUE(shown.empty());
    target.hero->TakeDamage(CombatResult::Miss(), &ally.hero->gameObject());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back()->text(), HeroProcessor::kMissText);
    EXPECT_EQ(target.hero->GetRecentAttacker(), nullptr) << "a miss sets no attacker";
    EXPECT_EQ(target.stats->CurrentHP(), target.stats->MaxHP());

    target.hero->TakeDamage(Hit(3), &ally.hero->gameObject());
    EXPECT_EQ(shown.size(), 2u) << "a local-team hit shows its number";
    target.hero->TakeDamage(Hit(3), &stranger.hero->gameObject());
    target.hero->TakeDamage(Hit(3), nullptr);
    EXPECT_EQ(shown.size(), 2u) << "other heroes' and monsters' hits show nothing here";
}

TEST(HeroRoot, AnAttackerIsRememberedForTenSecondsRenewedByEachHitAndForgottenAtItsDeath) {
    ArenaWorld arena;
    Probe me = BuildHero(HeroType::OtherPlayer, "me");
    Probe foe = BuildHero(HeroType::OtherPlayer, "foe");
    engine::GameObject& foeObject = foe.hero->gameObject();
    me.hero->TakeDamage(Hit(1), &foeObject);
    EXPECT_EQ(me.hero->GetRecentAttacker(), foe.hero);
    // The first hit is at 0 s and the second at 6 s. The query at 15.5 s is past ten seconds from
    // the first hit, so only the renewal can explain the answer; at 16.5 s the second hit is 10.5
    // s old and the memory is gone.
    arena.For(6.0f);
    me.hero->TakeDamage(2, &foeObject, DamageType::Fire, false, true);  // skills and DoT renew it too
    arena.For(9.5f);
    EXPECT_EQ(me.hero->GetRecentAttacker(), foe.hero) << "renewed 9.5 s ago";
    arena.For(1.0f);
    EXPECT_EQ(me.hero->GetRecentAttacker(), nullptr);

    me.hero->TakeDamage(Hit(1), &foeObject);
    ASSERT_EQ(me.hero->GetRecentAttacker(), foe.hero);
    // No time passes between the new hit and this death, so the empty answer comes from the
    // attacker being dead and not from the ten seconds running out.
    foe.hero->ApplyDamage(foe.stats->CurrentHP());
    EXPECT_EQ(me.hero->GetRecentAttacker(), nullptr) << "nobody chases a dead hero";

    me.hero->TakeDamage(Hit(1), &me.hero->gameObject());
    EXPECT_EQ(me.hero->GetRecentAttacker(), nullptr) << "not itself";
}

TEST(HeroRoot, AHitMemberTellsItsLeaderButALeaderDoesNotTellItself) {
    ArenaWorld arena;
    Probe leader = BuildHero(HeroType::OtherPartyMember, "lead");
    Probe member = BuildHero(HeroType::OtherPartyMember, "member");
    Probe foe = BuildHero(HeroType::OtherPlayer, "foe");
    // Both heroes join under the same key, which is the first hero's nickname, and that hero is
    // the one who gets told about attacks on the group.
    arena.field->JoinPartyGroup(*leader.hero, "lead");
    arena.field->JoinPartyGroup(*member.hero, "lead");
    member.hero->TakeDamage(Hit(1), &foe.hero->gameObject());
    leader.hero->TakeDamage(Hit(1), &foe.hero->gameObject());
    // Two hits were dealt but one report arrived: the member's. Had the leader's own hit been
    // passed on too, the size would be 2.
    ASSERT_EQ(leader.combat->memberAttacks.size(), 1u);
    EXPECT_EQ(leader.combat->memberAttacks[0], &foe.hero->gameObject());
    EXPECT_TRUE(arena.field->AreInSameParty(leader.hero, member.hero));
    EXPECT_FALSE(arena.field->AreInSameParty(leader.hero, foe.hero));
}

TEST(HeroRoot, TheFrameFightsOnlyAliveUnstunnedNotCastingAndInLocomotion) {
    ArenaWorld arena;
    Probe p = BuildHero(HeroType::LocalPlayer, "me");
    arena.Frames(2);
    // The count so far is the baseline. While nothing holds the hero back, combat and skill
    // updates advance together, so the one number serves for both until the cast separates them.
    const int steps = p.combat->steps;
    EXPECT_GT(steps, 0);
    EXPECT_EQ(p.skills->updates, steps);

    p.skills->SetCasting(true);
    arena.Frames(2);
    EXPECT_EQ(p.combat->steps, steps) << "casting";
    EXPECT_EQ(p.skills->updates, steps + 2) << "skills still run";
    p.skills->SetCasting(false);

    p.hero->ApplyStatusEffect(StatusEffectType::Stun, 1.0f, nullptr);
    // Read again here because the two casting frames moved the skill count ahead of the combat
    // count. The frames that follow have to fit inside the one-second stun, or combat would
    // resume.
    const int updates = p.skills->updates;
    arena.Frames(4);
    EXPECT_EQ(p.combat->steps, steps);
    EXPECT_EQ(p.skills->updates, updates) << "stunned: skill cooldowns are frozen too";
}

TEST(HeroRoot, ADeadHeroLeavesTheFieldAndRevivesOnceFiveSecondsLaterOnTheField) {
    ArenaWorld arena;
    arena.field->area = FieldArea{40.0f, 10.0f};
    // The hero starts at 100 on both axes, far outside the spawn area, so a later position within
    // 10 proves that the revive moved it.
    Probe p = BuildHero(HeroType::OtherPlayer, "solo", 1, {100.0f, 0.0f, 100.0f});
    ASSERT_TRUE(arena.field->GetAliveHeroes().Contains(p.hero));
    // The stun is six times as long as the wait for the revive. It could not have run out by
    // itself, so the check after the death shows that dying removed it.
    p.hero->ApplyStatusEffect(StatusEffectType::Stun, 30.0f, nullptr);
    p.hero->ApplyDamage(p.stats->CurrentHP());
    EXPECT_TRUE(p.hero->IsDead());
    EXPECT_FALSE(arena.field->GetAliveHeroes().Contains(p.hero));
    EXPECT_FALSE(p.hero->IsStunned()) << "death clears the effects";

    arena.For(4.95f);
    EXPECT_TRUE(p.hero->IsDead());
    arena.Frames(1);
    EXPECT_FALSE(p.hero->IsDead()) << "the first frame 5 s on";
    EXPECT_TRUE(arena.field->GetAliveHeroes().Contains(p.hero));
    EXPECT_EQ(p.stats->CurrentHP(), p.stats->MaxHP());
    EXPECT_EQ(p.stats->CurrentMP(), p.stats->MaxMP());
    const engine::Vector3 at = p.hero->transform().position();
    EXPECT_LE(std::fabs(at.x), 10.0f) << "a random point of the field's spawn area";
    EXPECT_LE(std::fabs(at.z), 10.0f);
    EXPECT_EQ(at.y, 0.0f);

    p.hero->ApplyStatusEffect(StatusEffectType::Stun, 1.0f, nullptr);
    // Twelve seconds hold more than two revive delays, so a timer that kept running would have
    // time to fire again. The size check after it also shows that the hero was put back in the
    // list once and not twice.
    arena.For(12.0f);
    EXPECT_FALSE(p.hero->IsDead()) << "revived once, and never again without a death";
    EXPECT_EQ(arena.field->GetAliveHeroes().size(), 1u);
}

TEST(HeroRoot, AMemberRevivesNearItsLivingLeaderAndAtAFieldPointWithoutOne) {
    ArenaWorld arena;
    const engine::Vector3 leaderAt{30.0f, 0.0f, -20.0f};
    Probe leader = BuildHero(HeroType::OtherPartyMember, "lead", 1, leaderAt);
    Probe member = BuildHero(HeroType::OtherPartyMember, "member", 1, {0.0f, 0.0f, 0.0f});
    arena.field->JoinPartyGroup(*leader.hero, "lead");
    arena.field->JoinPartyGroup(*member.hero, "lead");
    // The place around the leader is random, so one revive would prove little; five rounds each
    // have to land in the ring from 2 to 5 units. Height is left out of the distance, and the 1e-4
    // margin absorbs float rounding.
    for (int i = 0; i < 5; ++i) {
        member.hero->ApplyDamage(member.stats->CurrentHP());
        arena.For(5.05f);
        ASSERT_FALSE(member.hero->IsDead());
        const engine::Vector3 d = member.hero->transform().position() - leaderAt;
        const float distance = std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_GE(distance, 2.0f - 1e-4f);
        EXPECT_LE(distance, 5.0f + 1e-4f);
    }
    // A leader revives at a field point; so does a member whose leader is dead.
    leader.hero->ApplyDamage(leader.stats->CurrentHP());
    member.hero->ApplyDamage(member.stats->CurrentHP());
    arena.For(5.05f);
    for (const Probe* p : {&leader, &member}) {
        const engine::Vector3 at = p->hero->transform().position();
        EXPECT_LE(std::fabs(at.x), 40.0f);
        EXPECT_LE(std::fabs(at.z), 40.0f);
    }
}

TEST(HeroRoot, WithoutAFieldARevivedHeroStaysWhereItFell) {
    ArenaWorld arena;
    // Only the area is taken away. The field object stays and still lists heroes, but it has no
    // region from which to draw a revive point, which gives the one warning expected below.
    arena.field->area.reset();
    Probe p = BuildHero(HeroType::Bot, "bot", 1, {7.0f, 0.0f, 7.0f});
    testing_support::LogCapture log(arena.world);
    p.hero->ApplyDamage(p.stats->CurrentHP());
    arena.For(5.05f);
    EXPECT_FALSE(p.hero->IsDead());
    EXPECT_EQ(p.hero->transform().position(), (engine::Vector3{7.0f, 0.0f, 7.0f}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "revive"), 1);
}

TEST(HeroRoot, RegistrationIsRetriedUntilAFieldAppearsAndGivesUpAfterFiveSeconds) {
    {
        ArenaWorld arena(false);
        Probe p = BuildHero(HeroType::LocalPlayer, "me");
        arena.For(1.2f);
        // Adding a field does not collect the heroes already standing in the world, which is why
        // the first check finds none. The hero lists itself at its next retry, and half a second
        // is enough to reach one.
        game::ArenaField& field = arena.AddField();
        EXPECT_FALSE(field.GetAliveHeroes().Contains(p.hero));
        arena.For(0.5f);
        EXPECT_TRUE(field.GetAliveHeroes().Contains(p.hero));
        EXPECT_EQ(field.GetPlayerHero(), p.hero);
    }
    {
        ArenaWorld arena(false);
        testing_support::LogCapture log(arena.world);
        Probe p = BuildHero(HeroType::LocalPlayer, "me");
        arena.For(6.0f);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "one retry, though enabling and starting both tried";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        // This field comes a second after the limit of five. By then the hero has stopped asking,
        // so even another full second does not list it, and it goes on living unlisted.
        game::ArenaField& field = arena.AddField();
        arena.For(1.0f);
        EXPECT_FALSE(field.GetAliveHeroes().Contains(p.hero)) << "it stays unlisted";
        EXPECT_FALSE(p.hero->IsDead());
    }
}

TEST(HeroRoot, OtherHeroesFightOnceThePartyGroupsAreKnown) {
    struct Row {
        bool groupsKnown;
        float closed;  // still closed after this long
        float open;    // open after this long
    };
    // Each row brackets the moment the gate opens. With the groups known it lies between 0.15 and
    // 0.25 s; without them it lies between 1.9 and 2.1 s, so missing groups delay the fight but do
    // not prevent it.
    for (const Row& r : std::vector<Row>{{true, 0.15f, 0.25f}, {false, 1.9f, 2.1f}}) {
        SCOPED_TRACE(r.groupsKnown);
        ArenaWorld arena;
        arena.field->SetPartyGroupsKnown(r.groupsKnown);
        HeroProcessor& other = arena.Other("other", HeroType::OtherPlayer);
        HeroProcessor& local = arena.Local(ArenaWorld::Record(1));
        arena.Frames(1);
        HeroCombatController& combat = *other.CombatController();
        EXPECT_FALSE(combat.enabled());
        EXPECT_EQ(combat.GetHeroListReference(), nullptr) << "no own search before the gate opens";
        EXPECT_EQ(local.CombatController()->GetHeroListReference(), &arena.field->GetAliveHeroes())
            << "the local player's at once";
        // One frame has already run, so its length is taken off and the clock stands at the closed
        // time. In the first row the next call adds 0.1 s and ends at 0.25 s.
        arena.For(r.closed - ArenaWorld::kStep);
        EXPECT_FALSE(combat.enabled());
        arena.For(r.open - r.closed);
        EXPECT_TRUE(combat.enabled());
        // The addresses are compared, not the contents: the controller must look at the field's
        // own lists, so heroes and monsters that come or go later are seen without a new handover.
        EXPECT_EQ(combat.GetHeroListReference(), &arena.field->GetAliveHeroes());
        EXPECT_EQ(combat.GetMonsterListReference(), &arena.field->GetAliveMonsters());
    }
}

TEST(HeroRoot, NamesComeFromTheNicknameTheObjectNameOrTheHub) {
    ArenaWorld arena;
    HeroProcessor& other = arena.Other("Rival", HeroType::OtherPlayer);
    EXPECT_EQ(other.GetHeroName(), "Rival");
    EXPECT_EQ(other.GetNickname(), "Rival");
    EXPECT_EQ(other.gameObject().name(), std::string(HeroProcessor::kObjectNamePrefix) + "Rival");

    engine::GameObject& object = engine::GameObject::Create(std::string(HeroProcessor::kObjectNamePrefix) + "Named");
    // No nickname is set on this hero, so the hero name is cut from the object name after the
    // prefix, while the nickname getter keeps to its default.
    auto& unnamed = object.AddComponent<HeroProcessor>();
    EXPECT_EQ(unnamed.GetHeroName(), "Named") << "the spawner's object name";
    EXPECT_EQ(unnamed.GetNickname(), HeroProcessor::kDefaultName);

    HeroProcessor& local = arena.Local(ArenaWorld::Record(1));
    EXPECT_EQ(local.GetHeroName(), HeroProcessor::kPlaceholderName) << "no hub: a placeholder, asked again later";
    EXPECT_EQ(local.GetNickname(), HeroProcessor::kDefaultName);
}

TEST(HeroRoot, MissingSiblingsAnswerTheFallbacks) {
    ArenaWorld arena;
    // Only the root is added, so every getter below has to answer without a sibling to ask. The HP
    // fallback is 1 and not 0, which keeps such a hero from reading as dead.
    auto& bare = engine::GameObject::Create("Bare").AddComponent<HeroProcessor>();
    EXPECT_EQ(bare.GetUnitStats(), nullptr);
    EXPECT_EQ(bare.GetCurrentHP(), 1);
    EXPECT_EQ(bare.GetMaxMP(), 100);
    EXPECT_EQ(bare.CurrentHPRatio(), 0.01f);
    EXPECT_EQ(bare.GetHeroClass(), HeroClass::Hunter);
    EXPECT_EQ(bare.GetHeroRarity(), HeroRarity::Common);
    EXPECT_FALSE(bare.UseMP(1));
    EXPECT_FALSE(bare.HasSkill(SkillId::Strike));
    EXPECT_FALSE(bare.IsStunned());
    EXPECT_EQ(bare.GetBaseStats(), Stats());
    // Without a stats sibling there is no HP to take the damage from, so the hero must stay alive,
    // and the frames afterwards must get through with the siblings absent.
    bare.ApplyDamage(5);
    EXPECT_FALSE(bare.IsDead());
    arena.Frames(3);
}

}  // namespace
}  // namespace game
