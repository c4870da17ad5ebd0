// Toggle: an on/off control. A click flips it while interactable; `graphic` (the check mark) is
// enabled exactly while it is on. onValueChanged(isOn) is raised only when the value really
// changes; SetIsOnWithoutNotify never raises it.
#pragma once

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;

    [[nodiscard]] bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    [[nodiscard]] Event<bool>& onValueChanged() { return onValueChanged_; }

    [[nodiscard]] Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* value);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Event<bool> onValueChanged_;
};

}  // namespace engine::ui
