// Walking and turning.
#include "combat/unit_movement.h"

#include "engine/quaternion.h"

namespace game::UnitMovement {

engine::Vector3 FlatDirection(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 dir = (to - from).normalized();
    // Normalizing comes before the height is dropped, so a steep target gives a shorter vector:
    // the offset (3, 4, 0) yields (0.6, 0, 0), and a walk at speed 5 then covers 3 units a second.
    return {dir.x, 0.0f, dir.z};
}

void FaceTowards(engine::Transform& unit, const engine::Vector3& point) {
    const engine::Vector3 flat = FlatDirection(unit.position(), point);
    if (flat.x * flat.x + flat.z * flat.z > 0.0f) unit.SetRotation(engine::Quaternion::LookRotation(flat));
}

void MoveTowards(engine::Transform& unit, const engine::Vector3& point, float speed, float deltaTime) {
    const engine::Vector3 flat = FlatDirection(unit.position(), point);
    if (flat.x * flat.x + flat.z * flat.z > 0.0f) {
        unit.SetRotation(engine::Quaternion::Slerp(unit.rotation(), engine::Quaternion::LookRotation(flat),
                                                   deltaTime * kTurnRate));
    }
    // The step follows the flat direction, not the eased rotation, so the unit heads straight for
    // the point while still turning.
    unit.SetPosition(unit.position() + flat * speed * deltaTime);
}

}  // namespace game::UnitMovement
