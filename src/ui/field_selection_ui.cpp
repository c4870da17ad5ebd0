// The field selection screen, its rows and their drop cells.
#include "ui/field_selection_ui.h"

#include <cmath>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "field/field_manager.h"
#include "persistence/auto_sell_manager.h"
#include "persistence/data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "platform/localization.h"
#include "rules/item_data.h"
#include "ui/field_names.h"
#include "ui/item_tooltip.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"
#include "ui/simple_confirm_popup.h"

namespace game {

namespace {

// Canvas units from the screen's centre (1080 x 1920): the header at the top, the rows in a
// scroll view below it.
constexpr engine::Color kScreenColor{0.04f, 0.06f, 0.05f, 0.97f};
constexpr engine::Color kRowColor{0.12f, 0.14f, 0.13f, 1.0f};
constexpr engine::Color kLockColor{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Vector2 kListSize{1000.0f, 1600.0f};
constexpr engine::Vector2 kRowSize{980.0f, 260.0f};
constexpr engine::Vector2 kCellSize{100.0f, 100.0f};
// Written on a drop cell while its item is marked for automatic sale.
constexpr std::string_view kAutoSellMark = "AUTO";

platform::TextLanguage Language() { return platform::CurrentLanguage(); }

// The current field's row offers re-entry, the other rows a move.
std::string MoveButtonLabel(bool current) {
    return std::string((current ? screen_texts::ReenterLabel : screen_texts::MoveLabel).Get(Language()));
}

std::string FieldName(const BattleFieldInfo* field) { return GetLocalizedFieldName(field, screen_texts::MissingName); }

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(value);
}

// Without a data manager the account counts as level 1, so fields requiring more than that stay
// locked.
std::int32_t AccountLevel() {
    const DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->AccountLevel() : 1;
}

AutoSellManager* AutoSell() {
    const DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->AutoSellManager() : nullptr;
}

}  // namespace

// These paths must match the object names given in the Build functions below. Row(2) ends in
// "/FieldItem2", and Cell(2, 0) adds "/ItemContainer/DropItem0" to it. Both indexes start at 0.
std::string FieldSelectionPaths::Row(int row) { return std::string(List) + "/FieldItem" + std::to_string(row); }
std::string FieldSelectionPaths::Cell(int row, int cell) {
    return Row(row) + "/ItemContainer/DropItem" + std::to_string(cell);
}

// --- The drop cell. ---

DropItemSlotUI& DropItemSlotUI::Build(engine::Transform& parent, int index) {
    engine::ui::Image& icon = engine::ui::CreateImage("DropItem" + std::to_string(index), parent, engine::Color::white(), kCellSize);
    engine::GameObject& cell = icon.gameObject();
    DropItemSlotUI& self = cell.AddComponent<DropItemSlotUI>();
    self.itemIcon = &icon;
    engine::ui::Text& mark = PlaceText("AutoSellText", cell.transform(), {0.0f, -35.0f}, {100.0f, 30.0f}, 20);
    mark.SetText(std::string(kAutoSellMark));
    mark.SetRaycastTarget(false);
    mark.gameObject().SetActive(false);
    self.autoSellText = &mark;
    return self;
}

// Binds the cell to one drop. A null tooltip keeps the one set before. An item the catalogue lacks
// hides the cell and leaves itemData null, which also keeps the tooltip and the refresh in
// OnEnable from running for it.
void DropItemSlotUI::Initialize(const FieldDropItem& drop, ItemTooltip* tooltip) {
    dropItem = drop;
    hasEntry = true;
    if (tooltip != nullptr) itemTooltip = tooltip;
    const ItemManager* items = ItemManager::Instance();
    itemData = items != nullptr ? items->GetItemData(drop.itemUniqueId) : nullptr;
    if (itemData == nullptr) {
        engine::Log::Error("DropItemSlotUI: item {} is not in the item catalogue; its cell is hidden", drop.itemUniqueId);
        gameObject().SetActive(false);
        return;
    }
    // The tooltip shows an item instance, but a drop is not owned yet, so a plain one is made up:
    // not enhanced, unlocked and worn by no hero (-1).
    displayItem = ItemInstance(drop.itemUniqueId);
    displayItem.enhanceLevel = 0;
    displayItem.equippedHeroIndex = -1;
    displayItem.equippedSlot = std::string(screen_texts::MissingName);
    displayItem.isLocked = false;
    RefreshSlotView();
}

void DropItemSlotUI::RefreshSlotView() {
    if (engine::ui::Image* icon = itemIcon.Get(); icon != nullptr && itemData != nullptr) icon->SetSprite(itemData->itemIcon);
    // Without a manager or an entry the last known mark is kept, not cleared.
    if (AutoSellManager* autoSell = AutoSell(); autoSell != nullptr && hasEntry) {
        autoSellMarked = autoSell->IsAutoSellEnabled(dropItem.itemUniqueId);
    }
    ShowMark();
}

void DropItemSlotUI::ShowMark() {
    if (engine::ui::Text* mark = autoSellText.Get()) mark->gameObject().SetActive(autoSellMarked);
}

// The new state is read back from the manager instead of being flipped locally, so the mark shows
// what the manager holds even if the toggle had no effect.
void DropItemSlotUI::ToggleAutoSell() {
    AutoSellManager* autoSell = AutoSell();
    if (autoSell == nullptr || !hasEntry) return;
    autoSell->ToggleAutoSell(dropItem.itemUniqueId);
    autoSellMarked = autoSell->IsAutoSellEnabled(dropItem.itemUniqueId);
    ShowMark();
}

// Listens only while enabled, so toggles made meanwhile are missed and the refresh at the end
// catches up. Right after Build there is no itemData yet, and Initialize does the first refresh
// itself.
void DropItemSlotUI::OnEnable() {
    autoSellToggled = AutoSellManager::OnAutoSellToggled().Subscribe([this](int itemId, bool marked) {
        // The event carries an item id and reaches each listening cell, so a cell takes only its
        // own item. The same item dropped in several fields thus changes its mark in all their
        // rows.
        if (!hasEntry || itemId != dropItem.itemUniqueId) return;
        autoSellMarked = marked;
        ShowMark();
    });
    // A mark changed while the screen was closed shows when it opens again.
    if (itemData != nullptr) RefreshSlotView();
}

void DropItemSlotUI::OnDisable() {
    autoSellToggled.Unsubscribe();
    // A cell hidden in mid-press may get no pointer-up, so the press is ended here.
    pressed = false;
}

void DropItemSlotUI::OnDestroy() {
    autoSellToggled.Unsubscribe();
    StopRoutine(longPressRoutine);
}

// Each press starts a fresh timer and forgets the last long press. A press held for
// longPressDuration toggles automatic sale, a shorter one ends as a click and opens the tooltip.
void DropItemSlotUI::OnPointerDown(engine::ui::PointerEventData&) {
    pressed = true;
    longPressHandled = false;
    StopRoutine(longPressRoutine);
    longPressRoutine = StartRoutine(AutoSellLongPressRoutine());
}

engine::Routine DropItemSlotUI::AutoSellLongPressRoutine() {
    co_await engine::WaitSeconds(longPressDuration);
    if (!pressed) co_return;
    // Set so that the click arriving when the finger lifts is swallowed by OnPointerClick. Without
    // it a long press would toggle the mark and open the tooltip as well.
    longPressHandled = true;
    ToggleAutoSell();
}

void DropItemSlotUI::OnPointerUp(engine::ui::PointerEventData&) {
    pressed = false;
    StopRoutine(longPressRoutine);
}

// The flag is used up by one click, so the next short tap shows the tooltip again.
void DropItemSlotUI::OnPointerClick(engine::ui::PointerEventData&) {
    if (longPressHandled) {
        longPressHandled = false;
        return;
    }
    ShowItemTooltip();
}

void DropItemSlotUI::ShowItemTooltip() {
    ItemTooltip* tooltip = itemTooltip.Get();
    if (itemData != nullptr && tooltip != nullptr) tooltip->Show(displayItem);
}

// --- The row. ---

FieldItemUI& FieldItemUI::Build(engine::Transform& parent, int index) {
    engine::ui::Image& background = engine::ui::CreateImage("FieldItem" + std::to_string(index), parent, kRowColor, kRowSize);
    engine::GameObject& row = background.gameObject();
    row.SetActive(false);
    FieldItemUI& self = row.AddComponent<FieldItemUI>();
    engine::Transform& t = row.transform();
    self.fieldNameText = &PlaceText("FieldNameText", t, {-300.0f, 90.0f}, {360.0f, 50.0f}, 34);
    self.requiredLevelText = &PlaceText("RequiredLevelText", t, {20.0f, 90.0f}, {240.0f, 50.0f}, 28);
    self.moveCostText = &PlaceText("MoveCostText", t, {260.0f, 90.0f}, {220.0f, 50.0f}, 28);
    engine::ui::Button& move = engine::ui::CreateButton("MoveButton", t, "", {200.0f, 80.0f});
    move.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({380.0f, -40.0f});
    self.moveButton = &move;
    self.moveButtonText = move.gameObject().GetComponentInChildren<engine::ui::Text>(true);
    // The container covers -470 to 230, while the button starts at 280. Six cells of 100 with gaps
    // of 10 take 650 of its 700 units; a seventh would need 760.
    engine::GameObject& cells = PlaceElement("ItemContainer", t, {-120.0f, -40.0f}, {700.0f, kCellSize.y});
    auto& layout = cells.AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout.SetSpacing(10.0f);
    self.itemContainer = &cells;
    // Over everything but the button's reach: a locked row still shows what it would drop.
    engine::ui::Image& lock = engine::ui::CreateImage("LockedOverlay", t, kLockColor, {560.0f, 80.0f});
    lock.rectTransform().SetAnchoredPosition({-200.0f, 90.0f});
    lock.SetRaycastTarget(false);
    lock.gameObject().SetActive(false);
    self.lockedOverlay = &lock.gameObject();
    row.SetActive(true);
    return self;
}

// Works for a new row and for one already filled, as after a language change. The field is copied,
// so the caller's object need not outlive the call; null empties the row. Button label, lock and
// interactivity are left to UpdateUI, which must follow before the row is shown.
void FieldItemUI::Initialize(const BattleFieldInfo* info, MoveCallback callback, ItemTooltip* rowTooltip) {
    if (info != nullptr) {
        fieldInfo = *info;
    } else {
        fieldInfo.reset();
    }
    onMove = std::move(callback);
    tooltip = rowTooltip;
    SetText(fieldNameText, FieldName(FieldInfo()));
    if (fieldInfo) {
        SetText(requiredLevelText, screen_texts::FormatRequiredLevel(Language(), fieldInfo->requiredLevel));
        SetText(moveCostText, screen_texts::FormatMoveCost(fieldInfo->movementCost));
    }
    // The earlier subscription is dropped first; otherwise a second Initialize would make one
    // click ask for the move twice.
    moveClicked.Unsubscribe();
    if (engine::ui::Button* button = moveButton.Get()) {
        moveClicked = button->onClick().Subscribe([this] {
            if (fieldInfo && onMove) onMove(*fieldInfo);
        });
    }
    BuildDropList();
}

// Rebuilds the cells from nothing: the old ones are destroyed before the list is cleared, so
// repeated calls do not pile them up. A row without a field or without drop data ends with no
// cells.
void FieldItemUI::BuildDropList() {
    for (const engine::Ref<DropItemSlotUI>& cell : dropCells) {
        if (DropItemSlotUI* c = cell.Get()) engine::Destroy(c->gameObject());
    }
    dropCells.clear();
    if (!fieldInfo || fieldInfo->dropData == nullptr) return;
    engine::GameObject* container = itemContainer.Get();
    // Without a container the cells hang directly under the row.
    engine::Transform& parent = container != nullptr ? container->transform() : transform();
    int index = 0;
    for (const FieldDropItem& drop : fieldInfo->dropData->dropItems) {
        DropItemSlotUI& cell = DropItemSlotUI::Build(parent, index++);
        cell.Initialize(drop, tooltip.Get());
        dropCells.emplace_back(&cell);
    }
}

// Applies the current field and the account level to the row. The lock follows the level at once,
// but during a countdown the button and its label are left alone, since the routine is writing
// them.
void FieldItemUI::UpdateUI(std::int32_t currentFieldId, std::int32_t accountLevel) {
    if (!fieldInfo) return;
    isCurrentField = currentFieldId == fieldInfo->fieldId;
    const bool allowed = accountLevel >= fieldInfo->requiredLevel;
    if (!IsShowingCooldown()) {
        if (engine::ui::Button* button = moveButton.Get()) button->SetInteractable(allowed);
        SetText(moveButtonText, MoveButtonLabel(isCurrentField));
    }
    if (engine::GameObject* lock = lockedOverlay.Get()) lock->SetActive(!allowed);
}

// Ends any running countdown first, so two routines never write the same label.
void FieldItemUI::StartCooldownDisplay(float duration) {
    StopCooldownDisplay();
    cooldownRoutine = StartRoutine(MoveCooldownRoutine(duration));
}

engine::Routine FieldItemUI::MoveCooldownRoutine(float duration) {
    if (engine::ui::Button* button = moveButton.Get()) button->SetInteractable(false);
    // The duration is rounded up to whole seconds: 2.3 shows 3, 2 and 1 for a second each, so the
    // button returns after about 3 seconds. Zero or less skips the loop and restores the button at
    // once.
    for (auto n = static_cast<std::int32_t>(std::ceil(duration)); n > 0; --n) {
        SetText(moveButtonText, screen_texts::FormatMoveCountdown(n));
        co_await engine::WaitSeconds(1.0f);
    }
    RestoreButton();
}

// Enables the button without looking at the account level. The screen starts countdowns only on
// the current field's row, and UpdateUI applies the level rule again on the next refresh.
void FieldItemUI::RestoreButton() {
    if (engine::ui::Button* button = moveButton.Get()) button->SetInteractable(true);
    SetText(moveButtonText, MoveButtonLabel(isCurrentField));
}

// Does nothing when no countdown runs, so callers may call it freely. Clearing the handle before
// the button is restored marks the countdown as over.
void FieldItemUI::StopCooldownDisplay() {
    if (!IsShowingCooldown()) return;
    StopRoutine(cooldownRoutine);
    cooldownRoutine = {};
    RestoreButton();
}

// Closing the screen ends the countdown where it stands; the next opening puts the button right.
void FieldItemUI::OnDisable() {
    StopRoutine(cooldownRoutine);
    cooldownRoutine = {};
}

// The click handler holds a plain pointer to the row, so it must be removed before the row goes
// away.
void FieldItemUI::OnDestroy() {
    StopRoutine(cooldownRoutine);
    moveClicked.Unsubscribe();
}

// --- The screen. ---

FieldSelectionUI& FieldSelectionUI::Build(engine::Transform& parent, SimpleConfirmPopup* popup, ItemTooltip* tooltip) {
    engine::GameObject& host = engine::ui::CreateStretched("FieldSelection", parent).gameObject();
    host.SetActive(false);
    FieldSelectionUI& self = host.AddComponent<FieldSelectionUI>();
    self.confirmPopup = popup;
    self.itemTooltip = tooltip;
    engine::ui::Image& screen = engine::ui::CreateImage("FieldSelectionCanvas", host.transform(), kScreenColor);
    screen.rectTransform().StretchToParent();
    engine::Transform& panel = screen.gameObject().transform();
    self.fieldSelectionCanvas = &screen.gameObject();
    self.fieldSelectionPanel = &screen.gameObject();
    self.headerTitle = &PlaceText("HeaderTitle", panel, {0.0f, 880.0f}, {800.0f, 70.0f}, 40);
    engine::ui::Button& close = engine::ui::CreateButton("CloseButton", panel, screen_texts::CloseLabel, {100.0f, 100.0f});
    close.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({470.0f, 880.0f});
    self.closeButton = &close;
    // The list is 1600 high and centred at -60, so it reaches from -860 to 740. The header above
    // it starts at 845.
    engine::ui::ScrollRect& scroll = engine::ui::CreateScrollView("FieldScroll", panel, kListSize);
    scroll.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.0f, -60.0f});
    // Without a content object fieldItemContent stays unset, and the rows later go under the host
    // instead.
    if (engine::ui::RectTransform* content = scroll.content()) {
        if (auto* column = content->gameObject().GetComponent<engine::ui::VerticalLayoutGroup>()) column->SetSpacing(12.0f);
        self.fieldItemContent = &content->gameObject();
    }
    screen.gameObject().SetActive(false);
    host.SetActive(true);
    return self;
}

void FieldSelectionUI::Awake() {
    if (engine::ui::Button* close = closeButton.Get()) closeClicked = close->onClick().Subscribe([this] { CloseUI(); });
}

void FieldSelectionUI::Start() {
    if (engine::GameObject* canvas = fieldSelectionCanvas.Get()) canvas->SetActive(false);
    // Subscribed for the controller's whole life, not just while the screen is open, so rows that
    // are already built change language even when hidden.
    localeChanged = platform::Localization::Current().OnSelectedLocaleChanged().Subscribe([this] { RelocalizeFieldItems(); });
}

void FieldSelectionUI::OnDestroy() {
    localeChanged.Unsubscribe();
    closeClicked.Unsubscribe();
}

// The one clock for re-entry: lastReentryTime and each elapsed time are taken from it, so they can
// be compared.
float FieldSelectionUI::Now() { return engine::Time::time(); }

bool FieldSelectionUI::IsOpen() const {
    const engine::GameObject* canvas = fieldSelectionCanvas.Get();
    return canvas != nullptr && canvas->activeInHierarchy();
}

// The rows are built on the first opening and kept afterwards. The canvas must be switched on
// before the refresh, because the refresh may start a countdown and routines are refused on
// inactive objects.
void FieldSelectionUI::OpenUI() {
    if (!built) BuildFieldList();
    if (engine::GameObject* canvas = fieldSelectionCanvas.Get()) canvas->SetActive(true);
    const FieldManager* fields = FieldManager::Instance();
    const std::string lead(screen_texts::FieldHeaderLead.Get(Language()));
    SetText(headerTitle, lead + FieldName(fields != nullptr ? fields->CurrentField() : nullptr) +
                             std::string(screen_texts::FieldHeaderClosing));
    RefreshFieldItems();
}

// Hiding the canvas disables the rows, which ends their countdowns. lastReentryTime is kept, so
// the next opening resumes with the time that is left.
void FieldSelectionUI::CloseUI() {
    if (engine::GameObject* canvas = fieldSelectionCanvas.Get()) canvas->SetActive(false);
}

// Rows keep this callback, so it holds a Ref to the screen and does nothing once the screen is
// gone.
FieldItemUI::MoveCallback FieldSelectionUI::MoveCallback() {
    return [self = engine::Ref<FieldSelectionUI>(this)](const BattleFieldInfo& field) {
        if (FieldSelectionUI* screen = self.Get()) screen->OnFieldMoveRequested(field);
    };
}

// Sets built only after the rows exist. With no manager or an empty catalogue it returns early,
// and the next opening tries again.
void FieldSelectionUI::BuildFieldList() {
    for (const engine::Ref<FieldItemUI>& row : rows) {
        if (FieldItemUI* r = row.Get()) engine::Destroy(r->gameObject());
    }
    rows.clear();
    const FieldManager* manager = FieldManager::Instance();
    if (manager == nullptr) {
        engine::Log::Error("FieldSelectionUI: no field manager; the field list stays empty");
        return;
    }
    const std::vector<BattleFieldInfo> fields = manager->GetAllFields();
    if (fields.empty()) {
        engine::Log::Error("FieldSelectionUI: the field catalogue is empty; the field list stays empty");
        return;
    }
    engine::GameObject* content = fieldItemContent.Get();
    engine::Transform& parent = content != nullptr ? content->transform() : transform();
    int index = 0;
    for (const BattleFieldInfo& field : fields) {
        FieldItemUI& row = FieldItemUI::Build(parent, index++);
        row.Initialize(&field, MoveCallback(), itemTooltip.Get());
        rows.emplace_back(&row);
    }
    built = true;
}

void FieldSelectionUI::RelocalizeFieldItems() {
    for (const engine::Ref<FieldItemUI>& ref : rows) {
        FieldItemUI* row = ref.Get();
        if (row == nullptr) continue;
        // Initialize writes into the row's own field, so it is given a copy instead of a pointer
        // to the very object it overwrites.
        const std::optional<BattleFieldInfo> field =
            row->FieldInfo() != nullptr ? std::optional<BattleFieldInfo>(*row->FieldInfo()) : std::nullopt;
        row->Initialize(field ? &*field : nullptr, MoveCallback(), itemTooltip.Get());
    }
    // A closed screen needs no refresh here, since OpenUI does one.
    if (IsOpen()) RefreshFieldItems();
}

// Updates the rows, then brings the current field's countdown in line with the clock: it starts
// one for the remaining time if none is showing, and stops one that has outlived the cooldown. A
// running countdown is not restarted, so repeated refreshes do not disturb it.
void FieldSelectionUI::RefreshFieldItems() {
    const FieldManager* manager = FieldManager::Instance();
    const std::int32_t current = manager != nullptr ? manager->CurrentFieldId() : 0;
    const std::int32_t level = AccountLevel();
    const float elapsed = Now() - lastReentryTime;
    for (const engine::Ref<FieldItemUI>& ref : rows) {
        FieldItemUI* row = ref.Get();
        if (row == nullptr || row->FieldInfo() == nullptr) continue;
        row->UpdateUI(current, level);
        if (row->FieldInfo()->fieldId != current) continue;
        if (elapsed < ReentryCooldown && !row->IsShowingCooldown()) {
            row->StartCooldownDisplay(ReentryCooldown - elapsed);
        } else if (elapsed >= ReentryCooldown && row->IsShowingCooldown()) {
            row->StopCooldownDisplay();
        }
    }
}

// Called when the application returns from a pause or regains focus. Unlike the refresh, it
// restarts a running countdown, because the seconds already shown may no longer match the clock.
// If the cooldown has passed, the stop alone gives the button back.
void FieldSelectionUI::SyncMoveCooldown() {
    if (!IsOpen()) return;
    const FieldManager* manager = FieldManager::Instance();
    if (manager == nullptr) return;
    const float elapsed = Now() - lastReentryTime;
    for (const engine::Ref<FieldItemUI>& ref : rows) {
        FieldItemUI* row = ref.Get();
        if (row == nullptr || row->FieldInfo() == nullptr || row->FieldInfo()->fieldId != manager->CurrentFieldId()) continue;
        row->StopCooldownDisplay();
        if (elapsed < ReentryCooldown) row->StartCooldownDisplay(ReentryCooldown - elapsed);
    }
}

void FieldSelectionUI::OnApplicationPause(bool paused) {
    if (!paused) SyncMoveCooldown();
}

void FieldSelectionUI::OnApplicationFocus(bool focused) {
    if (focused) SyncMoveCooldown();
}

// Repeats the level and cooldown checks even though the button is normally disabled in those
// cases, then asks for confirmation. Nothing is paid or changed until the popup calls
// ConfirmFieldMove.
void FieldSelectionUI::OnFieldMoveRequested(const BattleFieldInfo& field) {
    if (AccountLevel() < field.requiredLevel) return;
    const FieldManager* manager = FieldManager::Instance();
    const bool current = manager != nullptr && manager->CurrentFieldId() == field.fieldId;
    if (current && Now() - lastReentryTime < ReentryCooldown) return;
    SimpleConfirmPopup* popup = confirmPopup.Get();
    if (popup == nullptr) return;
    // Re-entering the current field is free; another field costs its movementCost. The request is
    // copied into the callback, so the price charged is the one the popup showed.
    const FieldMoveRequest request{field, current ? 0 : field.movementCost};
    const platform::TextLanguage language = Language();
    popup->Show(screen_texts::FormatMoveQuestion(language, FieldName(&field), current), request.moveCost,
                MoveButtonLabel(current), std::string(screen_texts::Cancel.Get(language)),
                [self = engine::Ref<FieldSelectionUI>(this), request] {
                    if (FieldSelectionUI* screen = self.Get()) screen->ConfirmFieldMove(request);
                });
}

// Checks everything again, since the state may have changed while the popup was open. Each failure
// shows a warning and returns before the field changes, leaving this screen open.
void FieldSelectionUI::ConfirmFieldMove(const FieldMoveRequest& request) {
    SimpleConfirmPopup* popup = confirmPopup.Get();
    const auto warn = [popup](std::string_view message) {
        if (popup != nullptr) popup->ShowWarning(std::string(message));
    };
    DataManager* hub = DataManager::Instance();
    ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    // Without a data manager the gold counts as 0, so a free re-entry passes this test and then
    // fails below for want of a resource manager.
    if ((hub != nullptr ? hub->Gold() : 0) < request.moveCost) {
        warn(screen_texts::NotEnoughGold.Get(Language()));
        return;
    }
    // The move is checked before any gold is taken: a field the session would not enter costs nothing.
    FieldManager* manager = FieldManager::Instance();
    const std::int32_t fieldId = request.fieldInfo.fieldId;
    // The order of the conditions matters: TryPurchase takes the gold and runs only if the ones
    // before it hold. Moving it forward would charge for a refused move.
    if (manager == nullptr || !manager->CanEnterField(fieldId) || resources == nullptr ||
        !resources->TryPurchase(request.moveCost, 0)) {
        warn(screen_texts::MoveFailed);
        return;
    }
    // Compared before ChangeField, while the current id still tells a re-entry from a move. Only a
    // re-entry starts the cooldown; a move to another field leaves lastReentryTime as it was.
    if (manager->CurrentFieldId() == fieldId) {
        lastReentryTime = Now();
        for (const engine::Ref<FieldItemUI>& ref : rows) {
            FieldItemUI* row = ref.Get();
            if (row != nullptr && row->FieldInfo() != nullptr && row->FieldInfo()->fieldId == fieldId) {
                row->StartCooldownDisplay(ReentryCooldown);
            }
        }
    }
    manager->ChangeField(fieldId);
    if (popup != nullptr) popup->Hide();
    // Closing also ends the countdown just started on the row; the next opening restarts it from
    // lastReentryTime.
    CloseUI();
}

}  // namespace game
