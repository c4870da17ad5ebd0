// One inventory cell.
#include "ui/inventory_slot.h"

#include <utility>

#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/item_manager.h"
#include "rules/enum_names.h"
#include "rules/equipment_slot_helper.h"
#include "ui/inventory_ui.h"
#include "ui/item_tooltip.h"
#include "ui/screen_texts.h"

namespace game {

namespace {

// Looks up the catalogue entry behind an item. The result is null both when there is no item
// manager and when GetItemData() has nothing for the id, and SetItem() treats the two cases alike.
const ItemData* EntryOf(const ItemInstance& item) {
    const ItemManager* items = ItemManager::Instance();
    return items != nullptr ? items->GetItemData(item.itemUniqueId) : nullptr;
}

engine::Color BorderColorOf(ItemRarity rarity) {
    switch (rarity) {
        case ItemRarity::Rare: return InventorySlot::kRareBorderColor;
        case ItemRarity::Legendary: return InventorySlot::kLegendaryBorderColor;
        case ItemRarity::Mythic: return InventorySlot::kMythicBorderColor;
        // Normal breaks out to the return after the switch, which also serves a value outside the
        // four named rarities, so a colour is returned in either case.
        case ItemRarity::Normal: break;
    }
    return InventorySlot::kNormalBorderColor;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// Creates one of the cell's marks, placed relative to the cell. Raycasts are switched off so that
// the mark does not take pointer hits meant for the cell's own background image.
engine::ui::Image& Decoration(std::string name, engine::Transform& parent, engine::Color color, engine::Vector2 size,
                              engine::Vector2 position = {}) {
    engine::ui::Image& image = engine::ui::CreateImage(std::move(name), parent, color, size);
    image.rectTransform().SetAnchoredPosition(position);
    image.SetRaycastTarget(false);
    return image;
}

double Now() { return engine::Time::timeAsDouble(); }

}  // namespace

InventorySlot& InventorySlot::Build(engine::Transform& parent, int index) {
    constexpr engine::Vector2 kSize{125.0f, 125.0f};
    engine::ui::Image& background =
        engine::ui::CreateImage("Slot" + std::to_string(index), parent, engine::Color(0.102f, 0.09f, 0.075f, 0.85f), kSize);
    engine::GameObject& cell = background.gameObject();
    // The cell is kept inactive while its references are filled in. Awake() calls Clear(), which
    // paints through those references and skips the null ones, so activation has to come last.
    cell.SetActive(false);
    InventorySlot& slot = cell.AddComponent<InventorySlot>();
    engine::Transform& t = cell.transform();
    slot.rarityBorderImage = &Decoration("RarityBorder", t, kEmptiedBorderColor, {121.0f, 121.0f});
    slot.itemIconImage = &Decoration("ItemIcon", t, engine::Color::white(), {100.0f, 100.0f});
    engine::ui::Text& level = engine::ui::CreateText("EnhanceLevelText", t, "", 26, {60.0f, 30.0f});
    level.rectTransform().SetAnchoredPosition({28.0f, 44.0f});
    level.SetRaycastTarget(false);
    slot.enhanceLevelText = &level;
    engine::ui::Image& worn = Decoration("EquippedIndicator", t, engine::Color(0.1f, 0.5f, 0.1f, 0.9f), {121.0f, 28.0f},
                                         {0.0f, -46.0f});
    slot.equippedIndicator = &worn.gameObject();
    engine::ui::Text& wornText = engine::ui::CreateText("EquippedText", worn.gameObject().transform(), "", 20, {121.0f, 28.0f});
    wornText.SetRaycastTarget(false);
    slot.equippedText = &wornText;
    slot.lockedIndicator =
        &Decoration("LockedIndicator", t, engine::Color(0.9f, 0.8f, 0.2f, 1.0f), {28.0f, 28.0f}, {-44.0f, 44.0f}).gameObject();
    slot.selectedIndicator =
        &Decoration("SelectedIndicator", t, engine::Color(1.0f, 0.9f, 0.5f, 0.35f), {125.0f, 125.0f}).gameObject();
    cell.SetActive(true);
    return slot;
}

void InventorySlot::Awake() {
    // A background set beforehand is kept. Build() sets none, so its cells pick up the image that
    // CreateImage put on the same object.
    if (backgroundImage.Get() == nullptr) backgroundImage = gameObject().GetComponent<engine::ui::Image>();
    Clear();
}

void InventorySlot::Initialize(InventoryUI* screen, int cellIndex, ItemTooltip* itemTooltip) {
    ui = screen;
    index = cellIndex;
    tooltip = itemTooltip;
}

void InventorySlot::PaintBackground(const engine::Color& color) {
    if (engine::ui::Image* image = backgroundImage.Get()) image->SetColor(color);
}

// Copies the item into the cell and sets its marks from the copy and the catalogue entry. The
// selection is left alone: RefreshInventory() clears the cells first and calls Select() again
// afterwards.
void InventorySlot::SetItem(const ItemInstance* newItem) {
    const ItemData* entry = newItem != nullptr ? EntryOf(*newItem) : nullptr;
    if (entry == nullptr) {
        Clear();
        // Clear() has just reset the item, so the copy must follow it. IsEmpty() is then false and
        // the cell can be selected, while InventoryUI::UseItem() turns it down for lack of an
        // entry.
        if (newItem != nullptr) item = *newItem;  // an item without entry: an empty-looking cell that counts
        return;
    }
    // The copy is needed because RefreshInventory() passes pointers into a local vector that is
    // gone once it returns.
    item = *newItem;
    // With no icon path the image is left as it was, which after a Clear() means disabled.
    if (engine::ui::Image* icon = itemIconImage.Get(); icon != nullptr && !entry->itemIcon.empty()) {
        icon->SetSprite(entry->itemIcon);
        icon->SetEnabled(true);
    }
    if (engine::ui::Text* level = enhanceLevelText.Get()) {
        // Level 0 hides the text without rewriting it; level 3, for example, is formatted and
        // shown.
        if (item->enhanceLevel > 0) level->SetText(screen_texts::FormatItemEnhanceLevel(item->enhanceLevel));
        level->gameObject().SetActive(item->enhanceLevel > 0);
    }
    SetShown(equippedIndicator.Get(), item->IsEquipped());
    if (engine::ui::Text* slotName = equippedText.Get()) {
        // ParseEnum() yields no value for a slot name it does not know. The name text is then
        // hidden, while the worn mark set above stays visible.
        const std::optional<EquipmentSlot> slot =
            item->IsEquipped() ? ParseEnum<EquipmentSlot>(item->equippedSlot) : std::nullopt;
        if (slot) slotName->SetText(EquipmentSlotHelper::GetSlotDisplayName(*slot));
        slotName->gameObject().SetActive(slot.has_value());
    }
    SetShown(lockedIndicator.Get(), item->isLocked);
    if (engine::ui::Image* border = rarityBorderImage.Get()) {
        border->SetColor(BorderColorOf(entry->rarity));
        border->SetEnabled(true);
    }
    PaintBackground(normalColor);
}

// Drops the item and the cell's own selection flag. The screen's selectedSlot is not touched, so
// RefreshInventory() has to restore or drop that itself.
void InventorySlot::Clear() {
    item.reset();
    isSelected = false;
    if (engine::ui::Image* icon = itemIconImage.Get()) {
        icon->SetSprite({});
        icon->SetEnabled(false);
    }
    if (engine::ui::Text* level = enhanceLevelText.Get()) level->gameObject().SetActive(false);
    SetShown(equippedIndicator.Get(), false);
    if (engine::ui::Text* slotName = equippedText.Get()) slotName->gameObject().SetActive(false);
    SetShown(lockedIndicator.Get(), false);
    SetShown(selectedIndicator.Get(), false);
    if (engine::ui::Image* border = rarityBorderImage.Get()) {
        border->SetColor(kEmptiedBorderColor);
        border->SetEnabled(true);
    }
    PaintBackground(isAvailable ? emptyColor : kOutsideGridColor);
}

void InventorySlot::SetAvailable(bool available) {
    // The flag is set before Clear() because Clear() picks its background by it. For a cell taken
    // out, kUnavailableColor is then painted over that choice.
    isAvailable = available;
    if (available) return;
    Clear();
    PaintBackground(kUnavailableColor);
}

// Changes the cell's look and flag only; which cell the action buttons work on is kept by
// InventoryUI::OnSlotSelected().
void InventorySlot::Select() {
    isSelected = true;
    SetShown(selectedIndicator.Get(), true);
    PaintBackground(selectedColor);
}

void InventorySlot::Deselect() {
    DeselectWithoutTooltip();
    if (ItemTooltip* itemTooltip = tooltip.Get()) itemTooltip->Hide();
}

void InventorySlot::DeselectWithoutTooltip() {
    isSelected = false;
    SetShown(selectedIndicator.Get(), false);
    PaintBackground(normalColor);
}

// Changes the mark and the cell's own copy. The item manager is told separately, in
// InventoryUI::OnLockItemClicked().
void InventorySlot::UpdateLockStatus(bool isLocked) {
    SetShown(lockedIndicator.Get(), isLocked);
    if (item) item->isLocked = isLocked;
}

void InventorySlot::ShowTooltip() {
    if (!item) return;
    if (ItemTooltip* itemTooltip = tooltip.Get()) itemTooltip->Show(*item);
}

// Checked when a press begins and again when it has lasted long enough, since a refresh can change
// the item under the finger in between.
bool InventorySlot::HoldsFreeItem() const { return item && !item->isLocked && !item->IsEquipped(); }

void InventorySlot::OnPointerDown(engine::ui::PointerEventData&) {
    // A new press ends the click suppression left by an earlier long press, even if this one is
    // not timed.
    longPressTriggered = false;
    if (isAvailable && HoldsFreeItem()) pressStartTime = Now();
}

void InventorySlot::Update() {
    // A start time of 0 means no press is timed. A press begun at 20.0 fires in the first update
    // at or after 21.5, and the flag keeps it from firing again.
    if (longPressTriggered || pressStartTime <= 0.0) return;
    if (Now() - pressStartTime < longPressDuration) return;
    longPressTriggered = true;
    TriggerLongPress();
    pressStartTime = 0.0;
}

void InventorySlot::TriggerLongPress() {
    InventoryUI* screen = ui.Get();
    if (screen == nullptr || !HoldsFreeItem()) return;
    const ItemInstance pressed = *item;  // the sale may refill this cell
    screen->ShowBulkSellConfirm(pressed);
}

// After a fired long press the start time is already 0, so this returns early and leaves
// longPressTriggered set. OnPointerClick() then ignores the click that follows the release.
// Resetting the flag before the return would let that click select the cell.
void InventorySlot::OnPointerUp(engine::ui::PointerEventData&) {
    if (pressStartTime <= 0.0) return;
    pressStartTime = 0.0;
    longPressTriggered = false;
}

void InventorySlot::OnPointerClick(engine::ui::PointerEventData&) {
    if (!isAvailable || !item || longPressTriggered) return;
    InventoryUI* screen = ui.Get();
    const double now = Now();
    if (screen != nullptr) {
        // The time is kept per cell, so taps on two different cells do not pair. Taps at 10.0 and
        // 10.2 are 0.2 apart and use the item; at 10.0 and 10.4 the second one selects again. The
        // initial -1.0 puts a first tap at least 1 second away from it.
        if (now - lastClickTime < doubleClickInterval) {
            screen->UseItem(*this);
        } else {
            // Selection comes before the tooltip: OnSlotSelected() deselects the previous cell,
            // and that Deselect() hides the shared tooltip.
            screen->OnSlotSelected(this);
            ShowTooltip();
        }
    }
    lastClickTime = now;
}

void InventorySlot::OnPointerEnter(engine::ui::PointerEventData&) {
    // A selected cell keeps selectedColor under the pointer, and OnPointerExit() leaves it alone
    // in the same way.
    if (isAvailable && item && !isSelected) PaintBackground(hoverColor);
}

void InventorySlot::OnPointerExit(engine::ui::PointerEventData&) {
    if (!isSelected) PaintBackground(item ? normalColor : emptyColor);
}

}  // namespace game
