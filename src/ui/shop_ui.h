// The shop screen: the player's cash and four sections, each a grade choice, a price and a buy
// button: a hero of a rarity for gold (its cool-down, while it runs, in the button's place), a
// hero for cash, an item for cash and a lucky gold box. Every purchase asks the field screen's
// simple popup first; confirming runs the purchase service with what the popup was opened for,
// and the result either closes the popup or puts a warning on its cost line (the popup stays
// open for another try). Texts come from ShopLocalization in the selected language; a language
// change is noticed when the shop opens.
//
// The component sits on a host that stays active; `shopCanvas` is its shown and hidden panel.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "rules/fwd.h"
#include "ui/shop_purchase_service.h"

namespace game {

class SimpleConfirmPopup;

// The lucky gold box's grades, as the box dropdown lists them.
enum class LuckyBoxGrade : std::int32_t { Bronze = 0, Silver = 1, Gold = 2, Platinum = 3, Diamond = 4 };

struct ShopPaths {
    static constexpr std::string_view Host = "FieldCanvas/Screens/Shop";
    static constexpr std::string_view Canvas = "FieldCanvas/Screens/Shop/ShopCanvas";
    static constexpr std::string_view CloseButton = "FieldCanvas/Screens/Shop/ShopCanvas/CloseButton";
    static constexpr std::string_view CashText = "FieldCanvas/Screens/Shop/ShopCanvas/CashText";
    static constexpr std::string_view HeroGoldGrade = "FieldCanvas/Screens/Shop/ShopCanvas/HeroGold/GradeDropdown";
    static constexpr std::string_view HeroGoldSelection = "FieldCanvas/Screens/Shop/ShopCanvas/HeroGold/SelectionDropdown";
    static constexpr std::string_view HeroGoldCooldown = "FieldCanvas/Screens/Shop/ShopCanvas/HeroGold/CooldownText";
    static constexpr std::string_view HeroGoldPrice = "FieldCanvas/Screens/Shop/ShopCanvas/HeroGold/PriceText";
    static constexpr std::string_view HeroGoldBuy = "FieldCanvas/Screens/Shop/ShopCanvas/HeroGold/PurchaseButton";
    static constexpr std::string_view HeroCashGrade = "FieldCanvas/Screens/Shop/ShopCanvas/HeroCash/GradeDropdown";
    static constexpr std::string_view HeroCashSelection = "FieldCanvas/Screens/Shop/ShopCanvas/HeroCash/SelectionDropdown";
    static constexpr std::string_view HeroCashPrice = "FieldCanvas/Screens/Shop/ShopCanvas/HeroCash/PriceText";
    static constexpr std::string_view HeroCashBuy = "FieldCanvas/Screens/Shop/ShopCanvas/HeroCash/PurchaseButton";
    static constexpr std::string_view EquipmentGrade = "FieldCanvas/Screens/Shop/ShopCanvas/Equipment/GradeDropdown";
    static constexpr std::string_view EquipmentSelection = "FieldCanvas/Screens/Shop/ShopCanvas/Equipment/SelectionDropdown";
    static constexpr std::string_view EquipmentPrice = "FieldCanvas/Screens/Shop/ShopCanvas/Equipment/PriceText";
    static constexpr std::string_view EquipmentBuy = "FieldCanvas/Screens/Shop/ShopCanvas/Equipment/PurchaseButton";
    static constexpr std::string_view LuckyGoldGrade = "FieldCanvas/Screens/Shop/ShopCanvas/LuckyGold/GradeDropdown";
    static constexpr std::string_view LuckyGoldAmount = "FieldCanvas/Screens/Shop/ShopCanvas/LuckyGold/AmountText";
    static constexpr std::string_view LuckyGoldPrice = "FieldCanvas/Screens/Shop/ShopCanvas/LuckyGold/PriceText";
    static constexpr std::string_view LuckyGoldBuy = "FieldCanvas/Screens/Shop/ShopCanvas/LuckyGold/PurchaseButton";
    static constexpr std::string_view MenuButton = "FieldCanvas/MenuBar/ShopButton";
};

class ShopUI final : public engine::Component {
public:
    engine::Ref<engine::GameObject> shopCanvas;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Text> cashText;
    engine::Ref<engine::ui::Dropdown> heroGoldGradeDropdown;
    engine::Ref<engine::ui::Dropdown> heroGoldSelectionDropdown;
    engine::Ref<engine::ui::Text> heroGoldCooldownText;
    engine::Ref<engine::ui::Text> heroGoldPriceText;
    engine::Ref<engine::ui::Button> heroGoldPurchaseButton;
    engine::Ref<engine::ui::Dropdown> heroCashGradeDropdown;
    engine::Ref<engine::ui::Dropdown> heroCashSelectionDropdown;
    engine::Ref<engine::ui::Text> heroCashPriceText;
    engine::Ref<engine::ui::Button> heroCashPurchaseButton;
    engine::Ref<engine::ui::Dropdown> equipmentGradeDropdown;
    engine::Ref<engine::ui::Dropdown> equipmentSelectionDropdown;
    engine::Ref<engine::ui::Text> equipmentPriceText;
    engine::Ref<engine::ui::Button> equipmentPurchaseButton;
    engine::Ref<engine::ui::Dropdown> luckyGoldGradeDropdown;
    engine::Ref<engine::ui::Text> luckyGoldAmountText;
    engine::Ref<engine::ui::Text> luckyGoldPriceText;
    engine::Ref<engine::ui::Button> luckyGoldPurchaseButton;
    engine::Ref<SimpleConfirmPopup> confirmPopup;

    // Builds the host "Shop" under `parent` (ShopPaths), its panel hidden, with the popup it asks.
    static ShopUI& Build(engine::Transform& parent, SimpleConfirmPopup* popup);

    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const;

    void OnHeroGoldGradeChanged(int index);
    void OnHeroCashGradeChanged(int index);
    void OnEquipmentGradeChanged(int index);
    void OnLuckyGoldGradeChanged(int index);
    void OnHeroGoldPurchaseClicked();
    void OnHeroCashPurchaseClicked();
    void OnEquipmentPurchaseClicked();
    void OnLuckyGoldPurchaseClicked();
    void HandleCashChanged(std::int32_t cash);
    // Shows the gold section's cool-down in place of its buy button while it runs.
    void UpdateHeroGoldCooldown();

    // Indices 1 to 3 are those rarities; every other index is rarity 0.
    [[nodiscard]] static int RarityOfIndex(int index) { return index >= 1 && index <= 3 ? index : 0; }
    [[nodiscard]] ShopPurchaseService& Service() { return *service; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitializeDropdowns();
    void PopulateGradeDropdowns();
    void PopulateHeroSelection(engine::ui::Dropdown* dropdown, int rarity);
    void PopulateHeroGoldSelection(int rarity);
    void PopulateHeroCashSelection(int rarity);
    void PopulateEquipmentSelection(int rarity);
    void UpdateCashText();
    void RefreshLocalizationIfChanged();
    void RefreshLocalizedTexts();
    void ConfirmHeroGoldPurchase(int rarity, int position);
    void ConfirmHeroCashPurchase(int rarity, int position);
    void ConfirmEquipmentPurchase(int rarity, int position);
    void ConfirmLuckyGoldPurchase(int grade);
    // Opens the popup for the rarity offer of a grade and a selection dropdown; nothing without
    // both, the popup or an offer.
    void OfferRarityPurchase(const engine::Ref<engine::ui::Dropdown>& grade, const engine::Ref<engine::ui::Dropdown>& selection,
                             bool forGold, std::int64_t (*price)(int), void (ShopUI::*confirm)(int, int));
    using Warning = std::pair<PurchaseErrorType, std::string>;
    // A purchase closes the popup; a refusal puts its warning, if the offer has one for it, on
    // the popup's cost line and leaves it open. True for a purchase.
    bool FinishPurchase(const ShopPurchaseResult& result, const std::vector<Warning>& warnings);

    std::unique_ptr<ShopPurchaseService> service = std::make_unique<ShopPurchaseService>();
    std::string lastLanguageCode;
    engine::Subscription cashChanged;
    std::vector<engine::Subscription> buttonClicks;
    std::vector<engine::Subscription> gradeChanges;
};

}  // namespace game
