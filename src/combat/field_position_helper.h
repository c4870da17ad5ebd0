// Random points on the field's ground (height 0), drawn from the world's generator: a point at
// a distance from a base position, and a point inside the field's spawn area.
#pragma once

#include "engine/vector3.h"

namespace game {

class FieldPositionHelper {
public:
    // A distance drawn in minRadius..maxRadius and an angle in 0..360 degrees, in that order,
    // around the base position; the height is 0.
    [[nodiscard]] static engine::Vector3 GetNearbyPosition(const engine::Vector3& basePosition, float minRadius,
                                                           float maxRadius);
    // x then z, each drawn in -s/2..s/2 with s = terrainSize - 2 * spawnMargin; the height is 0.
    [[nodiscard]] static engine::Vector3 GetRandomFieldPosition(float terrainSize, float spawnMargin);
};

}  // namespace game
