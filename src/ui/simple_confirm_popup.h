// The popup that asks to confirm an action with a message and a gold or a cash cost. Its cost
// line is also the warning line (cost_confirm_popup.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/cost_confirm_popup.h"

namespace game {

class SimpleConfirmPopup final : public CostConfirmPopup {
public:
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::GameObject> costPanel;  // the cost row
    engine::Ref<engine::ui::Image> cashIcon;

    // Builds the popup "<name>" under `parent` (a stretched root: "Background", then "Panel"
    // with "MessageText", "CostPanel/GoldIcon", "CostPanel/CashIcon", "CostPanel/AmountText",
    // "ConfirmButton" and "CancelButton", each button's label its "Text"), wired and hidden.
    static SimpleConfirmPopup& Build(engine::Transform& parent, std::string name = "SimpleConfirmPopup");

    using CostConfirmPopup::Show;
    // Opens the popup with a gold cost. Either action may be none.
    void Show(const std::string& message, std::int64_t goldCost, const std::string& confirmText,
              const std::string& cancelText, Action onConfirm, Action onCancel = {});
    // Opens it with a cash cost.
    void ShowCashPurchase(const std::string& message, std::int32_t cashCost, const std::string& confirmText,
                          const std::string& cancelText, Action onConfirm, Action onCancel = {});

    [[nodiscard]] bool CashMode() const { return cashMode; }

protected:
    [[nodiscard]] engine::ui::Image* CurrentModeIcon() const override {
        return cashMode ? cashIcon.Get() : goldIcon.Get();
    }

private:
    void Open(const std::string& message, std::int64_t cost, bool cash, const std::string& confirmText,
              const std::string& cancelText, Action onConfirm, Action onCancel);

    bool cashMode = false;
};

}  // namespace game
