// Interactability, pointer state and selection of controls.
#include "engine/ui/selectable.h"

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Stores a few flags and derives the rest on demand: IsInteractable feeds currentSelectionState,
// which feeds currentTint, so no computed state can go stale. The pointer and selection handlers
// write the flags. The event system owns the selection: Select only asks for it, and hasSelection_
// follows through OnSelect and OnDeselect. Losing the own flag or being disabled drops a press and
// gives the selection back.
void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value) {
        // Otherwise a control made interactable again while the button is still held would come
        // back as Pressed.
        pointerDown_ = false;
        EventSystem* es = EventSystem::Find(world());
        if (es != nullptr && es->currentSelectedGameObject() == &gameObject()) es->SetSelectedGameObject(nullptr);
    }
    OnInteractableChanged();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && !IsBeingDestroyed() && CanvasGroup::AllowsInteraction(gameObject());
}

// The order is the priority. A press also selects, so after release a hovered control reads
// Selected, not Highlighted, until it is deselected.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const {
    if (transition_ == Transition::None) return Color::white();
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            return colors_.normalColor;
        case SelectionState::Highlighted:
            return colors_.highlightedColor;
        case SelectionState::Pressed:
            return colors_.pressedColor;
        case SelectionState::Selected:
            return colors_.selectedColor;
        case SelectionState::Disabled:
            return colors_.disabledColor;
    }
    return colors_.normalColor;
}

RectTransform& Selectable::rectTransform() const { return RequireRectTransform(gameObject()); }

void Selectable::Select() {
    // Interactability is not checked here, so code can select a control that a press could not.
    if (EventSystem* es = EventSystem::Find(world())) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    pointerDown_ = true;
    Select();
}

// Does not ask for interactability: a canvas group may have blocked the control during the press,
// and the flag must still clear.
void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

void Selectable::Awake() {
    // A graphic set before Awake is kept.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    if (hasSelection_) {
        hasSelection_ = false;
        EventSystem* es = EventSystem::Find(world());
        // Clears the selection only while it is still this object, so another object's selection
        // survives.
        if (es != nullptr && es->currentSelectedGameObject() == &gameObject()) es->SetSelectedGameObject(nullptr);
    }
}

}  // namespace engine::ui
