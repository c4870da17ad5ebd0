// A point, size or direction on a plane (UI units, screen pixels), single precision. Operations
// round once per step in the order written.
#pragma once

#include <fmt/format.h>

#include "engine/vector3.h"

namespace engine {

// Holds two floats and does plain arithmetic on them, one axis at a time. The compound operators
// go through the binary ones, so both forms round alike. Length, Distance and the clamped Lerp are
// defined in the source file because they need the maths library; Lerp clamps t and then hands
// over to LerpUnclamped. Values convert to and from Vector3, and the formatter at the end lets fmt
// print them.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z.
    explicit constexpr Vector2(const Vector3& v) : x(v.x), y(v.y) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // The value on axis 0 (x) or 1 (y).
    [[nodiscard]] constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    // The writable form, so one loop can set both axes. An index other than 0 selects y.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }

    [[nodiscard]] constexpr Vector3 ToVector3(float z = 0.0f) const { return {x, y, z}; }
    // Comparing squared lengths avoids the square root: (3, 4) gives 25 here and 5 from
    // magnitude().
    [[nodiscard]] float sqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] float magnitude() const;

    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b);
    // t is clamped to 0..1.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    // A t outside 0..1 extrapolates: from x 10 to x 20, t = 1.5 gives 25.
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Works per axis, so the result can be neither input: Min of (1, 5) and (3, 2) is (1, 2).
    static Vector2 Min(const Vector2& a, const Vector2& b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static Vector2 Max(const Vector2& a, const Vector2& b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    // Divides each component directly, since multiplying by 1 / d would round twice.
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    Vector2& operator+=(const Vector2& b) { return *this = *this + b; }
    Vector2& operator-=(const Vector2& b) { return *this = *this - b; }
    Vector2& operator*=(float d) { return *this = *this * d; }
    // Exact comparison.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) = default;
};

}  // namespace engine

// Parsing comes from the float formatter; only the output is defined here, as in "(1.5, 2.5)".
template <>
struct fmt::formatter<engine::Vector2> : fmt::formatter<float> {
    template <typename Ctx>
    auto format(const engine::Vector2& v, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {})", v.x, v.y);
    }
};
