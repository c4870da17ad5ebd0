// ScrollRect: moves `content` inside `viewport` (its own rectangle when none). The normalized
// position on an axis is 0 when the content's bottom (left) edge lies on the viewport's and 1
// when its top (right) edge does; setting it moves the content. With Clamped movement it stays
// within 0..1. A drag moves the content along the enabled axes. onValueChanged(position) is raised
// whenever the content moves. Elastic movement springs back at once (there is no animation here).
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class ScrollRect final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType : std::uint8_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;

    [[nodiscard]] RectTransform* content() const { return content_.Get(); }
    [[nodiscard]] RectTransform* viewport() const { return viewport_.Get(); }
    void SetContent(RectTransform* rect) { content_ = rect; }
    void SetViewport(RectTransform* rect) { viewport_ = rect; }
    // The viewport, else this element's own rectangle.
    [[nodiscard]] RectTransform* viewRect() const;

    [[nodiscard]] bool horizontal() const { return horizontal_; }
    [[nodiscard]] bool vertical() const { return vertical_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    void SetVertical(bool value) { vertical_ = value; }
    [[nodiscard]] MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType value) { movementType_ = value; }

    // 0 without content or viewport.
    [[nodiscard]] float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    [[nodiscard]] float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    [[nodiscard]] Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    [[nodiscard]] Event<Vector2>& onValueChanged() { return onValueChanged_; }

    // Stops a drag in progress.
    void StopMovement() { dragging_ = false; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnDisable() override { dragging_ = false; }

private:
    // The content's bounds in the viewport's local space, and the viewport's own.
    [[nodiscard]] bool Bounds(Rect& content, Rect& view) const;
    [[nodiscard]] float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    // Moves the content by `offset` in the viewport's local space.
    void MoveContent(Vector2 offset);
    [[nodiscard]] bool clamped() const { return movementType_ != MovementType::Unrestricted; }
    void ClampAxis(int axis);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    bool dragging_ = false;
    Vector2 dragStartPointer_;
    Vector2 dragStartContent_;
    Event<Vector2> onValueChanged_;
};

}  // namespace engine::ui
