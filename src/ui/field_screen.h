// The field screen: the main HUD, the bar where the screens opened from the field put their
// buttons, the layer later screens hang their hosts in, and the shared confirmation popups,
// drawn in that order (popups over screens over the HUD); the screens' layer holds the inventory,
// the item tooltip, the sub-menu, the settings screen and the idle overlay. The component sits on the field's
// canvas. `FieldScreenPaths` names the controls as tests and the headless player find them.
//
// Hosting rule of the screens (docs/ui.md): a screen's controller sits on an object that stays
// active and shows and hides its own panel as a child, because routines stop with their object
// and are refused on an inactive one.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "ui/account_info_hud.h"
#include "ui/device_status_hud.h"
#include "ui/enhance_confirm_popup.h"
#include "ui/field_selection_ui.h"
#include "ui/hero_management_ui.h"
#include "ui/idle_mode_ui.h"
#include "ui/inventory_ui.h"
#include "ui/item_tooltip.h"
#include "ui/resource_ui.h"
#include "ui/settings_ui.h"
#include "ui/shop_ui.h"
#include "ui/simple_confirm_popup.h"
#include "ui/skill_tooltip.h"
#include "ui/sub_menu_ui.h"

namespace game {

struct FieldScreenPaths {
    static constexpr std::string_view Canvas = "FieldCanvas";

    static constexpr std::string_view Hud = "FieldCanvas/HUD";
    static constexpr std::string_view AccountInfo = "FieldCanvas/HUD/AccountInfo";
    static constexpr std::string_view ExpText = "FieldCanvas/HUD/AccountInfo/ExpText";
    static constexpr std::string_view ExpSlider = "FieldCanvas/HUD/AccountInfo/ExpSlider";
    static constexpr std::string_view ExpFill = "FieldCanvas/HUD/AccountInfo/ExpSlider/Fill Area/Fill";
    static constexpr std::string_view LevelInfoButton = "FieldCanvas/HUD/AccountInfo/LevelInfoButton";
    static constexpr std::string_view LevelInfoPanel = "FieldCanvas/HUD/AccountInfo/LevelInfoPanel";
    static constexpr std::string_view LevelBonusText = "FieldCanvas/HUD/AccountInfo/LevelInfoPanel/LevelBonusText";
    static constexpr std::string_view FieldNameText = "FieldCanvas/HUD/AccountInfo/FieldNameText";
    static constexpr std::string_view PvPModeButton = "FieldCanvas/HUD/AccountInfo/PvPModeButton";
    static constexpr std::string_view PvPModeButtonText = "FieldCanvas/HUD/AccountInfo/PvPModeButton/Text";
    static constexpr std::string_view DeviceStatus = "FieldCanvas/HUD/DeviceStatus";
    static constexpr std::string_view BatteryText = "FieldCanvas/HUD/DeviceStatus/BatteryText";
    static constexpr std::string_view TimeText = "FieldCanvas/HUD/DeviceStatus/TimeText";
    static constexpr std::string_view Resources = "FieldCanvas/HUD/Resources";
    static constexpr std::string_view GoldIcon = "FieldCanvas/HUD/Resources/GoldIcon";
    static constexpr std::string_view GoldText = "FieldCanvas/HUD/Resources/GoldText";
    static constexpr std::string_view CashIcon = "FieldCanvas/HUD/Resources/CashIcon";
    static constexpr std::string_view CashText = "FieldCanvas/HUD/Resources/CashText";

    static constexpr std::string_view MenuBar = "FieldCanvas/MenuBar";
    static constexpr std::string_view InventoryButton = "FieldCanvas/MenuBar/InventoryButton";
    static constexpr std::string_view ShopButton = "FieldCanvas/MenuBar/ShopButton";
    static constexpr std::string_view FieldsButton = "FieldCanvas/MenuBar/FieldsButton";
    static constexpr std::string_view Screens = "FieldCanvas/Screens";

    static constexpr std::string_view SimplePopup = "FieldCanvas/Popups/SimpleConfirmPopup";
    static constexpr std::string_view SimplePopupBackground = "FieldCanvas/Popups/SimpleConfirmPopup/Background";
    static constexpr std::string_view SimplePopupMessage = "FieldCanvas/Popups/SimpleConfirmPopup/Panel/MessageText";
    static constexpr std::string_view SimplePopupCostPanel = "FieldCanvas/Popups/SimpleConfirmPopup/Panel/CostPanel";
    static constexpr std::string_view SimplePopupGoldIcon =
        "FieldCanvas/Popups/SimpleConfirmPopup/Panel/CostPanel/GoldIcon";
    static constexpr std::string_view SimplePopupCashIcon =
        "FieldCanvas/Popups/SimpleConfirmPopup/Panel/CostPanel/CashIcon";
    static constexpr std::string_view SimplePopupAmount =
        "FieldCanvas/Popups/SimpleConfirmPopup/Panel/CostPanel/AmountText";
    static constexpr std::string_view SimplePopupConfirm = "FieldCanvas/Popups/SimpleConfirmPopup/Panel/ConfirmButton";
    static constexpr std::string_view SimplePopupCancel = "FieldCanvas/Popups/SimpleConfirmPopup/Panel/CancelButton";

    static constexpr std::string_view EnhancePopup = "FieldCanvas/Popups/EnhanceConfirmPopup";
    static constexpr std::string_view EnhancePopupBackground = "FieldCanvas/Popups/EnhanceConfirmPopup/Background";
    static constexpr std::string_view EnhancePopupCurrentLevel =
        "FieldCanvas/Popups/EnhanceConfirmPopup/Panel/HeroInfoPanel/CurrentLevelText";
    static constexpr std::string_view EnhancePopupTargetLevel =
        "FieldCanvas/Popups/EnhanceConfirmPopup/Panel/HeroInfoPanel/TargetLevelText";
    static constexpr std::string_view EnhancePopupSuccessRate =
        "FieldCanvas/Popups/EnhanceConfirmPopup/Panel/SuccessRateText";
    static constexpr std::string_view EnhancePopupWarning = "FieldCanvas/Popups/EnhanceConfirmPopup/Panel/WarningText";
    static constexpr std::string_view EnhancePopupCostItem =
        "FieldCanvas/Popups/EnhanceConfirmPopup/Panel/CostList/GoldCostItem";
    static constexpr std::string_view EnhancePopupGoldIcon =
        "FieldCanvas/Popups/EnhanceConfirmPopup/Panel/CostList/GoldCostItem/GoldIcon";
    static constexpr std::string_view EnhancePopupAmount =
        "FieldCanvas/Popups/EnhanceConfirmPopup/Panel/CostList/GoldCostItem/AmountText";
    static constexpr std::string_view EnhancePopupConfirm = "FieldCanvas/Popups/EnhanceConfirmPopup/Panel/ConfirmButton";
    static constexpr std::string_view EnhancePopupCancel = "FieldCanvas/Popups/EnhanceConfirmPopup/Panel/CancelButton";
};

class FieldScreen final : public engine::Component {
public:
    engine::Ref<AccountInfoHUD> accountInfo;
    engine::Ref<DeviceStatusHUD> deviceStatus;
    engine::Ref<ResourceUI> resources;
    engine::Ref<engine::GameObject> menuBar;  // the buttons that open the other screens
    engine::Ref<engine::GameObject> screens;  // where the other screens' hosts hang
    engine::Ref<SimpleConfirmPopup> simpleConfirmPopup;
    engine::Ref<EnhanceConfirmPopup> enhanceConfirmPopup;
    engine::Ref<HeroManagementUI> heroManagement;
    engine::Ref<SkillTooltip> skillTooltip;  // over the hero screen
    engine::Ref<InventoryUI> inventory;
    engine::Ref<ItemTooltip> itemTooltip;  // over the screens, under the popups
    engine::Ref<SubMenuUI> subMenu;
    engine::Ref<SettingsUI> settings;
    engine::Ref<IdleModeUI> idleMode;  // the idle overlay, over every other screen
    engine::Ref<ShopUI> shop;
    engine::Ref<FieldSelectionUI> fieldSelection;

    // The field screen of the loaded scenes, or null.
    [[nodiscard]] static FieldScreen* Instance();

    // Builds the HUD, the menu bar, the screens' layer (the hero screen with the skill tooltip,
    // the inventory over them and the item tooltip) and the popups under `canvas` (the field's
    // canvas, named as FieldScreenPaths::Canvas) and puts the component on it. The menu bar's
    // "HeroButton" opens the hero screen, its "InventoryButton" the inventory, its "ShopButton"
    // the shop, its "FieldsButton" the field selection and its "SubMenuButton" the sub-menu
    // (settings, idle mode).
    static FieldScreen& Build(engine::GameObject& canvas);

    // A button "<name>" with `label` at the end of the menu bar, for a screen to open itself by.
    engine::ui::Button& AddMenuButton(std::string name, std::string_view label);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription heroButtonClicked;
    engine::Subscription inventoryButtonClicked;
    engine::Subscription shopButtonClicked;
    engine::Subscription fieldsButtonClicked;
};

}  // namespace game
