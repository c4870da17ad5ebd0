// The simple confirmation popup.
#include "ui/simple_confirm_popup.h"

#include "ui/popup_builder.h"

namespace game {

// Puts a message and a cost row into a popup frame, then opens it in gold or in cash mode. Build
// sets the references before it hands the frame to FinishPopupFrame. Show and ShowCashPurchase
// differ only in the flag they pass to Open, which updates the widgets and the mode and gives the
// two actions to the base class last.
SimpleConfirmPopup& SimpleConfirmPopup::Build(engine::Transform& parent, std::string name) {
    PopupFrame frame = BuildPopupFrame(parent, std::move(name));
    SimpleConfirmPopup& self = frame.root->AddComponent<SimpleConfirmPopup>();
    engine::Transform& panel = frame.panel->transform();
    self.messageText = &PlaceText("MessageText", panel, {0.0f, 150.0f}, {700.0f, 200.0f}, 40);
    engine::GameObject& cost = PlaceElement("CostPanel", panel, {0.0f, -20.0f}, {500.0f, 70.0f});
    self.costPanel = &cost;
    self.goldIcon = &PlaceIcon("GoldIcon", cost.transform(), kGoldIconSprite, {-190.0f, 0.0f});
    // The two icons share one position, which works because Open leaves just one of them active.
    self.cashIcon = &PlaceIcon("CashIcon", cost.transform(), kCashIconSprite, {-190.0f, 0.0f});
    self.goldAmountText = &PlaceText("AmountText", cost.transform(), {40.0f, 0.0f}, {380.0f, 60.0f}, 40);
    FinishPopupFrame(frame, self);
    return self;
}

void SimpleConfirmPopup::Show(const std::string& message, std::int64_t goldCost, const std::string& confirmText,
                              const std::string& cancelText, Action onConfirm, Action onCancel) {
    Open(message, goldCost, false, confirmText, cancelText, std::move(onConfirm), std::move(onCancel));
}

void SimpleConfirmPopup::ShowCashPurchase(const std::string& message, std::int32_t cashCost,
                                          const std::string& confirmText, const std::string& cancelText,
                                          Action onConfirm, Action onCancel) {
    Open(message, cashCost, true, confirmText, cancelText, std::move(onConfirm), std::move(onCancel));
}

void SimpleConfirmPopup::Open(const std::string& message, std::int64_t cost, bool cash, const std::string& confirmText,
                              const std::string& cancelText, Action onConfirm, Action onCancel) {
    if (engine::ui::Text* text = messageText.Get()) text->SetText(message);
    if (engine::GameObject* row = costPanel.Get(); row != nullptr && goldAmountText) {
        row->SetActive(true);
        ShowCost(cost);
    }
    if (engine::ui::Image* icon = goldIcon.Get()) icon->gameObject().SetActive(!cash);
    if (engine::ui::Image* icon = cashIcon.Get()) icon->gameObject().SetActive(cash);
    // CurrentModeIcon reads this flag, so it is set before the calls below; one that asks for the
    // icon gets the new mode's.
    cashMode = cash;
    StopWarning();
    SetButtonTexts(confirmText, cancelText);
    // The class name is needed, since this class's own Open hides the base's two-action one.
    CostConfirmPopup::Open(std::move(onConfirm), std::move(onCancel));
}

}  // namespace game
