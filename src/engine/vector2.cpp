// Vector2 operations that need the maths library.
#include "engine/vector2.h"

#include <cmath>

#include "engine/mathf.h"

namespace engine {

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

}  // namespace engine
