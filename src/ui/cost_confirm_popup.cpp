// The cost line and the actions of the confirmation popups.
#include "ui/cost_confirm_popup.h"

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "ui/screen_texts.h"

namespace game {

// Shares one text between the cost and a timed warning, with shownCost remembering what to
// restore. ShowWarning starts a routine that waits and then calls ShowCost; stopping it early
// skips that restoration, so whoever shows the popup next must write the cost and bring the icon
// back.
void CostConfirmPopup::ShowCost(std::int64_t cost) {
    engine::ui::Text* amount = goldAmountText.Get();
    if (amount == nullptr) return;
    amount->SetText(screen_texts::FormatAmount(cost));
    amount->SetColor(kCostColor);
    shownCost = cost;
}

void CostConfirmPopup::StopWarning() {
    if (warningRoutine.IsRunning()) StopRoutine(warningRoutine);
    warningRoutine.Reset();
}

void CostConfirmPopup::Open(Action onConfirm, Action onCancel) {
    confirmAction = std::move(onConfirm);
    cancelAction = std::move(onCancel);
    BaseConfirmPopup::Show();
}

void CostConfirmPopup::ShowWarning(const std::string& message) {
    engine::ui::Text* amount = goldAmountText.Get();
    if (amount == nullptr) return;
    // The old wait must end first, or it would put the cost back in the middle of the new message.
    StopWarning();
    if (engine::ui::Image* icon = CurrentModeIcon()) icon->gameObject().SetActive(false);
    amount->SetText(message);
    amount->SetColor(kWarningColor);
    warningRoutine = StartRoutine(WarningRoutine());
}

engine::Routine CostConfirmPopup::WarningRoutine() {
    co_await engine::WaitSeconds(warningDuration);
    if (engine::ui::Image* icon = CurrentModeIcon()) icon->gameObject().SetActive(true);
    ShowCost(shownCost);
}

void CostConfirmPopup::Hide() {
    StopWarning();
    BaseConfirmPopup::Hide();
}

void CostConfirmPopup::OnConfirm() {
    // The action may show the popup again, which replaces the stored actions.
    const Action action = confirmAction;
    if (action) action();
}

void CostConfirmPopup::OnCancel() {
    Hide();
    // Copied as in OnConfirm: the action may open the popup again and overwrite cancelAction while
    // it runs.
    const Action action = cancelAction;
    if (action) action();
}

}  // namespace game
