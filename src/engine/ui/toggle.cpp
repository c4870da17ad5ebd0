// On/off state of a toggle.
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine::ui {

// Passes changes of state through Set, which updates the graphic before raising the event, so
// listeners find both in step.
void Toggle::SetGraphic(Graphic* value) {
    graphic_ = value;
    ShowGraphic();
}

void Toggle::Awake() {
    Selectable::Awake();
    // Set skips equal values, so the graphic must be matched to the initial state here.
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    isOn_ = value;
    ShowGraphic();
    if (notify) onValueChanged_.Raise(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine::ui
