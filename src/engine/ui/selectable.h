// Selectable: the base of the controls (Button, Toggle, Slider, Dropdown, InputField). A control
// is interactable when its own flag is set and no canvas group above forbids it; a press selects
// it in the event system. It keeps the pointer state that the front end tints it by
// (`currentSelectionState`), and a target graphic (the graphic on its own object unless set).
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class RectTransform;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition : std::uint8_t { None = 0, ColorTint = 1 };
    enum class SelectionState : std::uint8_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor = Color(0.9607843f, 0.9607843f, 0.9607843f, 1.0f);
        Color pressedColor = Color(0.78431374f, 0.78431374f, 0.78431374f, 1.0f);
        Color selectedColor = Color(0.9607843f, 0.9607843f, 0.9607843f, 1.0f);
        Color disabledColor = Color(0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f);
    };

    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The own flag, the canvas groups above, and the component being enabled on an active object.
    [[nodiscard]] bool IsInteractable() const;

    [[nodiscard]] Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    [[nodiscard]] Transition transition() const { return transition_; }
    void SetTransition(Transition value) { transition_ = value; }
    [[nodiscard]] const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& value) { colors_ = value; }
    [[nodiscard]] SelectionState currentSelectionState() const;
    // The tint the front end applies to the target graphic now (white without a transition).
    [[nodiscard]] Color currentTint() const;

    [[nodiscard]] RectTransform& rectTransform() const;

    // Makes this the event system's selected object.
    void Select();
    [[nodiscard]] bool isSelected() const { return hasSelection_; }
    [[nodiscard]] bool isPointerInside() const { return pointerInside_; }
    [[nodiscard]] bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    Selectable() = default;
    void Awake() override;
    void OnDisable() override;
    // A change of interactability (own flag).
    virtual void OnInteractableChanged() {}

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace engine::ui
