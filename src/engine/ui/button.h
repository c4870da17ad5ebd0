// Button: raises onClick when clicked while interactable. Listeners: `onClick().Subscribe(fn)`
// adds one (keep the Subscription: dropping it removes the listener), `onClick().Clear()` removes
// them all.
#pragma once

#include "engine/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    [[nodiscard]] Event<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    Event<> onClick_;
};

}  // namespace engine::ui
