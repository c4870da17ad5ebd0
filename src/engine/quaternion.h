// A rotation as a unit quaternion, in the left-handed, y-up, z-forward frame of the field.
// Euler angles are degrees applied in the order z, then x, then y.
#pragma once

#include "engine/vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation by z degrees about z, then x about x, then y about y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The angles Euler would take to build this rotation, each in [0, 360).
    [[nodiscard]] Vector3 eulerAngles() const;

    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // The rotation whose forward is `forward` and whose up is as close to `up` as possible.
    // A forward of zero length gives the identity; a forward parallel to `up` turns the
    // forward axis onto it by the shortest arc.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Spherical interpolation along the shorter arc; t is clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t is clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns from toward to by at most maxDegrees.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Inverse(const Quaternion& q);
    [[nodiscard]] Quaternion normalized() const;

    // Composition: (a * b) rotates by b first, then by a.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
    // Rotates a vector.
    friend Vector3 operator*(const Quaternion& q, const Vector3& v);
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) = default;
};

}  // namespace engine

template <>
struct fmt::formatter<engine::Quaternion> : fmt::formatter<float> {
    template <typename Ctx>
    auto format(const engine::Quaternion& q, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {}, {}, {})", q.x, q.y, q.z, q.w);
    }
};
