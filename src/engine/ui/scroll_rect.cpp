// Scroll positions of content inside a viewport, and dragging it.
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Measures the content's box in the viewport's local space and scrolls by changing the content's
// anchored position. Bounds supplies the measurements and MoveContent does the moving for the
// position setter, clamping and dragging alike. OnBeginDrag stores the pointer and content
// starting points, and OnDrag works from those until the drag ends or is stopped.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& content, Rect& view) const {
    RectTransform* c = content_.Get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr) return false;
    view = v->rect();
    const Transform& vt = v->gameObject().transform();
    // Also syncs the content's chain of elements. Taking the minimum and maximum of the corners
    // gives rotated content its enclosing box.
    const auto corners = c->GetWorldCorners();
    Vector2 lo(vt.InverseTransformPoint(corners[0]));
    Vector2 hi = lo;
    for (const Vector3& corner : corners) {
        const Vector2 p(vt.InverseTransformPoint(corner));
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    content = Rect::MinMax(lo, hi);
    return true;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Rect content;
    Rect view;
    if (!Bounds(content, view)) return 0.0f;
    const float hidden = content.size()[axis] - view.size()[axis];
    // Equal sizes leave nothing to scroll and would divide by about zero. Content smaller than the
    // view gives a negative value, which still works.
    if (std::fabs(hidden) < 0.001f) return 0.0f;
    // Content 300 high in a view of 100 hides 200; with its bottom 50 below the view's, the
    // position is 50 / 200 = 0.25.
    return (view.min()[axis] - content.min()[axis]) / hidden;
}

void ScrollRect::MoveContent(Vector2 offset) {
    RectTransform* c = content_.Get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr) return;
    const Transform& vt = v->gameObject().transform();
    // Subtracting two transformed points cancels the translation and leaves a pure offset. The
    // same is done below to reach the parent's space, where anchored positions are measured.
    const Vector3 worldDelta = vt.TransformPoint(offset.ToVector3()) - vt.TransformPoint(Vector3::zero());
    Vector2 localDelta(worldDelta);
    if (const Transform* parent = c->gameObject().transform().parent()) {
        const Vector3 from = c->gameObject().transform().position();
        localDelta = Vector2(parent->InverseTransformPoint(from + worldDelta) - parent->InverseTransformPoint(from));
    }
    c->SetAnchoredPosition(c->anchoredPosition() + localDelta);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    Rect content;
    Rect view;
    if (!Bounds(content, view)) return;
    if (clamped()) value = Mathf::Clamp01(value);
    const float hidden = content.size()[axis] - view.size()[axis];
    // NormalizedPosition solved for the content's lower edge: 0.25 with 200 hidden puts it 50
    // below the view's.
    const float wantedMin = view.min()[axis] - value * hidden;
    Vector2 offset;
    offset[axis] = wantedMin - content.min()[axis];
    if (offset[axis] == 0.0f) return;
    MoveContent(offset);
    onValueChanged_.Raise(normalizedPosition());
}

// Raises no event; OnDrag does that after both axes. At 1.2 with 200 hidden, the content's edge
// lies 240 below the view's and moves up 40 to reach 1.
void ScrollRect::ClampAxis(int axis) {
    const float n = NormalizedPosition(axis);
    if (n < 0.0f || n > 1.0f) {
        Rect content;
        Rect view;
        if (!Bounds(content, view)) return;
        const float hidden = content.size()[axis] - view.size()[axis];
        Vector2 offset;
        offset[axis] = (view.min()[axis] - Mathf::Clamp01(n) * hidden) - content.min()[axis];
        MoveContent(offset);
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* c = content_.Get();
    RectTransform* v = viewRect();
    if (eventData.button != 0 || !isActiveAndEnabled() || c == nullptr || v == nullptr) return;
    // From where the finger went down, so the content keeps under it.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.pressPosition, dragStartPointer_)) return;
    dragStartContent_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = content_.Get();
    RectTransform* v = viewRect();
    if (!dragging_ || eventData.button != 0 || !isActiveAndEnabled() || c == nullptr || v == nullptr) return;
    Vector2 now;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.position, now)) return;
    Vector2 delta = now - dragStartPointer_;
    if (!horizontal_) delta.x = 0.0f;
    if (!vertical_) delta.y = 0.0f;
    const Vector2 before = c->anchoredPosition();
    // The delta is the whole way since the press, so each event starts again from the stored
    // position; otherwise the moves would add up.
    c->SetAnchoredPosition(dragStartContent_);
    MoveContent(delta);
    if (clamped()) {
        if (horizontal_) ClampAxis(0);
        if (vertical_) ClampAxis(1);
    }
    // Compared with the place before the reset, so content held at its limit raises nothing.
    if (c->anchoredPosition() != before) onValueChanged_.Raise(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == 0) dragging_ = false;
}

}  // namespace engine::ui
