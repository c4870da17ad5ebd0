// Points on the field's ground, a square of side terrainSize centred on the origin (x and z run
// from -terrainSize/2 to +terrainSize/2, y is up): random points inside the spawn area and
// around a base, the area's bounds, and ring and party formations. Draws come from the world's
// generator; results lie at height 0 unless said otherwise. Single precision throughout.
//
// The spawn area keeps `margin` from each edge: its half-size is (terrainSize - 2 × margin) / 2.
#pragma once

#include <vector>

#include "engine/vector3.h"

namespace game {

class FieldPositionHelper {
public:
    // A distance drawn in minRadius..maxRadius and an angle in 0..360 degrees, in that order,
    // around the base position; the height is 0.
    [[nodiscard]] static engine::Vector3 GetNearbyPosition(const engine::Vector3& basePosition, float minRadius,
                                                           float maxRadius);
    // x then z, each drawn in -half..+half of the spawn area (between the two bounds whichever
    // order they lie in, for a margin of half the size or more); the height is 0.
    [[nodiscard]] static engine::Vector3 GetRandomFieldPosition(float terrainSize, float spawnMargin);
    // Whether x and z both lie within the spawn area (the height is not looked at): only the
    // origin for a half-size of 0, nothing for a negative one.
    [[nodiscard]] static bool IsValidFieldPosition(const engine::Vector3& position, float terrainSize, float margin);
    // x and z each clamped into the spawn area; the height kept.
    [[nodiscard]] static engine::Vector3 ClampToFieldBounds(const engine::Vector3& position, float terrainSize,
                                                            float margin);
    // `count` points on a ring of `radius` around the center, the first at angle 0 and the rest
    // 360 / count degrees apart, at height 0; one point is the center itself (its height kept);
    // none for 0.
    [[nodiscard]] static std::vector<engine::Vector3> GetCircularFormation(const engine::Vector3& center, int count,
                                                                           float radius);
    // A lone member draws a point 2 to 5 units around the leader; a member of a larger party
    // stands totalMembers × 0.5 + 3 units from the leader at 360 / totalMembers × memberIndex
    // degrees.
    [[nodiscard]] static engine::Vector3 GetPartyMemberPosition(const engine::Vector3& leaderPosition, int memberIndex,
                                                                int totalMembers);

private:
    [[nodiscard]] static float HalfSize(float terrainSize, float margin) { return (terrainSize - 2.0f * margin) / 2.0f; }
    // The point `distance` from `center` at `degrees` on the ground.
    [[nodiscard]] static engine::Vector3 OnRing(const engine::Vector3& center, float distance, float degrees);
};

}  // namespace game
