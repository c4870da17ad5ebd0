// Field points: random points stay inside the spawn area over many draws of the world's own
// generator (also when the margin leaves no room), points around a base lie on their ring, and
// the ring and party formations.
#include "combat/field_position_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/world.h"

namespace game {
namespace {

// Tests the random helpers by bounds over thousands of draws and the formations by their geometry.
// The random tests open a world and its scope first, because the helper draws from that world's
// generator; the formation test draws nothing and needs no world. The tolerance here absorbs float
// error in the comparisons of all three tests.
constexpr float kRounding = 1e-5f;

TEST(FieldPositionHelper, RandomPointsStayBetweenTheSpawnAreasBoundsOverManyDraws) {
    engine::World world;
    engine::WorldScope scope(world);
    const struct {
        float size;
        float margin;
        float lo;
        float hi;
        bool originValid;
    } cases[] = {
        {100.0f, 15.0f, -35.0f, 35.0f, true},
        {150.0f, 0.0f, -75.0f, 75.0f, true},
        {100.0f, 50.0f, 0.0f, 0.0f, true},      // half-size 0: only the origin
        {100.0f, 60.0f, -10.0f, 10.0f, false},  // negative half-size: between the two bounds, none valid
    };
    // The bounds follow from size / 2 - margin: 100 and 15 give 35, while 100 and 60 give -10,
    // whose two bounds are swapped but still enclose the draws.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " with margin " << c.margin);
        // Both start beyond any coordinate, so the first draw replaces them.
        float seenLo = 1e9f, seenHi = -1e9f;
        for (int i = 0; i < 4000; ++i) {
            const engine::Vector3 p = FieldPositionHelper::GetRandomFieldPosition(c.size, c.margin);
            ASSERT_GE(p.x, c.lo);
            ASSERT_LE(p.x, c.hi);
            ASSERT_GE(p.z, c.lo);
            ASSERT_LE(p.z, c.hi);
            ASSERT_EQ(p.y, 0.0f);
            seenLo = std::min({seenLo, p.x, p.z});
            seenHi = std::max({seenHi, p.x, p.z});
        }
        // The draws spread over the area rather than bunching in a corner.
        EXPECT_LT(seenLo, c.lo + (c.hi - c.lo) * 0.05f + kRounding);
        // For bounds of -35 and 35 some coordinate must pass 31.5. In the case with no room both
        // bounds are 0, and only the added rounding lets the strict comparison hold.
        EXPECT_GT(seenHi, c.hi - (c.hi - c.lo) * 0.05f - kRounding);
        EXPECT_EQ(FieldPositionHelper::IsValidFieldPosition({0.0f, 0.0f, 0.0f}, c.size, c.margin), c.originValid);
    }
}

TEST(FieldPositionHelper, PointsAroundABaseLieBetweenTheRadiiOnTheGround) {
    engine::World world;
    engine::WorldScope scope(world);
    const engine::Vector3 base{4.0f, 3.0f, -7.0f};
    // The second pair has equal radii, a ring of no width: the distance must then be 3 whatever is
    // drawn.
    for (const auto& radii : {std::pair{2.0f, 5.0f}, std::pair{3.0f, 3.0f}}) {
        for (int i = 0; i < 2000; ++i) {
            const engine::Vector3 p = FieldPositionHelper::GetNearbyPosition(base, radii.first, radii.second);
            // The base is at height 3, so keeping its height would fail here.
            ASSERT_EQ(p.y, 0.0f);
            const float distance = std::hypot(p.x - base.x, p.z - base.z);
            ASSERT_GE(distance, radii.first - kRounding);
            ASSERT_LE(distance, radii.second + kRounding);
        }
    }
}

TEST(FieldPositionHelper, TheRingAndThePartyFormations) {
    const auto near = [](const engine::Vector3& a, const engine::Vector3& b) {
        return std::abs(a.x - b.x) < kRounding && std::abs(a.y - b.y) < kRounding && std::abs(a.z - b.z) < kRounding;
    };
    const std::vector<engine::Vector3> ring = FieldPositionHelper::GetCircularFormation({0.0f, 5.0f, 0.0f}, 4, 2.0f);
    // The first point lies on +x and each next one a quarter turn on towards +z. The center's
    // height of 5 is not carried over, unlike in the case of one point.
    const std::vector<engine::Vector3> square = {{2, 0, 0}, {0, 0, 2}, {-2, 0, 0}, {0, 0, -2}};
    ASSERT_EQ(ring.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(near(ring[i], square[i])) << i;
    const std::vector<engine::Vector3> alone = {{0.0f, 5.0f, 0.0f}};
    EXPECT_EQ(FieldPositionHelper::GetCircularFormation({0.0f, 5.0f, 0.0f}, 1, 2.0f), alone)
        << "one: the center itself, height kept";
    EXPECT_TRUE(FieldPositionHelper::GetCircularFormation({1.0f, 1.0f, 1.0f}, 0, 2.0f).empty());

    // Three members: 4.5 units from the leader, 120 degrees apart.
    const engine::Vector3 leader{10.0f, 1.0f, -4.0f};
    std::vector<engine::Vector3> members;
    for (int i = 0; i < 3; ++i) members.push_back(FieldPositionHelper::GetPartyMemberPosition(leader, i, 3));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::hypot(members[i].x - leader.x, members[i].z - leader.z), 4.5f, kRounding);
        // The index wraps, so the last member is also measured against the first.
        const engine::Vector3& next = members[(i + 1) % 3];
        // The chord of 120 degrees is 2 * 4.5 * sin 60, about 7.794. The tolerance is wider
        // because two rounded points enter the distance.
        EXPECT_NEAR(std::hypot(next.x - members[i].x, next.z - members[i].z), 4.5f * std::sqrt(3.0f), 1e-4f)
            << "neighbours 120 degrees apart";
    }
}

}  // namespace
}  // namespace game
