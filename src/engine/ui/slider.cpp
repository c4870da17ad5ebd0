// Slider value rules, visuals and pointer input.
#include "engine/ui/slider.h"

#include "engine/game_object.h"
#include "engine/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Funnels changes of value, range and rounding through Set, which clamps, stores, moves the fill
// and handle, and then raises the event. Pointer input takes the same path: SetFromPointer turns a
// screen point into a fraction, and SetNormalizedValue turns that into a value. Awake alone clamps
// directly, so starting up raises nothing.
float Slider::ClampValue(float value) const {
    // Only NaN differs from itself; it becomes the minimum, since comparisons cannot clamp it.
    if (value != value) value = minValue_;
    // The range may run backwards: minimum 10 and maximum 0 give lo 0 and hi 10.
    const float lo = minValue_ < maxValue_ ? minValue_ : maxValue_;
    const float hi = minValue_ < maxValue_ ? maxValue_ : minValue_;
    value = Mathf::Clamp(value, lo, hi);
    if (wholeNumbers_) value = Mathf::Round(value);
    return value;
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    if (clamped == value_) {
        // The same value may sit elsewhere in a new range: 5 of 0 to 10 is at 0.5, but at 0.25
        // once the maximum is 20.
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged_.Raise(value_);
}

void Slider::SetMinValue(float value) {
    if (minValue_ == value) return;
    minValue_ = value;
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    if (maxValue_ == value) return;
    maxValue_ = value;
    // Setting the current value again applies the new range: a value of 8 under a new maximum of 5
    // becomes 5 and raises the event.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
    if (wholeNumbers_ == value) return;
    wholeNumbers_ = value;
    Set(value_, true);
}

void Slider::SetDirection(Direction value) {
    direction_ = value;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float value) {
    // The result may still be rounded: 0.26 of 0 to 10 is 2.6, stored as 3 with whole numbers.
    SetValue(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(value)));
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::Awake() {
    Selectable::Awake();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

// Writes only the anchors along the slider's axis and keeps those across it. At n = 0.3 the fill
// spans 0 to 0.3 with the handle at 0.3; reversed, the fill spans 0.7 to 1 with the handle at 0.7.
void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 lo = fill->anchorMin();
        Vector2 hi = fill->anchorMax();
        if (reversed()) {
            lo[a] = 1.0f - n;
            hi[a] = 1.0f;
        } else {
            lo[a] = 0.0f;
            hi[a] = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 lo = handle->anchorMin();
        Vector2 hi = handle->anchorMax();
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    // The area the value spans: the handle's or the fill's parent, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect_.Get()) area = handle->parentRect();
    if (area == nullptr) {
        if (RectTransform* fill = fillRect_.Get()) area = fill->parentRect();
    }
    if (area == nullptr) area = GetComponent<RectTransform>();
    if (area == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, local)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float length = r.size()[a];
    // An area without length would divide by zero below.
    if (length <= 0.0f) return;
    // With a rect starting at -50 and 200 long, local 0 gives 0.25, or 0.75 reversed. Points
    // beyond the ends stick to 0 or 1.
    float n = Mathf::Clamp01((local[a] - r.min()[a]) / length);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The base handler does not report whether it took the press, so its conditions are tested
    // again.
    if (eventData.button == 0 && IsInteractable()) SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == 0 && IsInteractable()) SetFromPointer(eventData);
}

}  // namespace engine::ui
