// Field points.
#include "combat/field_position_helper.h"

#include "engine/mathf.h"
#include "engine/world.h"

namespace game {

// Computes points on a flat square field centred on the origin: ring points, random points, bounds
// checks and clamping. Ring points all come from OnRing, which measures degrees from +x towards +z
// and sets the height to 0, whatever the centre's height. The random methods draw from the current
// world's generator, so they need a current world.
engine::Vector3 FieldPositionHelper::OnRing(const engine::Vector3& center, float distance, float degrees) {
    return {center.x + distance * engine::Mathf::CosDeg(degrees), 0.0f,
            center.z + distance * engine::Mathf::SinDeg(degrees)};
}

engine::Vector3 FieldPositionHelper::GetNearbyPosition(const engine::Vector3& basePosition, float minRadius,
                                                       float maxRadius) {
    engine::Random& random = engine::World::Current().random();
    // Distance is drawn before angle; swapping the two draws would change the points a given seed
    // yields. No field size is known here, so the result can lie outside the field.
    const float distance = random.Range(minRadius, maxRadius);
    const float degrees = random.Range(0.0f, 360.0f);
    return OnRing(basePosition, distance, degrees);
}

engine::Vector3 FieldPositionHelper::GetRandomFieldPosition(float terrainSize, float spawnMargin) {
    engine::Random& random = engine::World::Current().random();
    const float halfSize = HalfSize(terrainSize, spawnMargin);
    const float x = random.Range(-halfSize, halfSize);
    const float z = random.Range(-halfSize, halfSize);
    return {x, 0.0f, z};
}

bool FieldPositionHelper::IsValidFieldPosition(const engine::Vector3& position, float terrainSize, float margin) {
    const float halfSize = HalfSize(terrainSize, margin);
    // The edges count as inside, and height is not checked.
    return engine::Mathf::Abs(position.x) <= halfSize && engine::Mathf::Abs(position.z) <= halfSize;
}

engine::Vector3 FieldPositionHelper::ClampToFieldBounds(const engine::Vector3& position, float terrainSize,
                                                        float margin) {
    const float halfSize = HalfSize(terrainSize, margin);
    // Height passes through unchanged, unlike the generated points.
    return {engine::Mathf::Clamp(position.x, -halfSize, halfSize), position.y,
            engine::Mathf::Clamp(position.z, -halfSize, halfSize)};
}

std::vector<engine::Vector3> FieldPositionHelper::GetCircularFormation(const engine::Vector3& center, int count,
                                                                       float radius) {
    std::vector<engine::Vector3> positions;
    if (count <= 0) return positions;
    if (count == 1) {
        // A lone position is the centre itself, with its own height and the radius unused.
        positions.push_back(center);
        return positions;
    }
    positions.reserve(static_cast<std::size_t>(count));
    const float step = 360.0f / static_cast<float>(count);
    // With count 4 and radius 2 the step is 90 degrees, giving x and z offsets of (2, 0), (0, 2),
    // (−2, 0) and (0, −2).
    for (int i = 0; i < count; ++i) positions.push_back(OnRing(center, radius, step * static_cast<float>(i)));
    return positions;
}

engine::Vector3 FieldPositionHelper::GetPartyMemberPosition(const engine::Vector3& leaderPosition, int memberIndex,
                                                            int totalMembers) {
    // A lone member gets a new random point at each call; larger parties get the same point for
    // the same arguments.
    if (totalMembers == 1) return GetNearbyPosition(leaderPosition, 2.0f, 5.0f);
    const float degrees = 360.0f / static_cast<float>(totalMembers) * static_cast<float>(memberIndex);
    // The ring widens by half a unit per member: 4 members stand 5 units from the leader and 90
    // degrees apart, 10 members 8 units and 36 degrees.
    const float distance = static_cast<float>(totalMembers) * 0.5f + 3.0f;
    return OnRing(leaderPosition, distance, degrees);
}

}  // namespace game
