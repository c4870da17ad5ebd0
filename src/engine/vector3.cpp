// Vector3 operations that need a square root or a branch.
#include "engine/vector3.h"

#include <cmath>

#include "engine/mathf.h"

namespace engine {

// Implements the Vector3 operations that need more than plain arithmetic: length, normalising,
// clamped interpolation, limited steps, damped following, angles and projection. Several test
// squared lengths first, which saves a root and keeps a zero length out of a division. SmoothDamp
// builds on ClampMagnitude and keeps its state between calls in the caller's velocity.
float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > kEpsilon ? *this / m : zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 offset = target - current;
    const float sqr = offset.sqrMagnitude();
    // The zero test stands apart because a negative step skips the second test, and 0 / 0 would
    // follow. Squaring loses the sign, hence the check that the step is not negative; a negative
    // one moves away from the target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float dist = std::sqrt(sqr);
    return current + offset / dist * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    const float m = std::sqrt(sqr);
    return v / m * maxLength;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of e^-x: x = 1 gives 1 / 2.715, about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // The change is limited as a length, so the direction of the follow is kept.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 limitedTarget = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    // temp must be computed first, as it needs the velocity from before this update.
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = limitedTarget + (change + temp) * exp;
    // Never past the target: once the step would cross it, land on it and stop.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = zero();
    }
    return output;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(cosine))) * Mathf::Rad2Deg;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqr = planeNormal.sqrMagnitude();
    if (sqr < Mathf::Epsilon) return v;
    const float dot = Dot(v, planeNormal);
    // Dividing by the squared length lets the normal have any usable length: v (1, 2, 3) with
    // normal (0, 2, 0) gives (1, 0, 3).
    return v - planeNormal * dot / sqr;
}

}  // namespace engine
