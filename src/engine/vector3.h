// A point or direction in world units, single precision. Operations round once per step in the
// order written, so results match the game's formulas exactly.
#pragma once

#include <fmt/format.h>

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    // Below this length a vector has no direction: normalising it gives zero.
    static constexpr float kEpsilon = 0.00001f;

    [[nodiscard]] float sqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] float magnitude() const;
    [[nodiscard]] Vector3 normalized() const;
    void Normalize() { *this = normalized(); }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // t is clamped to 0..1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Moves from current toward target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Mathf::SmoothDamp on the whole vector: a critically damped spring towards `target` with a
    // smoothing time, its speed held to `maxSpeed` (as a length), `velocity` carried from call to
    // call. It never passes the target: a step that would lands on it with no velocity left.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed);
    // The unsigned angle between two directions, in degrees (0 when either has no direction).
    static float Angle(const Vector3& from, const Vector3& to);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // True when the two points are closer than kEpsilon (squared distance below 1e-10).
    static bool Approximately(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    Vector3& operator*=(float d) { return *this = *this * d; }
    Vector3& operator/=(float d) { return *this = *this / d; }
    // Exact comparison; use Approximately for a tolerance.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) = default;
};

}  // namespace engine

template <>
struct fmt::formatter<engine::Vector3> : fmt::formatter<float> {
    template <typename Ctx>
    auto format(const engine::Vector3& v, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {}, {})", v.x, v.y, v.z);
    }
};
