// How a unit on the field walks and turns: heroes and monsters move the same way. Only the
// horizontal part of a direction is used, so a unit never changes its height.
#pragma once

#include "engine/transform.h"
#include "engine/vector3.h"

namespace game::UnitMovement {

// Turn rate while walking: the rotation moves this many times the frame time toward the heading.
inline constexpr float kTurnRate = 8.0f;

// The offset from `from` to `to` divided by its three-dimensional length (zero when that length
// is 0.00001 or less), with its height dropped.
[[nodiscard]] engine::Vector3 FlatDirection(const engine::Vector3& from, const engine::Vector3& to);

// Turns the unit at once to look along the horizontal direction to `point`; no turn when the
// point is straight above, below or on the unit.
void FaceTowards(engine::Transform& unit, const engine::Vector3& point);

// One frame of walking toward `point`: the rotation eases toward the heading by kTurnRate x
// `deltaTime`, and the position moves along the flat direction by `speed` x `deltaTime`.
void MoveTowards(engine::Transform& unit, const engine::Vector3& point, float speed, float deltaTime);

}  // namespace game::UnitMovement
