// The number rules every game formula follows: single-precision floats with one rounding per
// operation (the build forbids contraction and fast maths), R(x) rounds half to even, a float
// converted to an integer saturates instead of overflowing, and integer division truncates
// toward zero (C++'s own). Rule tables keyed by an enumeration take a fallback for a value
// outside it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/mathf.h"

namespace game {

// R(x): the nearest integer, halves to the even neighbour (R(2.5) = 2, R(-0.5) = 0).
[[nodiscard]] inline int R(float x) { return engine::Mathf::RoundToInt(x); }
[[nodiscard]] inline std::int64_t R64(float x) { return engine::Mathf::RoundToInt64(x); }

// base ^ n in single precision: computed in double and rounded to float once.
[[nodiscard]] inline float PowF(float base, int n) {
    return engine::Mathf::Pow(base, static_cast<float>(n));
}

// The entry of a table indexed by an enumeration's value, or null for a value outside it.
template <typename T, std::size_t N, typename E>
[[nodiscard]] constexpr const T* FindByKey(const std::array<T, N>& table, E key) {
    const auto index = static_cast<std::int64_t>(key);
    return index >= 0 && index < static_cast<std::int64_t>(N) ? &table[static_cast<std::size_t>(index)] : nullptr;
}

template <typename T, std::size_t N, typename E>
[[nodiscard]] constexpr T* FindByKey(std::array<T, N>& table, E key) {
    return const_cast<T*>(FindByKey(std::as_const(table), key));
}

// The entry of a table indexed by an enumeration's value, or `fallback` for a value outside it.
template <typename T, std::size_t N, typename E>
[[nodiscard]] constexpr const T& ByKey(const std::array<T, N>& table, E key, const T& fallback) {
    const T* entry = FindByKey(table, key);
    return entry != nullptr ? *entry : fallback;
}

}  // namespace game
