// The popup that asks to confirm an enhancement: the level now and on success, the success rate
// coloured by its size, what a failure risks and the gold cost. Its gold amount is also the
// warning line (cost_confirm_popup.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/color.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"
#include "ui/cost_confirm_popup.h"

namespace game {

class EnhanceConfirmPopup final : public CostConfirmPopup {
public:
    static constexpr engine::Color kHighRateColor{0.0f, 1.0f, 0.0f, 1.0f};          // 80 and above
    static constexpr engine::Color kMiddleRateColor{1.0f, 0.54901963f, 0.0f, 1.0f};  // 50 up to 80
    static constexpr engine::Color kLowRateColor{1.0f, 0.0f, 0.0f, 1.0f};            // below 50, and not a number

    engine::Ref<engine::GameObject> heroInfoPanel;  // layout only
    engine::Ref<engine::ui::Text> currentLevelText;
    engine::Ref<engine::ui::Text> targetLevelText;
    engine::Ref<engine::ui::Text> successRateText;
    engine::Ref<engine::ui::Text> warningText;
    engine::Ref<engine::GameObject> costList;      // layout only
    engine::Ref<engine::GameObject> goldCostItem;  // the gold cost row

    // Builds the popup "<name>" under `parent` ("Background", then "Panel" with
    // "HeroInfoPanel/CurrentLevelText", "HeroInfoPanel/TargetLevelText", "SuccessRateText",
    // "WarningText", "CostList/GoldCostItem/GoldIcon", "CostList/GoldCostItem/AmountText",
    // "ConfirmButton" and "CancelButton"), wired and hidden.
    static EnhanceConfirmPopup& Build(engine::Transform& parent, std::string name = "EnhanceConfirmPopup");

    // The colour of a success rate in percent: green at 80 or more, orange at 50 or more, else red.
    [[nodiscard]] static engine::Color RateColor(float successRate);

    using CostConfirmPopup::Show;
    // Opens the popup; `successRate` in percent. An empty `warningMessage` shows the default
    // warning; a cost of 0 hides the cost row. Either action may be none.
    void Show(std::int32_t currentLevel, std::int32_t targetLevel, float successRate, std::int64_t goldCost,
              Action onConfirm, Action onCancel = {}, const std::string& warningMessage = {});
};

}  // namespace game
