// The base of the confirmation popups that guard every action costing gold or cash or risking an
// item or a hero. The component sits on the popup's root object, which is active exactly while
// the popup is shown (so the warning line's routine, on that object, ends when it hides). A popup
// knows nothing of the action it guards: the screen passes texts, cost and a confirm action, and
// that action checks again and either carries itself out and hides the popup or shows a warning.
//
// Every element reference may be none: the step that needs it is skipped.
#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class BaseConfirmPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> background;  // the dimming backdrop; a tap on it cancels
    engine::Ref<engine::GameObject> popupPanel;  // layout only
    engine::Ref<engine::ui::Button> confirmButton;
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Text> confirmButtonText;
    engine::Ref<engine::ui::Text> cancelButtonText;

    // Activates the popup's object.
    virtual void Show();
    // Deactivates it.
    virtual void Hide();
    // The confirm button; nothing here.
    virtual void OnConfirm() {}
    // The cancel button and a tap on the backdrop: hides.
    virtual void OnCancel() { Hide(); }

    // Writes each label whose text element is present.
    void SetButtonTexts(std::string_view confirmText, std::string_view cancelText);

    [[nodiscard]] bool IsShown() const;

protected:
    BaseConfirmPopup() = default;

    // Wires the confirm and cancel buttons, and the backdrop (given a button when it has none).
    void Awake() override;
    // Removes the handlers of the buttons.
    void OnDestroy() override;

private:
    engine::Subscription confirmClicked;
    engine::Subscription cancelClicked;
    engine::Subscription backgroundClicked;
};

}  // namespace game
