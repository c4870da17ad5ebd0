// Small value types of the UI: a rectangle, inner margins and the nine alignments.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/vector2.h"

namespace engine::ui {

// An axis-aligned rectangle: its lower-left corner and its size (y up).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    [[nodiscard]] constexpr float xMin() const { return x; }
    [[nodiscard]] constexpr float yMin() const { return y; }
    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vector2 position() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Edges included.
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    static constexpr Rect MinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

// Inner margins of a layout, in UI units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    [[nodiscard]] constexpr float horizontal() const { return left + right; }
    [[nodiscard]] constexpr float vertical() const { return top + bottom; }
    friend constexpr bool operator==(const RectOffset& a, const RectOffset& b) = default;
};

// Where content sits in its box. Stable values (templates store them as numbers).
enum class TextAnchor : std::uint8_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The alignment as a fraction of the free space along an axis: x 0 left .. 1 right; y 0 top ..
// 1 bottom (layouts run from the top down).
[[nodiscard]] constexpr float AlignmentFraction(TextAnchor anchor, int axis) {
    const int v = static_cast<int>(anchor);
    return axis == 0 ? static_cast<float>(v % 3) * 0.5f : static_cast<float>(v / 3) * 0.5f;
}

// Stores `value` in `field`; true when that changed it (setters then mark what depends on it).
template <typename T>
bool ChangeValue(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

}  // namespace engine::ui
