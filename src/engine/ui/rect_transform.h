// RectTransform: the rectangle of a UI element, placed relative to its parent's rectangle.
//
// The parent's rectangle and this element's two anchors (fractions of the parent's size, from
// its lower-left corner) give a reference box; `sizeDelta` is what the element's size adds to the
// box's size, and `anchoredPosition` is the offset of the element's pivot from the reference point
// (the point of the box that the pivot fraction names). With both anchors at one point the size
// is `sizeDelta` and the element sits at `anchoredPosition` from that point; with anchors at the
// parent's corners it stretches with the parent.
//
// The element's rectangle is in its own local space, around its pivot. The Transform of the
// object carries the result: its local x and y are kept equal to the pivot's place in the
// parent's local space (its z, rotation and scale stay the caller's). A root canvas drives its
// own rectangle from the screen.
//
// Every setter that can move children's layout asks for a layout rebuild at the next canvas
// update (LayoutRebuilder). UI objects are re-parented with Transform::SetParent(parent, false).
#pragma once

#include <array>
#include <optional>

#include "engine/component.h"
#include "engine/ui/ui_types.h"
#include "engine/vector2.h"
#include "engine/vector3.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
public:
    RectTransform() = default;

    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    [[nodiscard]] Vector2 anchoredPosition() const { return anchoredPosition_; }
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    // Setting a value it already has does nothing (checked inline: layouts set every child's
    // values on each rebuild, mostly to what they were).
    void SetAnchorMin(Vector2 value) {
        if (ChangeValue(anchorMin_, value)) Changed(true);
    }
    void SetAnchorMax(Vector2 value) {
        if (ChangeValue(anchorMax_, value)) Changed(true);
    }
    void SetAnchors(Vector2 min, Vector2 max) {
        if (anchorMin_ == min && anchorMax_ == max) return;
        anchorMin_ = min;
        anchorMax_ = max;
        Changed(true);
    }
    void SetPivot(Vector2 value) {
        if (ChangeValue(pivot_, value)) Changed(true);
    }
    void SetAnchoredPosition(Vector2 value) {
        if (ChangeValue(anchoredPosition_, value)) Changed(false);
    }
    void SetSizeDelta(Vector2 value) {
        if (ChangeValue(sizeDelta_, value)) Changed(true);
    }
    // Stretches over the whole parent: anchors at its corners, no size delta, no offset.
    void StretchToParent();
    // Sets the size along axis 0 (width) or 1 (height), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local space: its lower-left corner is -pivot * size.
    [[nodiscard]] Rect rect() const;
    // The four corners in world space: bottom left, top left, top right, bottom right. For a
    // screen-space overlay canvas world space is screen pixels.
    [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;
    [[nodiscard]] std::array<Vector3, 4> GetLocalCorners() const;

    // The rectangle of the parent element, or none at a root.
    [[nodiscard]] RectTransform* parentRect() const;
    // The nearest canvas on this object or above, and the outermost one.
    [[nodiscard]] Canvas* canvas() const;
    [[nodiscard]] Canvas* rootCanvas() const;

    // Writes the placement into the Transform, for this element and every ancestor element, and
    // returns this element's rectangle.
    Rect SyncTransform();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class LayoutRebuilder;
    friend class CanvasUpdateRegistry;
    // The rectangle, given the parent element's (null at a root).
    [[nodiscard]] Rect RectIn(const Rect* parentRect) const;
    // The same with the element's own canvas (or null) already looked up.
    [[nodiscard]] Rect RectIn(const Rect* parentRect, const Canvas* own) const;
    // Writes the pivot's place in the parent's local space into the Transform when a parent
    // element (or the screen, for a root canvas) decides it; returns the rectangle.
    Rect SyncSelf(const Rect* parentRect);
    // SyncSelf inside a parent element for an element without a screen-covering canvas of its
    // own (the common case, inline for the rebuild's placement pass).
    Rect SyncInParent(const Rect& parentRect) {
        const Vector2 size = Vector2::Scale(parentRect.size(), anchorMax_ - anchorMin_) + sizeDelta_;
        const Vector2 reference = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
        const Vector2 driven = parentRect.min() + Vector2::Scale(parentRect.size(), reference) + anchoredPosition_;
        Transform& t = gameObject().transform();
        const Vector3& now = t.localPosition();
        if (now.x != driven.x || now.y != driven.y) t.SetLocalPosition({driven.x, driven.y, now.z});
        return Rect(-Vector2::Scale(pivot_, size), size);
    }
    Rect SyncSelf(const Rect* parentRect, const Canvas* own);
    Rect SyncSelf();
    void Changed(bool layoutToo);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    bool layoutMarked_ = false;  // waiting in its world's list of layouts to rebuild
};

// Conversions between screen pixels and element space. A screen point is taken on the overlay:
// a ray along the view axis through the point, met with the element's plane.
struct RectTransformUtility {
    // The point on the element's plane under `screenPoint`, in the element's local space. False
    // when the plane is seen edge-on (the point is then left as it was).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector3& world);
    [[nodiscard]] static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
    // The screen point of a world point (overlay: its x and y).
    [[nodiscard]] static Vector2 WorldToScreenPoint(const Vector3& world) { return {world.x, world.y}; }
};

// The element's RectTransform, added when the object has none.
RectTransform& RequireRectTransform(GameObject& object);

}  // namespace engine::ui
