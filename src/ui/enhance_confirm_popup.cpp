// The enhancement confirmation popup.
#include "ui/enhance_confirm_popup.h"

#include "ui/popup_builder.h"
#include "ui/screen_texts.h"

namespace game {

// Builds the popup's element tree in code and fills it anew at each Show. Build stores every
// created element in the reference that Show later reads, and hands the frame to FinishPopupFrame
// only once the panel's contents exist. Show writes the levels, rate, warning and cost first, and
// opens the popup last through the base, which keeps the two actions.
EnhanceConfirmPopup& EnhanceConfirmPopup::Build(engine::Transform& parent, std::string name) {
    PopupFrame frame = BuildPopupFrame(parent, std::move(name));
    EnhanceConfirmPopup& self = frame.root->AddComponent<EnhanceConfirmPopup>();
    engine::Transform& panel = frame.panel->transform();
    engine::GameObject& hero = PlaceElement("HeroInfoPanel", panel, {0.0f, 220.0f}, {700.0f, 80.0f});
    self.heroInfoPanel = &hero;
    self.currentLevelText = &PlaceText("CurrentLevelText", hero.transform(), {-200.0f, 0.0f}, {250.0f, 70.0f}, 44);
    self.targetLevelText = &PlaceText("TargetLevelText", hero.transform(), {200.0f, 0.0f}, {250.0f, 70.0f}, 44);
    self.successRateText = &PlaceText("SuccessRateText", panel, {0.0f, 120.0f}, {700.0f, 60.0f}, 36);
    self.warningText = &PlaceText("WarningText", panel, {0.0f, 20.0f}, {740.0f, 120.0f}, 30);
    engine::GameObject& list = PlaceElement("CostList", panel, {0.0f, -90.0f}, {500.0f, 70.0f});
    self.costList = &list;
    engine::GameObject& item = PlaceElement("GoldCostItem", list.transform(), {0.0f, 0.0f}, {500.0f, 70.0f});
    self.goldCostItem = &item;
    self.goldIcon = &PlaceIcon("GoldIcon", item.transform(), kGoldIconSprite, {-190.0f, 0.0f});
    self.goldAmountText = &PlaceText("AmountText", item.transform(), {40.0f, 0.0f}, {380.0f, 60.0f}, 40);
    FinishPopupFrame(frame, self);
    return self;
}

engine::Color EnhanceConfirmPopup::RateColor(float successRate) {
    // The limits are tested from the top down, so 80 is green, 79.9 falls through to orange and
    // 49.9 to red. A rate that is not a number fails both comparisons and ends up red.
    if (successRate >= 80.0f) return kHighRateColor;
    if (successRate >= 50.0f) return kMiddleRateColor;
    return kLowRateColor;
}

void EnhanceConfirmPopup::Show(std::int32_t currentLevel, std::int32_t targetLevel, float successRate,
                               std::int64_t goldCost, Action onConfirm, Action onCancel,
                               const std::string& warningMessage) {
    if (engine::ui::Text* text = currentLevelText.Get()) text->SetText(screen_texts::FormatLevel(currentLevel));
    if (engine::ui::Text* text = targetLevelText.Get()) text->SetText(screen_texts::FormatLevel(targetLevel));
    if (engine::ui::Text* text = successRateText.Get()) {
        text->SetText(screen_texts::FormatRateLine(screen_texts::Show(screen_texts::SuccessRateLabel), successRate));
        text->SetColor(RateColor(successRate));
    }
    if (engine::ui::Text* text = warningText.Get()) {
        text->SetText(warningMessage.empty() ? screen_texts::Show(screen_texts::EnhanceDefaultWarning) : warningMessage);
    }
    if (engine::GameObject* row = goldCostItem.Get(); row != nullptr && goldAmountText) {
        // A cost of zero or less hides the whole row and leaves the amount text and the remembered
        // cost untouched.
        row->SetActive(goldCost > 0);
        if (goldCost > 0) ShowCost(goldCost);
    }
    // A warning that was cut short leaves the icon hidden, because only its finished routine shows
    // it again.
    if (engine::ui::Image* icon = goldIcon.Get()) icon->gameObject().SetActive(true);
    // The popup may be shown again while still open, for instance by its own confirm action, so a
    // warning can be running here. Ending it keeps the old wait from running on into the new
    // opening.
    StopWarning();
    SetButtonTexts(screen_texts::Show(screen_texts::EnhanceConfirm), screen_texts::Show(screen_texts::Cancel));
    // Comes last, so the popup becomes active with its texts already written.
    Open(std::move(onConfirm), std::move(onCancel));
}

}  // namespace game
