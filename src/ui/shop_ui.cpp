// The shop screen: its sections, the language of its texts and the purchases it confirms.
#include "ui/shop_ui.h"

#include <utility>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/resource_manager.h"
#include "rules/hero_info.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"
#include "ui/shop_localization.h"
#include "ui/simple_confirm_popup.h"

namespace game {

namespace {

// Canvas units from the screen's centre (1080 x 1920): the cash at the top, then the four
// sections one under the other.
constexpr engine::Color kScreenColor{0.06f, 0.05f, 0.08f, 0.97f};
// Shared by the grade and the selection dropdown of a section. Their centres lie 360 apart (x -320
// and 40), so a width of 300 leaves 60 between them.
constexpr engine::Vector2 kDropdownSize{300.0f, 70.0f};
constexpr engine::Vector2 kButtonSize{200.0f, 80.0f};
// Rows 0 to 3 land at y 560, 180, -200 and -580. A section is 340 high, so the step of 380 leaves
// a gap of 40; a taller section or a fifth row needs both numbers reworked.
constexpr float kSectionTop = 560.0f;
constexpr float kSectionStep = 380.0f;

// Hands the widgets of one built section back to Build, which copies them into the component's
// refs. `selection` and `extra` stay null when the section was built without them.
struct SectionRefs {
    engine::ui::Dropdown* grade = nullptr;
    engine::ui::Dropdown* selection = nullptr;
    engine::ui::Text* price = nullptr;
    // Null when BuildSection got an empty extra name, as for the two sections that sell for cash
    // from a selection list.
    engine::ui::Text* extra = nullptr;  // the cool-down or the box's payout
    engine::ui::Button* buy = nullptr;
};

// The factory takes a size but no position, so the position is set afterwards through the
// RectTransform.
engine::ui::Dropdown& PlacedDropdown(std::string name, engine::Transform& parent, engine::Vector2 position) {
    engine::ui::Dropdown& dropdown = engine::ui::CreateDropdown(std::move(name), parent, kDropdownSize);
    dropdown.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(position);
    return dropdown;
}

// One section "<name>" at row `row`: grade choice, optional selection, price, optional extra
// text ("<extraName>") and the buy button.
SectionRefs BuildSection(engine::Transform& panel, std::string name, int row, bool withSelection,
                         std::string extraName) {
    // Row 2, for example, gives 560 - 380 * 2 = -200.
    const float y = kSectionTop - kSectionStep * static_cast<float>(row);
    engine::Transform& section = PlaceElement(std::move(name), panel, {0.0f, y}, {1000.0f, 340.0f}).transform();
    SectionRefs refs;
    refs.grade = &PlacedDropdown("GradeDropdown", section, {-320.0f, 80.0f});
    if (withSelection) refs.selection = &PlacedDropdown("SelectionDropdown", section, {40.0f, 80.0f});
    refs.price = &PlaceText("PriceText", section, {-320.0f, -40.0f}, {300.0f, 60.0f}, 32);
    if (!extraName.empty()) refs.extra = &PlaceText(std::move(extraName), section, {40.0f, -40.0f}, {420.0f, 60.0f}, 28);
    // The label gets the language current at build time; RefreshLocalizedTexts replaces it later.
    // The object names used in this function are also the last parts of the paths in ShopPaths, so
    // the two must change together.
    refs.buy = &engine::ui::CreateButton("PurchaseButton", section,
                                         ShopLocalization::GetConfirmText(ShopLocalization::GetCurrentLanguageCode()),
                                         kButtonSize);
    refs.buy->gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({380.0f, -40.0f});
    return refs;
}

// Takes 64 bits so that gold prices and the narrower cash prices share one formatter. A missing
// label is skipped.
void SetPrice(engine::ui::Text* label, std::int64_t price) {
    if (label != nullptr) label->SetText(screen_texts::FormatAmount(price));
}

std::string FormatCashText(std::int32_t cash) { return ResourceManager::FormatCash(cash); }

// Every rarity dropdown holds the same four names; the box dropdown its five. The kept index goes
// back without a notice, so no section refreshes from inside the rebuild.
void ReplaceOptions(engine::ui::Dropdown* dropdown, const std::vector<std::string>& names) {
    if (dropdown == nullptr) return;
    // Read before the list is cleared, so the player's choice does not depend on what ClearOptions
    // leaves in the dropdown. Keeping the index is right because the new names are the same grades
    // in another language, in the same order.
    const int kept = dropdown->value();
    dropdown->ClearOptions();
    dropdown->AddOptions(names);
    dropdown->SetValueWithoutNotify(kept);
}

// A missing dropdown counts as index 0, the first grade, so callers can go on to ask for a price
// or a cool-down without a check of their own.
int SelectedIndex(const engine::Ref<engine::ui::Dropdown>& dropdown) {
    const engine::ui::Dropdown* d = dropdown.Get();
    return d != nullptr ? d->value() : 0;
}

// A dropdown with at least one option: what a purchase click needs of its selection list.
bool HasOptions(const engine::ui::Dropdown* dropdown) { return dropdown != nullptr && !dropdown->options().empty(); }

}  // namespace

// Creates the widgets, stores them in the component and only then activates the host. The popup
// belongs to someone else and is held through a Ref; with a null popup the shop still shows its
// offers, but a buy click does nothing.
ShopUI& ShopUI::Build(engine::Transform& parent, SimpleConfirmPopup* popup) {
    engine::GameObject& host = engine::ui::CreateStretched("Shop", parent).gameObject();
    // Kept inactive until the refs below are filled: Awake subscribes to the buttons through those
    // refs and skips the ones that are not set, so waking too early would leave dead buttons.
    host.SetActive(false);
    ShopUI& self = host.AddComponent<ShopUI>();
    self.confirmPopup = popup;

    engine::ui::Image& screen = engine::ui::CreateImage("ShopCanvas", host.transform(), kScreenColor);
    screen.rectTransform().StretchToParent();
    engine::Transform& panel = screen.gameObject().transform();
    self.shopCanvas = &screen.gameObject();
    engine::ui::Button& close = engine::ui::CreateButton("CloseButton", panel, screen_texts::CloseLabel, {100.0f, 100.0f});
    close.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({470.0f, 880.0f});
    self.closeButton = &close;
    self.cashText = &PlaceText("CashText", panel, {0.0f, 860.0f}, {400.0f, 60.0f}, 36);

    // Row 0 has the cool-down text as its extra; UpdateHeroGoldCooldown swaps it with the buy
    // button.
    const SectionRefs gold = BuildSection(panel, "HeroGold", 0, true, "CooldownText");
    self.heroGoldGradeDropdown = gold.grade;
    self.heroGoldSelectionDropdown = gold.selection;
    self.heroGoldPriceText = gold.price;
    self.heroGoldCooldownText = gold.extra;
    self.heroGoldPurchaseButton = gold.buy;
    const SectionRefs cash = BuildSection(panel, "HeroCash", 1, true, "");
    self.heroCashGradeDropdown = cash.grade;
    self.heroCashSelectionDropdown = cash.selection;
    self.heroCashPriceText = cash.price;
    self.heroCashPurchaseButton = cash.buy;
    const SectionRefs item = BuildSection(panel, "Equipment", 2, true, "");
    self.equipmentGradeDropdown = item.grade;
    self.equipmentSelectionDropdown = item.selection;
    self.equipmentPriceText = item.price;
    self.equipmentPurchaseButton = item.buy;
    // The box is chosen by grade alone, so this section has no selection dropdown, and its extra
    // text shows the payout.
    const SectionRefs box = BuildSection(panel, "LuckyGold", 3, false, "AmountText");
    self.luckyGoldGradeDropdown = box.grade;
    self.luckyGoldAmountText = box.extra;
    self.luckyGoldPriceText = box.price;
    self.luckyGoldPurchaseButton = box.buy;
    // From here on the component may wake, so new refs have to be assigned above this line.
    host.SetActive(true);
    return self;
}

// Subscribes the five buttons. The callbacks capture a plain `this`, so the subscriptions are kept
// in buttonClicks and dropped in OnDestroy.
void ShopUI::Awake() {
    const auto bind = [this](engine::Ref<engine::ui::Button>& button, void (ShopUI::*action)()) {
        if (engine::ui::Button* b = button.Get()) buttonClicks.push_back(b->onClick().Subscribe([this, action] { (this->*action)(); }));
    };
    bind(closeButton, &ShopUI::Close);
    bind(heroGoldPurchaseButton, &ShopUI::OnHeroGoldPurchaseClicked);
    bind(heroCashPurchaseButton, &ShopUI::OnHeroCashPurchaseClicked);
    bind(equipmentPurchaseButton, &ShopUI::OnEquipmentPurchaseClicked);
    bind(luckyGoldPurchaseButton, &ShopUI::OnLuckyGoldPurchaseClicked);
}

// Hides the panel, listens for cash changes and gives the sections their first contents. An Open
// made before Start has run is undone by the first line.
void ShopUI::Start() {
    if (engine::GameObject* canvas = shopCanvas.Get()) canvas->SetActive(false);
    // The event belongs to ResourceManager and not to this screen, so it can outlive the
    // component; OnDestroy has to end the subscription.
    cashChanged = ResourceManager::OnCashChanged().Subscribe([this](std::int32_t cash) { HandleCashChanged(cash); });
    InitializeDropdowns();
    UpdateHeroGoldCooldown();
}

// Keeps the countdown running while the shop is visible and brings the buy button back once the
// time is up, without any event from the service.
void ShopUI::Update() {
    if (IsOpen()) UpdateHeroGoldCooldown();
}

// Releases the callbacks that hold `this`: the cash event first, then the grade dropdowns and the
// buttons.
void ShopUI::OnDestroy() {
    cashChanged.Unsubscribe();
    gradeChanges.clear();
    for (engine::ui::Dropdown* d : {heroGoldGradeDropdown.Get(), heroCashGradeDropdown.Get(), equipmentGradeDropdown.Get(),
                                    luckyGoldGradeDropdown.Get()}) {
        // Empties the dropdown's whole event, so a listener that other code added to these four
        // dropdowns goes as well.
        if (d != nullptr) d->onValueChanged().Clear();
    }
    buttonClicks.clear();
}

// Asks for activeInHierarchy, so a shop whose parent is hidden counts as closed too, and Update
// and HandleCashChanged then do no work.
bool ShopUI::IsOpen() const {
    const engine::GameObject* canvas = shopCanvas.Get();
    return canvas != nullptr && canvas->activeInHierarchy();
}

// Catches up on what was ignored while the panel was hidden: cash changes, a new language and the
// passing of the cool-down. The language comes before the cool-down, whose text is formatted in
// the current language.
void ShopUI::Open() {
    if (engine::GameObject* canvas = shopCanvas.Get()) canvas->SetActive(true);
    UpdateCashText();
    RefreshLocalizationIfChanged();
    UpdateHeroGoldCooldown();
}

// Hides the panel only. The subscriptions and the dropdown choices stay, so the next Open shows
// the same grades.
void ShopUI::Close() {
    if (engine::GameObject* canvas = shopCanvas.Get()) canvas->SetActive(false);
}

// The grade names go in before the handlers are subscribed, so filling the lists cannot trigger a
// section refresh.
void ShopUI::InitializeDropdowns() {
    PopulateGradeDropdowns();
    const auto wire = [this](engine::Ref<engine::ui::Dropdown>& dropdown, void (ShopUI::*handler)(int)) {
        engine::ui::Dropdown* d = dropdown.Get();
        if (d == nullptr) return;
        gradeChanges.push_back(d->onValueChanged().Subscribe([this, handler](int index) { (this->*handler)(index); }));
        // A dropdown that already stands at 0 reports no change, so its handler is called by hand;
        // otherwise the selection list and the price would stay blank until the player picked
        // another grade.
        if (d->value() == 0) (this->*handler)(0);
    };
    wire(heroGoldGradeDropdown, &ShopUI::OnHeroGoldGradeChanged);
    wire(heroCashGradeDropdown, &ShopUI::OnHeroCashGradeChanged);
    wire(equipmentGradeDropdown, &ShopUI::OnEquipmentGradeChanged);
    wire(luckyGoldGradeDropdown, &ShopUI::OnLuckyGoldGradeChanged);
}

// Replaces the grade names only and keeps each chosen index. Selection lists, prices and the box
// text are left to the caller.
void ShopUI::PopulateGradeDropdowns() {
    const std::string code = ShopLocalization::GetCurrentLanguageCode();
    const std::vector<std::string> rarities = ShopLocalization::GetLocalizedHeroItemGrades(code);
    ReplaceOptions(heroGoldGradeDropdown.Get(), rarities);
    ReplaceOptions(heroCashGradeDropdown.Get(), rarities);
    ReplaceOptions(equipmentGradeDropdown.Get(), rarities);
    ReplaceOptions(luckyGoldGradeDropdown.Get(), ShopLocalization::GetLocalizedLuckyBoxGrades(code));
}

// Rebuilds what depends on the grade: the hero list, the price and the cool-down. The cool-down is
// read from the dropdown itself and not from `index`, so the dropdown must already hold the new
// value when this runs.
void ShopUI::OnHeroGoldGradeChanged(int index) {
    const int rarity = RarityOfIndex(index);
    PopulateHeroGoldSelection(rarity);
    SetPrice(heroGoldPriceText.Get(), ShopPurchaseService::GetHeroGoldPrice(rarity));
    UpdateHeroGoldCooldown();
}

void ShopUI::OnHeroCashGradeChanged(int index) {
    const int rarity = RarityOfIndex(index);
    PopulateHeroCashSelection(rarity);
    SetPrice(heroCashPriceText.Get(), ShopPurchaseService::GetHeroCashPrice(rarity));
}

void ShopUI::OnEquipmentGradeChanged(int index) {
    const int rarity = RarityOfIndex(index);
    PopulateEquipmentSelection(rarity);
    SetPrice(equipmentPriceText.Get(), ShopPurchaseService::GetEquipmentCashPrice(rarity));
}

// Uses the index as it is, because the box has five grades. RarityOfIndex would turn index 4 into
// 0 and show the last box with the text and price of the first.
void ShopUI::OnLuckyGoldGradeChanged(int index) {
    if (engine::ui::Text* amount = luckyGoldAmountText.Get()) {
        amount->SetText(ShopLocalization::GetLuckyBoxDescription(index, ShopLocalization::GetCurrentLanguageCode()));
    }
    SetPrice(luckyGoldPriceText.Get(), ShopPurchaseService::GetLuckyGoldBoxPrice(index));
}

namespace {

// Shows a new offer list with its first entry chosen, since the old position means nothing in
// another list. With no names the dropdown stays empty, which HasOptions later takes as nothing to
// buy.
void FillSelection(engine::ui::Dropdown* dropdown, const std::vector<std::string>& names) {
    if (dropdown == nullptr) return;
    dropdown->ClearOptions();
    if (names.empty()) return;
    dropdown->AddOptions(names);
    dropdown->SetValueWithoutNotify(0);
    // The value may have been 0 before as well, so the caption is refreshed explicitly to show the
    // first of the new names.
    dropdown->RefreshShownValue();
}

}  // namespace

// The names are added in the order of the service's list, with none skipped or sorted. The
// dropdown position is later passed to the purchase as the index into that list, so filtering here
// would sell a different hero from the one shown.
void ShopUI::PopulateHeroSelection(engine::ui::Dropdown* dropdown, int rarity) {
    if (dropdown == nullptr) return;
    std::vector<std::string> names;
    for (const HeroInfo* hero : service->GetHeroesByRarity(static_cast<HeroRarity>(rarity), ShopLocalization::GetCurrentLanguageCode())) {
        names.push_back(hero->DisplayName());
    }
    FillSelection(dropdown, names);
}

void ShopUI::PopulateHeroGoldSelection(int rarity) { PopulateHeroSelection(heroGoldSelectionDropdown.Get(), rarity); }
void ShopUI::PopulateHeroCashSelection(int rarity) { PopulateHeroSelection(heroCashSelectionDropdown.Get(), rarity); }

// Follows the same rule as the hero lists: position n in the dropdown has to be entry n of
// GetItemsByRarity. Only the name lookup differs, as it takes the language code.
void ShopUI::PopulateEquipmentSelection(int rarity) {
    engine::ui::Dropdown* dropdown = equipmentSelectionDropdown.Get();
    if (dropdown == nullptr) return;
    const std::string code = ShopLocalization::GetCurrentLanguageCode();
    std::vector<std::string> names;
    for (const ItemData* item : service->GetItemsByRarity(static_cast<ItemRarity>(rarity), code)) {
        names.push_back(ShopLocalization::GetLocalizedItemName(item, code));
    }
    FillSelection(dropdown, names);
}

// Shows either the countdown or the buy button, never both. If one of the two widgets is missing,
// the other is left as it is.
void ShopUI::UpdateHeroGoldCooldown() {
    engine::ui::Text* cooldown = heroGoldCooldownText.Get();
    engine::ui::Button* buy = heroGoldPurchaseButton.Get();
    if (cooldown == nullptr || buy == nullptr) return;
    // While the server time is not ready the service reports the whole cool-down, so the button
    // stays hidden until the real remainder is known.
    const std::int64_t left = service->GetRemainingCooldown(SelectedIndex(heroGoldGradeDropdown));
    if (left > 0) {
        cooldown->SetText(ShopLocalization::FormatCooldownTime(left, ShopLocalization::GetCurrentLanguageCode()));
    }
    cooldown->gameObject().SetActive(left > 0);
    buy->gameObject().SetActive(left <= 0);
}

// Reads the balance from the data hub, for the moment of opening; later changes arrive through
// HandleCashChanged. Without the hub the old text stays.
void ShopUI::UpdateCashText() {
    const DataManager* hub = DataManager::Instance();
    engine::ui::Text* text = cashText.Get();
    if (hub != nullptr && text != nullptr) text->SetText(FormatCashText(hub->Cash()));
}

// Changes that arrive while the shop is closed are dropped, because Open reads the balance afresh.
void ShopUI::HandleCashChanged(std::int32_t cash) {
    engine::ui::Text* text = cashText.Get();
    if (text != nullptr && IsOpen()) text->SetText(FormatCashText(cash));
}

// Compares with the code of the last refresh, so reopening in the same language keeps the player's
// hero and item choices. No code is recorded before the first Open, so that one refreshes too.
void ShopUI::RefreshLocalizationIfChanged() {
    const std::string code = ShopLocalization::GetCurrentLanguageCode();
    if (code == lastLanguageCode) return;
    lastLanguageCode = code;
    RefreshLocalizedTexts();
}

// Rewrites the texts that depend on the language. ReplaceOptions restores the grades without a
// notice, so the grade handlers do not run and their lists are refilled here by hand. With the
// gold grade at 2, for example, the dropdown stays at 2 and its hero list is rebuilt for rarity 2,
// with the first hero chosen again. Prices are plain amounts and are not touched.
void ShopUI::RefreshLocalizedTexts() {
    const int gold = SelectedIndex(heroGoldGradeDropdown);
    const int cash = SelectedIndex(heroCashGradeDropdown);
    const int item = SelectedIndex(equipmentGradeDropdown);
    const int box = SelectedIndex(luckyGoldGradeDropdown);
    PopulateGradeDropdowns();
    PopulateHeroGoldSelection(RarityOfIndex(gold));
    PopulateHeroCashSelection(RarityOfIndex(cash));
    PopulateEquipmentSelection(RarityOfIndex(item));
    const std::string code = ShopLocalization::GetCurrentLanguageCode();
    if (engine::ui::Text* amount = luckyGoldAmountText.Get()) amount->SetText(ShopLocalization::GetLuckyBoxDescription(box, code));
    for (engine::ui::Button* buy : {heroGoldPurchaseButton.Get(), heroCashPurchaseButton.Get(), equipmentPurchaseButton.Get(),
                                    luckyGoldPurchaseButton.Get()}) {
        if (buy == nullptr) continue;
        // The gold buy button may be inactive here because its cool-down is running. Its label has
        // to change all the same, since nothing relabels the button when it comes back.
        if (auto* label = buy->gameObject().GetComponentInChildren<engine::ui::Text>(true)) {
            label->SetText(ShopLocalization::GetConfirmText(code));
        }
    }
}

// The common path of the three offers with a selection list: read the choice, show the popup with
// its text and price, and hand the popup a callback that runs `confirm`. Nothing is paid here; the
// service checks and charges only after the player confirms.
void ShopUI::OfferRarityPurchase(const engine::Ref<engine::ui::Dropdown>& gradeRef,
                                 const engine::Ref<engine::ui::Dropdown>& selectionRef, bool forGold,
                                 std::int64_t (*price)(int), void (ShopUI::*confirm)(int, int)) {
    engine::ui::Dropdown* grade = gradeRef.Get();
    engine::ui::Dropdown* selection = selectionRef.Get();
    SimpleConfirmPopup* popup = confirmPopup.Get();
    if (grade == nullptr || !HasOptions(selection) || popup == nullptr) return;
    // Rarity and position are copied now and captured by value, so the purchase is for what the
    // popup shows even if a dropdown changes while it is open.
    const int rarity = RarityOfIndex(grade->value());
    const int position = selection->value();
    const std::string code = ShopLocalization::GetCurrentLanguageCode();
    const std::string message = ShopLocalization::GetPurchaseMessage(selection->selectedText(), code);
    // Holds the shop through a Ref and not a plain pointer: the popup is a separate object and may
    // still keep this callback after the shop is destroyed, in which case confirming does nothing.
    auto onConfirm = [self = engine::Ref<ShopUI>(this), confirm, rarity, position] {
        if (ShopUI* shop = self.Get()) (shop->*confirm)(rarity, position);
    };
    if (forGold) {
        popup->Show(message, price(rarity), ShopLocalization::GetConfirmText(code), ShopLocalization::GetCancelText(code),
                    std::move(onConfirm));
    } else {
        // The cast loses nothing, because both price functions passed with forGold false only
        // widen a 32-bit cash price. A new cash offer must keep to that range.
        popup->ShowCashPurchase(message, static_cast<std::int32_t>(price(rarity)), ShopLocalization::GetConfirmText(code),
                                ShopLocalization::GetCancelText(code), std::move(onConfirm));
    }
}

namespace {

std::int64_t HeroGoldPrice(int grade) { return ShopPurchaseService::GetHeroGoldPrice(grade); }
// The service returns 32 bits here, and a pointer to such a function does not convert to the
// 64-bit signature OfferRarityPurchase takes, so this wrapper widens the result.
std::int64_t HeroCashPrice(int grade) { return ShopPurchaseService::GetHeroCashPrice(grade); }
std::int64_t EquipmentPrice(int grade) { return ShopPurchaseService::GetEquipmentCashPrice(grade); }

}  // namespace

void ShopUI::OnHeroGoldPurchaseClicked() {
    // A rarity still cooling down cannot be offered.
    const engine::ui::Dropdown* grade = heroGoldGradeDropdown.Get();
    // Checked again although the button is normally hidden during a cool-down. Without the
    // cool-down store the two answers differ: the remaining time is 0, so the button shows, but
    // IsItemAvailable is false and the click does nothing.
    if (grade == nullptr || !service->IsItemAvailable(grade->value())) return;
    OfferRarityPurchase(heroGoldGradeDropdown, heroGoldSelectionDropdown, true, HeroGoldPrice, &ShopUI::ConfirmHeroGoldPurchase);
}

void ShopUI::OnHeroCashPurchaseClicked() {
    OfferRarityPurchase(heroCashGradeDropdown, heroCashSelectionDropdown, false, HeroCashPrice, &ShopUI::ConfirmHeroCashPurchase);
}

void ShopUI::OnEquipmentPurchaseClicked() {
    OfferRarityPurchase(equipmentGradeDropdown, equipmentSelectionDropdown, false, EquipmentPrice,
                        &ShopUI::ConfirmEquipmentPurchase);
}

// Opens the popup itself, since OfferRarityPurchase refuses an offer without a selection list. The
// box index is passed on unchanged, so index 4 keeps its own price.
void ShopUI::OnLuckyGoldPurchaseClicked() {
    engine::ui::Dropdown* grade = luckyGoldGradeDropdown.Get();
    SimpleConfirmPopup* popup = confirmPopup.Get();
    if (grade == nullptr || popup == nullptr) return;
    const int box = grade->value();
    const std::string code = ShopLocalization::GetCurrentLanguageCode();
    popup->ShowCashPurchase(
        ShopLocalization::GetPurchaseMessage(ShopLocalization::GetLuckyBoxName(grade->selectedText(), code), code),
        ShopPurchaseService::GetLuckyGoldBoxPrice(box), ShopLocalization::GetConfirmText(code),
        ShopLocalization::GetCancelText(code), [self = engine::Ref<ShopUI>(this), box] {
            // `box` is a copy from the time of the click, and the Ref guards against a shop that
            // is gone by the time the player confirms.
            if (ShopUI* shop = self.Get()) shop->ConfirmLuckyGoldPurchase(box);
        });
}

// Turns a result into what the popup shows. An error with no entry in `warnings`, such as
// TransactionFailed, leaves the popup open and its text unchanged. The return value depends on the
// result alone, so a purchase counts even if the popup has gone.
bool ShopUI::FinishPurchase(const ShopPurchaseResult& result, const std::vector<Warning>& warnings) {
    SimpleConfirmPopup* popup = confirmPopup.Get();
    if (result.Success) {
        if (popup != nullptr) popup->Hide();
        return true;
    }
    for (const auto& [error, message] : warnings) {
        if (result.ErrorType == error && popup != nullptr) popup->ShowWarning(message);
    }
    return false;
}

// Runs when the player confirms, with the rarity and position captured at the click. A full roster
// and too little gold have their own warnings.
void ShopUI::ConfirmHeroGoldPurchase(int rarity, int position) {
    const std::string code = ShopLocalization::GetCurrentLanguageCode();
    const ShopPurchaseResult result = service->ProcessHeroGoldPurchase(static_cast<HeroRarity>(rarity), position, code);
    if (FinishPurchase(result, {{PurchaseErrorType::SlotFull, ShopLocalization::GetSlotFullMessage(code)},
                                {PurchaseErrorType::NotEnoughGold, ShopLocalization::GetNotEnoughGoldMessage(code)}})) {
        // Only a successful purchase starts a cool-down, so the button gives way to the countdown
        // at once and only in that case.
        UpdateHeroGoldCooldown();
    }
}

// The returned flag is not needed: a cash purchase starts no cool-down, and the new balance is
// shown through HandleCashChanged.
void ShopUI::ConfirmHeroCashPurchase(int rarity, int position) {
    const std::string code = ShopLocalization::GetCurrentLanguageCode();
    FinishPurchase(service->ProcessHeroCashPurchase(static_cast<HeroRarity>(rarity), position, code),
                   {{PurchaseErrorType::SlotFull, ShopLocalization::GetSlotFullMessage(code)},
                    {PurchaseErrorType::NotEnoughCash, ShopLocalization::GetNotEnoughCashMessage(code)}});
}

// Items go to the inventory and not to the hero roster, so the space warning is tied to
// InventoryFull where the hero purchases use SlotFull.
void ShopUI::ConfirmEquipmentPurchase(int rarity, int position) {
    const std::string code = ShopLocalization::GetCurrentLanguageCode();
    FinishPurchase(service->ProcessEquipmentPurchase(static_cast<ItemRarity>(rarity), position, code),
                   {{PurchaseErrorType::InventoryFull, ShopLocalization::GetInventoryFullMessage(code)},
                    {PurchaseErrorType::NotEnoughCash, ShopLocalization::GetNotEnoughCashMessage(code)}});
}

// The box pays out gold and takes up no slot, so too little cash is the one refusal that has a
// warning here.
void ShopUI::ConfirmLuckyGoldPurchase(int grade) {
    FinishPurchase(service->ProcessLuckyGoldPurchase(grade),
                   {{PurchaseErrorType::NotEnoughCash,
                     ShopLocalization::GetNotEnoughCashMessage(ShopLocalization::GetCurrentLanguageCode())}});
}

}  // namespace game
