// Random field points.
#include "combat/field_position_helper.h"

#include "engine/mathf.h"
#include "engine/world.h"

namespace game {

engine::Vector3 FieldPositionHelper::GetNearbyPosition(const engine::Vector3& basePosition, float minRadius,
                                                       float maxRadius) {
    engine::Random& random = engine::World::Current().random();
    const float distance = random.Range(minRadius, maxRadius);
    const float degrees = random.Range(0.0f, 360.0f);
    return {basePosition.x + distance * engine::Mathf::CosDeg(degrees), 0.0f,
            basePosition.z + distance * engine::Mathf::SinDeg(degrees)};
}

engine::Vector3 FieldPositionHelper::GetRandomFieldPosition(float terrainSize, float spawnMargin) {
    engine::Random& random = engine::World::Current().random();
    const float halfSize = (terrainSize - 2.0f * spawnMargin) / 2.0f;
    const float x = random.Range(-halfSize, halfSize);
    const float z = random.Range(-halfSize, halfSize);
    return {x, 0.0f, z};
}

}  // namespace game
