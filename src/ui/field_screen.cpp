// Building the field screen.
#include "ui/field_screen.h"

#include "engine/service.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "ui/account_info_hud.h"
#include "ui/device_status_hud.h"
#include "ui/enhance_confirm_popup.h"
#include "ui/hero_screen_texts.h"
#include "ui/popup_builder.h"
#include "ui/resource_ui.h"
#include "ui/screen_texts.h"
#include "ui/simple_confirm_popup.h"

namespace game {

namespace {

// Positions are from the screen's centre (1080 x 1920 by default): the account strip at the top
// left, the device and the counters at the top right, the menu bar along the bottom.
constexpr engine::Vector2 kMenuButtonSize{180.0f, 110.0f};
constexpr engine::Color kPanelColor{0.0f, 0.0f, 0.0f, 0.75f};

// CreateButton takes a size but no position, so the button is moved after it is made. The
// RectTransform is used without a null check, which relies on the created button having one.
engine::ui::Button& PlacedButton(std::string name, engine::Transform& parent, std::string_view label,
                                 engine::Vector2 position, engine::Vector2 size) {
    engine::ui::Button& button = engine::ui::CreateButton(std::move(name), parent, label, size);
    button.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(position);
    return button;
}

// Stores each control in the HUD's fields as it is made. The pieces are spaced by hand: ExpText is
// centred at -300 and 400 wide, so it ends at -100, the info button covers -90 to -30, and the
// field name starts at 0. Widening one means moving its neighbours.
void BuildAccountInfo(AccountInfoHUD& hud, engine::Transform& hudRoot) {
    engine::Transform& strip = engine::ui::CreateStretched("AccountInfo", hudRoot).transform();
    hud.hudPanel = &strip.gameObject();
    hud.expText = &PlaceText("ExpText", strip, {-300.0f, 900.0f}, {400.0f, 50.0f}, 32);
    engine::ui::Slider& slider = engine::ui::CreateSlider("ExpSlider", strip, {400.0f, 24.0f});
    slider.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({-300.0f, 860.0f});
    slider.SetInteractable(false);  // a bar to read, not to drag
    hud.expSlider = &slider;
    // A slider without a fill rect leaves expFillImage unset.
    if (engine::ui::RectTransform* fill = slider.fillRect()) {
        hud.expFillImage = fill->gameObject().GetComponent<engine::ui::Image>();
    }
    hud.levelInfoButton = &PlacedButton("LevelInfoButton", strip, "i", {-60.0f, 880.0f}, {60.0f, 60.0f});
    // Centred at -280 and 520 wide, the panel reaches from -540, the left edge of a 1080-wide
    // screen, to -20.
    engine::ui::Image& panelImage = engine::ui::CreateImage("LevelInfoPanel", strip, kPanelColor, {520.0f, 240.0f});
    panelImage.rectTransform().SetAnchoredPosition({-280.0f, 700.0f});
    // The image becomes a button too, so the panel itself takes taps, and levelInfoPanel refers to
    // that button rather than to the image.
    engine::ui::Button& panel = panelImage.gameObject().AddComponent<engine::ui::Button>();
    panel.SetTargetGraphic(&panelImage);
    hud.levelInfoPanel = &panel;
    engine::ui::Text& bonus = PlaceText("LevelBonusText", panel.gameObject().transform(), {0.0f, 0.0f},
                                        {500.0f, 220.0f}, 28);
    hud.levelBonusText = &bonus;
    hud.fieldNameText = &PlaceText("FieldNameText", strip, {130.0f, 900.0f}, {260.0f, 50.0f}, 32);
    // The label starts empty. The HUD gets the button's image and text besides the button, so it
    // can change both.
    engine::ui::Button& pvp = PlacedButton("PvPModeButton", strip, "", {130.0f, 835.0f}, {200.0f, 64.0f});
    hud.pvpModeButton = &pvp;
    hud.pvpModeButtonImage = pvp.gameObject().GetComponent<engine::ui::Image>();
    hud.pvpModeButtonText = pvp.gameObject().GetComponentInChildren<engine::ui::Text>(true);
}

// Both texts are centred at 440 and 160 wide, so they end at 520, 20 units inside the right edge
// of a 1080-wide screen.
void BuildDeviceStatus(DeviceStatusHUD& hud, engine::Transform& hudRoot) {
    engine::Transform& strip = engine::ui::CreateStretched("DeviceStatus", hudRoot).transform();
    hud.batteryText = &PlaceText("BatteryText", strip, {440.0f, 910.0f}, {160.0f, 40.0f}, 28);
    hud.timeText = &PlaceText("TimeText", strip, {440.0f, 870.0f}, {160.0f, 40.0f}, 28);
}

// Icon and amount share a row: the icon spans 228 to 272 and the text 280 to 520, a gap of 8. The
// cash row sits 50 lower, which leaves 6 between rows of height 44.
void BuildResources(ResourceUI& hud, engine::Transform& hudRoot) {
    engine::Transform& strip = engine::ui::CreateStretched("Resources", hudRoot).transform();
    hud.countersPanel = &strip.gameObject();
    hud.goldIcon = &PlaceIcon("GoldIcon", strip, kGoldIconSprite, {250.0f, 800.0f}, {44.0f, 44.0f});
    hud.goldText = &PlaceText("GoldText", strip, {400.0f, 800.0f}, {240.0f, 44.0f}, 30);
    hud.cashIcon = &PlaceIcon("CashIcon", strip, kCashIconSprite, {250.0f, 750.0f}, {44.0f, 44.0f});
    hud.cashText = &PlaceText("CashText", strip, {400.0f, 750.0f}, {240.0f, 44.0f}, 30);
}

}  // namespace

FieldScreen* FieldScreen::Instance() { return engine::Service<FieldScreen>::FindInScenes(); }

FieldScreen& FieldScreen::Build(engine::GameObject& canvas) {
    engine::Transform& root = canvas.transform();
    FieldScreen& self = canvas.AddComponent<FieldScreen>();

    engine::GameObject& hud = engine::ui::CreateStretched("HUD", root).gameObject();
    // The HUD stays inactive while its three components are added and wired, so that callbacks run
    // on activation find their references set. Activating it earlier would let them start with
    // empty ones.
    hud.SetActive(false);
    AccountInfoHUD& account = hud.AddComponent<AccountInfoHUD>();
    DeviceStatusHUD& device = hud.AddComponent<DeviceStatusHUD>();
    ResourceUI& counters = hud.AddComponent<ResourceUI>();
    BuildAccountInfo(account, hud.transform());
    BuildDeviceStatus(device, hud.transform());
    BuildResources(counters, hud.transform());
    self.accountInfo = &account;
    self.deviceStatus = &device;
    self.resources = &counters;
    hud.SetActive(true);

    // Five buttons of 180 with four gaps of 12 take 948 of the bar's 1040. A sixth at that size
    // would need 1140, so adding one means changing the widths or the spacing.
    engine::ui::RectTransform& bar = engine::ui::CreateElement("MenuBar", root, {1040.0f, kMenuButtonSize.y});
    bar.SetAnchoredPosition({0.0f, -880.0f});
    bar.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>().SetSpacing(12.0f);
    self.menuBar = &bar.gameObject();
    self.screens = &engine::ui::CreateStretched("Screens", root).gameObject();

    // The popup layer is created after the screens' layer, so it draws over it, yet it is filled
    // before any screen is built, because the screens' Build calls take pointers to the popups.
    engine::Transform& popups = engine::ui::CreateStretched("Popups", root).transform();
    SimpleConfirmPopup& simple = SimpleConfirmPopup::Build(popups);
    EnhanceConfirmPopup& enhance = EnhanceConfirmPopup::Build(popups);
    self.simpleConfirmPopup = &simple;
    self.enhanceConfirmPopup = &enhance;

    // The inventory is built after the hero screen, whose equipment cells open it over
    // themselves, and the tooltip after the inventory so it draws over it; the cells take it when
    // the inventory starts.
    engine::Transform& layer = self.screens->transform();
    HeroManagementUI& heroes = HeroManagementUI::Build(layer, &simple, &enhance);
    self.heroManagement = &heroes;
    self.skillTooltip = &SkillTooltip::Build(layer);
    InventoryUI& inventory = InventoryUI::Build(layer, &simple, &enhance, nullptr);
    ShopUI& shop = ShopUI::Build(layer, &simple);
    self.shop = &shop;
    // The item tooltip does not exist yet, so null is passed and the reference is set below. That
    // is early enough, because the rows that receive the tooltip are built when the screen is
    // first opened.
    FieldSelectionUI& fields = FieldSelectionUI::Build(layer, &simple, nullptr);
    self.fieldSelection = &fields;
    ItemTooltip& tooltip = ItemTooltip::Build(layer);
    inventory.itemTooltip = &tooltip;
    fields.itemTooltip = &tooltip;
    self.inventory = &inventory;
    self.itemTooltip = &tooltip;
    engine::ui::Button& openHeroes = self.AddMenuButton("HeroButton", hero_texts::MenuButtonLabel);
    // The handler holds a Ref instead of a plain pointer and checks it on each click, so a click
    // after the screen is gone does nothing. The other menu handlers follow the same pattern.
    self.heroButtonClicked = openHeroes.onClick().Subscribe([heroesRef = engine::Ref<HeroManagementUI>(&heroes)] {
        if (HeroManagementUI* screen = heroesRef.Get()) screen->OpenUI();
    });
    engine::ui::Button& open = self.AddMenuButton("InventoryButton", screen_texts::InventoryButtonLabel);
    self.inventoryButtonClicked = open.onClick().Subscribe([inventoryRef = engine::Ref<InventoryUI>(&inventory)] {
        if (InventoryUI* screen = inventoryRef.Get()) screen->OpenInventory();
    });
    SettingsUI& settings = SettingsUI::Build(layer);
    // Buttons stand in the bar in the order they are added: heroes, inventory, sub-menu, shop,
    // fields. The sub-menu is handed its button and does its own subscribing, so no subscription
    // is kept here.
    SubMenuUI& subMenu = SubMenuUI::Build(layer, self.AddMenuButton("SubMenuButton", screen_texts::SubMenuButtonLabel));
    // Built last in the layer, so the idle overlay draws over the other screens.
    IdleModeUI& idle = IdleModeUI::Build(layer);
    subMenu.settingsUI = &settings;
    subMenu.idleModeUI = &idle;
    self.settings = &settings;
    self.subMenu = &subMenu;
    self.idleMode = &idle;
    engine::ui::Button& openShop = self.AddMenuButton("ShopButton", screen_texts::ShopButtonLabel);
    self.shopButtonClicked = openShop.onClick().Subscribe([shopRef = engine::Ref<ShopUI>(&shop)] {
        if (ShopUI* screen = shopRef.Get()) screen->Open();
    });
    engine::ui::Button& openFields = self.AddMenuButton("FieldsButton", screen_texts::FieldsButtonLabel);
    self.fieldsButtonClicked = openFields.onClick().Subscribe([fieldsRef = engine::Ref<FieldSelectionUI>(&fields)] {
        if (FieldSelectionUI* screen = fieldsRef.Get()) screen->OpenUI();
    });
    return self;
}

// If the bar is gone, the button goes under the canvas itself, so callers still get a valid
// reference. Build must set menuBar before its first call here, or its buttons would land outside
// the bar.
engine::ui::Button& FieldScreen::AddMenuButton(std::string name, std::string_view label) {
    engine::GameObject* bar = menuBar.Get();
    return engine::ui::CreateButton(std::move(name), bar != nullptr ? bar->transform() : transform(), label,
                                    kMenuButtonSize);
}

// Only registers the instance. Build assigns the references after AddComponent, so code here must
// not count on them.
void FieldScreen::Awake() { (void)engine::Service<FieldScreen>::Register(*this); }

void FieldScreen::OnDestroy() {
    heroButtonClicked.Unsubscribe();
    inventoryButtonClicked.Unsubscribe();
    shopButtonClicked.Unsubscribe();
    fieldsButtonClicked.Unsubscribe();
    engine::Service<FieldScreen>::Release(*this);
}

}  // namespace game
