// Random field points.
#include "combat/field_position_helper.h"

#include <cmath>

#include "engine/world.h"

namespace game {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Single-precision cosine and sine: computed in double on the float argument, rounded once.
float CosF(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
float SinF(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }

}  // namespace

engine::Vector3 FieldPositionHelper::GetNearbyPosition(const engine::Vector3& basePosition, float minRadius,
                                                       float maxRadius) {
    engine::Random& random = engine::World::Current().random();
    const float distance = random.Range(minRadius, maxRadius);
    const float angle = random.Range(0.0f, 360.0f) * kDegreesToRadians;
    return {basePosition.x + distance * CosF(angle), 0.0f, basePosition.z + distance * SinF(angle)};
}

engine::Vector3 FieldPositionHelper::GetRandomFieldPosition(float terrainSize, float spawnMargin) {
    engine::Random& random = engine::World::Current().random();
    const float halfSize = (terrainSize - 2.0f * spawnMargin) / 2.0f;
    const float x = random.Range(-halfSize, halfSize);
    const float z = random.Range(-halfSize, halfSize);
    return {x, 0.0f, z};
}

}  // namespace game
