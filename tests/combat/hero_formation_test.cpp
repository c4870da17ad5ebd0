// Heroes keeping apart on the test field: the push between heroes that stand too close, the
// attack point spread around a target, the neighbour list's rebuild rate, and the reference rows
// of both rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/hero_formation_controller.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/monster_processor.h"
#include "engine/time.h"
#include "rules/unit_stats.h"
#include "support/arena_world.h"
#include "support/reference_rows.h"

namespace game {
namespace {

using engine::Vector3;
using testing_support::ArenaWorld;
using testing_support::F;
using testing_support::json;

// Returns the hero's own component, so a setting written through it acts on the live hero. The
// hero must carry the controller, as the result is dereferenced at once.
HeroFormationController& FormationOf(HeroProcessor& hero) {
    return *hero.gameObject().GetComponent<HeroFormationController>();
}

float Apart(const HeroProcessor& a, const HeroProcessor& b) {
    return Vector3::Distance(a.transform().position(), b.transform().position());
}

// Two heroes whose stats are worked out, formation off until the test places them.
struct Pair {
    ArenaWorld arena;
    HeroProcessor* local = nullptr;
    HeroProcessor* other = nullptr;

    // The heroes start 20 apart with formation off, so nothing pushes them while the two frames
    // run. Those frames are needed before a test reads the move speeds, since the expected steps
    // are computed from them.
    Pair() {
        local = &arena.Local(ArenaWorld::Record(3), {0.0f, 0.0f, 0.0f});
        other = &arena.Other("Rin", HeroType::OtherPlayer, 11, {20.0f, 0.0f, 0.0f});
        FormationOf(*local).SetFormationEnabled(false);
        FormationOf(*other).SetFormationEnabled(false);
        arena.Frames(2);
    }
    // Puts both on the x axis with the local hero at the origin, so a push moves the local hero
    // toward -x and the other toward +x. Call it while formation is off, or a frame could move
    // them before the test is ready.
    void Place(float distance) {
        local->transform().SetPosition({0.0f, 0.0f, 0.0f});
        other->transform().SetPosition({distance, 0.0f, 0.0f});
    }
    // Switches both together, because each hero moves itself: with one left off, the gap would
    // grow at half the expected rate.
    void Enable(bool on) {
        FormationOf(*local).SetFormationEnabled(on);
        FormationOf(*other).SetFormationEnabled(on);
    }
};

TEST(Formation, HeroesTooCloseMoveApartAtHalfTheirMoveSpeedUntilTheMinimumDistance) {
    struct Case {
        const char* what;
        float distance;
        float minDistance;
        float checkRadius;
        bool pushed;
    };
    // The limits themselves count as not pushed: 0.5 is already far enough, and at 0.1 or less the
    // two count as standing on the same spot. The last two rows have a minimum of 3, so it is the
    // radius of 2 that decides: 1.5 is inside and pushed, 2.5 is outside and left alone.
    const Case cases[] = {
        {"0.3 apart", 0.3f, 0.5f, 2.0f, true},
        {"0.1 apart: the same spot", 0.1f, 0.5f, 2.0f, false},
        {"0.05 apart: the same spot", 0.05f, 0.5f, 2.0f, false},
        {"0.5 apart: far enough", 0.5f, 0.5f, 2.0f, false},
        {"within a wider minimum, inside the check radius", 1.5f, 3.0f, 2.0f, true},
        {"within a wider minimum, beyond the check radius", 2.5f, 3.0f, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pair pair;
        for (HeroProcessor* h : {pair.local, pair.other}) {
            FormationOf(*h).minDistanceBetweenHeroes = c.minDistance;
            FormationOf(*h).checkRadius = c.checkRadius;
        }
        pair.Place(c.distance);
        pair.Enable(true);
        const float dt = 0.01f;
        const float localSpeed = pair.local->GetUnitStats()->MoveSpeed;
        const float otherSpeed = pair.other->GetUnitStats()->MoveSpeed;
        // A speed of zero would make the expected step zero as well, and the step checks would
        // pass without any movement.
        ASSERT_GT(localSpeed, 0.0f);
        if (!c.pushed) {
            // A hundred frames without a push must leave both positions exactly unchanged, so they
            // are compared without a tolerance.
            pair.arena.For(1.0f, dt);
            EXPECT_EQ(pair.local->transform().position(), Vector3(0.0f, 0.0f, 0.0f));
            EXPECT_EQ(pair.other->transform().position(), Vector3(c.distance, 0.0f, 0.0f));
            continue;
        }
        // Each frame each hero steps away along the line between them, by half its speed.
        float before = Apart(*pair.local, *pair.other);
        int frames = 0;
        // Pushed until the minimum distance, or until the other leaves the check radius.
        while (before < c.minDistance && before <= c.checkRadius) {
            const Vector3 l = pair.local->transform().position();
            const Vector3 o = pair.other->transform().position();
            pair.arena.Frames(1, dt);
            // The local hero moves toward -x, hence old minus new. At a move speed of 3 a step is
            // 0.5 x 3 x 0.01 = 0.015, so a pair widens by 0.03 a frame and needs about seven
            // frames from 0.3 to 0.5.
            EXPECT_NEAR(l.x - pair.local->transform().position().x, 0.5f * localSpeed * dt, 1e-5f);
            const float otherStep = pair.other->transform().position().x - o.x;
            // A zero step of the second hero is accepted only once the gap has reached the
            // minimum. From 0.49 with a minimum of 0.5, the first hero's 0.015 already gives
            // 0.505, and the second need not move.
            if (Apart(*pair.local, *pair.other) < c.minDistance || otherStep != 0.0f) {
                // (In the last frame the first hero's step may already have put them far enough apart.)
                EXPECT_NEAR(otherStep, 0.5f * otherSpeed * dt, 1e-5f);
            }
            EXPECT_EQ(pair.local->transform().position().z, 0.0f);
            before = Apart(*pair.local, *pair.other);
            // Stops the test after 1000 frames if the push is too weak to ever end the loop.
            ASSERT_LT(++frames, 1000);
        }
        pair.arena.For(0.5f, dt);  // the neighbour list may lag a refresh behind
        const Vector3 l = pair.local->transform().position();
        pair.arena.For(1.0f, dt);
        EXPECT_EQ(pair.local->transform().position(), l) << "then it stops";
        // The slack of 0.5 allows for drift on an old neighbour list. With a minimum of 3 and a
        // radius of 2 the bound is 3.5; with 0.5 and 2 it is 2.5.
        EXPECT_LT(Apart(*pair.local, *pair.other), std::max(c.minDistance, c.checkRadius) + 0.5f);
    }
}

// Candidate points lie on a circle of the full range, and a score weighs the distance to the
// neighbours against the walk: 4 - 0.1 x 3.162 = 3.684. The point returned lies at 0.9 of the
// range, so the winning 180 degrees gives -1.8 for range 2. Without neighbours the walk does not
// count: the first row goes to 6.8, past the target, though 3.2 would be nearer.
TEST(Formation, TheAttackPointSpreadsAroundTheTargetAwayFromTheNeighbours) {
    struct Case {
        const char* what;
        Vector3 self;
        float checkRadius;
        std::vector<Vector3> others;
        Vector3 target;
        float range;
        Vector3 expected;
    };
    // Hand-worked: with one neighbour on (2, 0, 0) the 180 degree point (-2, 0, 0) is 4 from it and
    // 3.162 from the hero at (1, 0, 1) (score 3.684); the next best, 150 degrees, scores 3.591.
    // With neighbours on both ends of the x axis, 90 and 270 degrees are both 2.828 from them and
    // the nearer walk (1.5 against 2.5) takes 90 degrees.
    const Case cases[] = {
        {"alone: along +x", {0.0f, 0.0f, 0.0f}, 2.0f, {}, {5.0f, 0.0f, 0.0f}, 2.0f, {6.8f, 0.0f, 0.0f}},
        {"a neighbour on the 0 degree point", {1.0f, 0.0f, 1.0f}, 2.0f, {{2.0f, 0.0f, 0.0f}}, {0.0f, 0.0f, 0.0f}, 2.0f,
         {-1.8f, 0.0f, 0.0f}},
        {"neighbours on both x ends", {0.0f, 0.0f, 0.5f}, 3.0f, {{2.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}},
         {0.0f, 0.0f, 0.0f}, 2.0f, {0.0f, 0.0f, 1.8f}},
        {"a hero next to the target but beyond the check radius", {-3.0f, 0.0f, 0.0f}, 2.0f, {{2.0f, 0.0f, 0.0f}},
         {0.0f, 0.0f, 0.0f}, 2.0f, {1.8f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaWorld arena;
        HeroProcessor& hero = arena.Local(ArenaWorld::Record(3), c.self);
        // Must be set before the frame below, which fills the neighbour list. The third row needs
        // 3 because its neighbours are about 2.06 away and a radius of 2 would leave them out.
        FormationOf(hero).checkRadius = c.checkRadius;
        int n = 0;
        for (const Vector3& at : c.others) {
            HeroProcessor& other = arena.Other("Other" + std::to_string(++n), HeroType::OtherPlayer, 11, at);
            // The others must stay where the row puts them, since the expected point is worked out
            // from those positions.
            FormationOf(other).SetFormationEnabled(false);
        }
        arena.Frames(1);
        ASSERT_EQ(hero.transform().position(), c.self) << "nobody close enough to push";
        const Vector3 p = FormationOf(hero).GetOptimalAttackPosition(c.target, c.range);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

// Rebuilds fall on frames, so a gap may exceed 0.2 s by less than one frame. At 0.07 a frame the
// third one is the first past the limit, giving 0.21, inside the allowed 0.27. The 1e-4 takes up
// rounding in the summed time.
TEST(Formation, TheNeighbourListIsRebuiltFiveTimesASecondWhateverTheFrameRate) {
    for (const float dt : {0.005f, 1.0f / 60.0f, 0.07f}) {
        SCOPED_TRACE(dt);
        ArenaWorld arena;
        HeroProcessor& hero = arena.Local(ArenaWorld::Record(3));
        HeroProcessor& other = arena.Other("Rin", HeroType::OtherPlayer, 11, {1.5f, 0.0f, 0.0f});
        HeroFormationController& formation = FormationOf(hero);
        std::vector<float> rebuilt;
        int seen = formation.NeighbourRefreshes();
        while (engine::Time::time() < 3.0f) {
            arena.Frames(1, dt);
            // The counter is compared after each frame, so the time noted is that of the frame in
            // which the rebuild happened.
            if (formation.NeighbourRefreshes() != seen) {
                seen = formation.NeighbourRefreshes();
                rebuilt.push_back(engine::Time::time());
            }
        }
        // With fewer than two rebuilds there would be no gap to check and the loop below would
        // pass without testing anything.
        ASSERT_GE(rebuilt.size(), 2u);
        for (std::size_t i = 1; i < rebuilt.size(); ++i) {
            const float gap = rebuilt[i] - rebuilt[i - 1];
            EXPECT_GE(gap, 0.2f - 1e-4f);
            EXPECT_LT(gap, 0.2f + dt + 1e-4f);
        }
        // One entry, the other hero: a hero is not listed as its own neighbour.
        ASSERT_EQ(formation.NearbyHeroes().size(), 1u);
        EXPECT_EQ(formation.NearbyHeroes()[0].Get(), &other);
    }
}

TEST(Formation, TheChaseWalksToTheAttackPointNotStraightAtTheTarget) {
    ArenaWorld arena;
    MonsterProcessor& monster = *arena.field->SpawnMonster("monster_orc", {0.0f, 0.0f, 0.0f});
    monster.ApplyStatusEffect(StatusEffectType::Stun, 10000.0f, nullptr);
    monster.unitStats.MaxHP = 1000000;
    monster.currentHP = 1000000;
    // At 9 from the monster the hero is beyond its starting threshold of 6 and has to walk. It
    // stands on the z axis while the attack point lies off it, so the two possible headings
    // differ.
    HeroProcessor& hero = arena.Local(ArenaWorld::Record(3), {0.0f, 0.0f, -9.0f});
    arena.For(1.0f);
    arena.Frames(2);
    HeroCombatController& combat = *hero.CombatController();
    ASSERT_TRUE(combat.IsChasing());
    // Alone, the point is 0.9 x (range x 0.7) along +x from the monster: the hero heads there.
    const float reach = 0.9f * combat.AttackRange() * combat.chaseThresholdMultiplier;
    // The hero has been walking already, so both directions are taken from where it is now. From
    // (0, 0, -9) with a reach of 3.15 the heading would be about (0.33, 0, 0.94); straight at the
    // monster it would be (0, 0, 1).
    const Vector3 before = hero.transform().position();
    arena.Frames(1);
    const Vector3 step = hero.transform().position() - before;
    const Vector3 towardPoint = Vector3(reach, 0.0f, 0.0f) - before;
    // Guards the divisions below, which compare directions alone so that speed and frame length do
    // not matter.
    ASSERT_GT(step.magnitude(), 0.0f);
    EXPECT_NEAR(step.x / step.magnitude(), towardPoint.x / towardPoint.magnitude(), 1e-4f);
    EXPECT_NEAR(step.z / step.magnitude(), towardPoint.z / towardPoint.magnitude(), 1e-4f);
}

// ---- Reference rows -------------------------------------------------------------------------

std::vector<Vector3> PositionsOf(const json& list) {
    std::vector<Vector3> out;
    for (const json& p : list) out.emplace_back(F(p[0]), F(p[1]), F(p[2]));
    return out;
}

Vector3 PointOf(const json& p) { return {F(p[0]), F(p[1]), F(p[2])}; }

// Calls the static rule directly, without a world or heroes. Angle and point are compared exactly,
// so a change in the order of the floating-point operations can fail a row even if the formula
// stays the same.
void AttackPositionRow(const json& in, const json& out, engine::Random&) {
    const HeroFormationController::AttackPoint point = HeroFormationController::ChooseAttackPoint(
        PointOf(in.at("heroPosition")), PointOf(in.at("targetPosition")), F(in.at("attackRange")),
        PositionsOf(in.at("nearbyHeroes")));
    EXPECT_EQ(point.bestAngle, F(out.at("bestAngle")));
    EXPECT_EQ(point.position, PointOf(out.at("result")));
}

// Checks the rule in its two stages, first the push and then the position it leads to, so a
// failure shows which stage differs. A null move speed in the row stands for a hero without one
// and is replaced by 3.
void SeparationRow(const json& in, const json& out, engine::Random&) {
    const Vector3 self = PointOf(in.at("heroPosition"));
    const Vector3 push = HeroFormationController::SeparationFrom(
        self, PositionsOf(in.at("nearbyHeroes")), F(in.at("minDistanceBetweenHeroes")), F(in.at("avoidanceForce")));
    EXPECT_EQ(push, PointOf(out.at("separationForce")));
    const float speed = in.at("moveSpeed").is_null() ? 3.0f : F(in.at("moveSpeed"));
    const Vector3 moved = HeroFormationController::Separated(self, push, speed, F(in.at("dt")));
    EXPECT_EQ(moved != self, out.at("moved").get<bool>());
    EXPECT_EQ(moved, PointOf(out.at("position")));
}

// The keys have to match the names written in the rows, as they connect a row to its handler.
TEST(ReferenceVectors, EveryFormationRowMatches) {
    std::map<std::string, testing_support::RowHandler> h;
    h["HeroFormationController.GetOptimalAttackPosition"] = AttackPositionRow;
    h["HeroFormationController.ComputeSeparationForce"] = SeparationRow;
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/combat_field",
                                      {"bots_positions_and_formation.jsonl"}, h);
}

}  // namespace
}  // namespace game
