// What both confirmation popups do with their cost line and their actions. The amount text
// doubles as the warning line: a warning replaces the cost in red for `warningDuration` seconds
// (a new warning restarts the wait), then the icon and the cost come back. `Show` and `Hide` end
// a warning at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/color.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/base_confirm_popup.h"

namespace game {

class CostConfirmPopup : public BaseConfirmPopup {
public:
    using Action = std::function<void()>;

    static constexpr engine::Color kCostColor{0.95686275f, 0.9019608f, 0.84313726f, 1.0f};
    static constexpr engine::Color kWarningColor{1.0f, 0.41960785f, 0.41960785f, 1.0f};
    static constexpr float kDefaultWarningDuration = 2.0f;

    engine::Ref<engine::ui::Image> goldIcon;
    engine::Ref<engine::ui::Text> goldAmountText;  // the amount, also the warning line
    float warningDuration = kDefaultWarningDuration;

    // Puts `message` on the cost line in the warning colour for `warningDuration` seconds,
    // hiding the icon of the cost shown. Nothing without the amount text.
    void ShowWarning(const std::string& message);
    // Stops a running warning (its text stays until the next show), then hides.
    void Hide() override;
    // Runs the confirm action, if any; the popup stays open.
    void OnConfirm() override;
    // Hides, then runs the cancel action, if any.
    void OnCancel() override;

    [[nodiscard]] bool IsWarningShown() const { return warningRoutine.IsRunning(); }

protected:
    CostConfirmPopup() = default;

    // The icon of the cost now shown.
    [[nodiscard]] virtual engine::ui::Image* CurrentModeIcon() const { return goldIcon.Get(); }
    // Writes `cost` on the amount text in the cost colour and keeps it for after a warning.
    void ShowCost(std::int64_t cost);
    void StopWarning();
    // Keeps the actions, then shows the popup.
    void Open(Action onConfirm, Action onCancel);

private:
    engine::Routine WarningRoutine();

    Action confirmAction;
    Action cancelAction;
    engine::RoutineHandle warningRoutine;
    std::int64_t shownCost = 0;
};

}  // namespace game
