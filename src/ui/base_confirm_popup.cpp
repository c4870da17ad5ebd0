// The confirmation popups' base.
#include "ui/base_confirm_popup.h"

#include "engine/game_object.h"

namespace game {

// Connects the two buttons and the backdrop to the virtual OnConfirm and OnCancel, so a derived
// popup changes what a tap does by overriding them, without wiring anything again. Showing and
// hiding only switch the root object's active flag, which IsShown reads back; no separate state
// can drift from it.
void BaseConfirmPopup::Awake() {
    if (engine::ui::Button* confirm = confirmButton.Get()) {
        confirmClicked = confirm->onClick().Subscribe([this] { OnConfirm(); });
    }
    if (engine::ui::Button* cancel = cancelButton.Get()) {
        cancelClicked = cancel->onClick().Subscribe([this] { OnCancel(); });
    }
    if (engine::GameObject* backdrop = background.Get()) {
        engine::ui::Button* tap = backdrop->GetComponent<engine::ui::Button>();
        // An existing button is reused, so a backdrop laid out with its own does not get a second
        // one.
        if (tap == nullptr) tap = &backdrop->AddComponent<engine::ui::Button>();
        backgroundClicked = tap->onClick().Subscribe([this] { OnCancel(); });
    }
}

void BaseConfirmPopup::OnDestroy() {
    confirmClicked.Unsubscribe();
    cancelClicked.Unsubscribe();
    backgroundClicked.Unsubscribe();
}

void BaseConfirmPopup::Show() { gameObject().SetActive(true); }

void BaseConfirmPopup::Hide() { gameObject().SetActive(false); }

bool BaseConfirmPopup::IsShown() const { return gameObject().activeSelf(); }

void BaseConfirmPopup::SetButtonTexts(std::string_view confirmText, std::string_view cancelText) {
    if (engine::ui::Text* text = confirmButtonText.Get()) text->SetText(std::string(confirmText));
    if (engine::ui::Text* text = cancelButtonText.Get()) text->SetText(std::string(cancelText));
}

}  // namespace game
