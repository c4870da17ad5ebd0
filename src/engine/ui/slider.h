// Slider: a value between minValue and maxValue (whole numbers only with `wholeNumbers`, rounded
// half to even). Every set clamps and rounds; onValueChanged(value) is raised only when the value
// really changes, also when a new range or rounding moves it. SetValueWithoutNotify never raises
// it. The fill (its right anchor at the normalized value) and the handle (its anchors there) follow
// the value when set. A press or drag on the slider sets the value under the pointer while
// interactable.
#pragma once

#include <cstdint>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Slider final : public Selectable, public IDragHandler {
public:
    enum class Direction : std::uint8_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() = default;

    [[nodiscard]] float minValue() const { return minValue_; }
    [[nodiscard]] float maxValue() const { return maxValue_; }
    [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);
    [[nodiscard]] Direction direction() const { return direction_; }
    void SetDirection(Direction value);

    [[nodiscard]] float value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at the minimum, 1 at the maximum (0 when they are equal).
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float value);
    [[nodiscard]] Event<float>& onValueChanged() { return onValueChanged_; }

    [[nodiscard]] RectTransform* fillRect() const { return fillRect_.Get(); }
    [[nodiscard]] RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void Set(float value, bool notify);
    [[nodiscard]] float ClampValue(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);
    [[nodiscard]] int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    [[nodiscard]] bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Event<float> onValueChanged_;
};

}  // namespace engine::ui
