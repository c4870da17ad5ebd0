// Clicks of a button.
#include "engine/ui/button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    onClick_.Raise();
}

}  // namespace engine::ui
