// Scalar maths in the game's number rules: single precision with one rounding per operation,
// half-to-even rounding, saturating float-to-int conversion, powers and logarithms computed in
// double and rounded to float once.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159274f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Float to integer without undefined behaviour: NaN gives 0, out-of-range values saturate.
    template <typename Int>
    static Int SaturatingCast(double x) {
        static_assert(std::is_integral_v<Int>);
        if (std::isnan(x)) return 0;
        constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
        // The max of a 64-bit type is not exactly representable; compare against 2^digits.
        constexpr double hiExclusive = 2.0 * static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1);
        if (x < lo) return std::numeric_limits<Int>::min();
        if (x >= hiExclusive) return std::numeric_limits<Int>::max();
        return static_cast<Int>(x);
    }

    // R(x): round half to even (R(2.5) = 2, R(-0.5) = 0), as a float.
    static float Round(float x) { return std::nearbyint(x); }
    // R(x) as an int, saturating.
    static int RoundToInt(float x) { return SaturatingCast<int>(std::nearbyint(x)); }
    static std::int64_t RoundToInt64(float x) { return SaturatingCast<std::int64_t>(std::nearbyint(x)); }
    // Truncation toward zero (the Parts' "cut toward zero"), saturating.
    static int TruncToInt(float x) { return SaturatingCast<int>(std::trunc(x)); }
    static std::int64_t TruncToInt64(double x) { return SaturatingCast<std::int64_t>(std::trunc(x)); }
    static int FloorToInt(float x) { return SaturatingCast<int>(std::floor(x)); }
    static int CeilToInt(float x) { return SaturatingCast<int>(std::ceil(x)); }
    static float Floor(float x) { return std::floor(x); }
    static float Ceil(float x) { return std::ceil(x); }

    // Single-precision power and logarithm: computed in double, rounded to float once.
    static float Pow(float base, float exponent) {
        return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
    }
    static float Log10(float x) { return static_cast<float>(std::log10(static_cast<double>(x))); }
    static float Log(float x) { return static_cast<float>(std::log(static_cast<double>(x))); }
    static float Exp(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
    static float Sqrt(float x) { return std::sqrt(x); }  // correctly rounded in float

    static float Abs(float x) { return std::fabs(x); }
    static float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Critically damped spring toward target; `velocity` carries state between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = Infinity);

    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Single-precision trigonometry: computed in double on the float arguments and rounded once,
    // so results do not depend on the float library's own approximations.
    static float Sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
    static float Cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
    static float Atan2(float y, float x) {
        return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    }
    static float Asin(float value) { return static_cast<float>(std::asin(static_cast<double>(value))); }
    static float Acos(float value) { return static_cast<float>(std::acos(static_cast<double>(value))); }
    // In degrees, for angles the game authors in degrees.
    static float SinDeg(float degrees) { return Sin(degrees * Deg2Rad); }
    static float CosDeg(float degrees) { return Cos(degrees * Deg2Rad); }
    static float Atan2Deg(float y, float x) { return Atan2(y, x) * Rad2Deg; }
    static float DeltaAngle(float current, float target);
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
};

}  // namespace engine
