// The inventory screen: its cells, their order, the selection and the action buttons.
#include "ui/inventory_ui.h"

#include <algorithm>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "rules/enum_names.h"
#include "rules/equipment_slot_helper.h"
#include "ui/enhance_confirm_popup.h"
#include "ui/inventory_slot.h"
#include "ui/item_tooltip.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"
#include "ui/simple_confirm_popup.h"

namespace game {

namespace {

// Canvas units from the screen's centre (1080 x 1920): the grid below the tooltip's place, the
// action row along the bottom.
constexpr engine::Color kScreenColor{0.05f, 0.045f, 0.04f, 0.97f};
// At y -340 with a height of 880 the grid view reaches from 100 down to -780. The action row, 90
// high at -860, begins at -815, which leaves 35 units between them.
constexpr engine::Vector2 kGridViewSize{1000.0f, 880.0f};
constexpr engine::Vector2 kGridViewPosition{0.0f, -340.0f};
constexpr float kActionRowY = -860.0f;
constexpr engine::Vector2 kActionButtonSize{180.0f, 90.0f};

engine::ui::Button& PlacedButton(std::string name, engine::Transform& parent, std::string_view label,
                                 engine::Vector2 position, engine::Vector2 size) {
    engine::ui::Button& button = engine::ui::CreateButton(std::move(name), parent, label, size);
    button.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(position);
    return button;
}

void SetShown(engine::ui::Button* button, bool shown) {
    if (button != nullptr) button->gameObject().SetActive(shown);
}

// The last used hero: 0 without the hub or its roster.
int LastUsedHero() {
    const DataManager* hub = DataManager::Instance();
    const HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
    return roster != nullptr ? roster->LastUsedHeroIndex() : 0;
}

}  // namespace

// The last part must match the name InventorySlot::Build() gives the cell: Slot(3) ends in
// "/Slot3".
std::string InventoryPaths::Slot(int index) { return std::string(Grid) + "/Slot" + std::to_string(index); }

InventoryUI* InventoryUI::Instance() { return engine::Service<InventoryUI>::FindInScenes(); }

InventoryUI& InventoryUI::Build(engine::Transform& parent, SimpleConfirmPopup* simplePopup,
                                EnhanceConfirmPopup* enhancePopup, ItemTooltip* tooltip) {
    engine::GameObject& host = engine::ui::CreateStretched("Inventory", parent).gameObject();
    // The host stays inactive until the references below are set, because Awake() subscribes to
    // the buttons through them and passes over a null one.
    host.SetActive(false);
    InventoryUI& self = host.AddComponent<InventoryUI>();
    self.simpleConfirmPopup = simplePopup;
    self.enhanceConfirmPopup = enhancePopup;
    self.itemTooltip = tooltip;

    engine::ui::Image& screen = engine::ui::CreateImage("InventoryCanvas", host.transform(), kScreenColor);
    screen.rectTransform().StretchToParent();
    engine::Transform& panel = screen.gameObject().transform();
    self.inventoryCanvas = &screen.gameObject();

    engine::ui::ScrollRect& scroll = engine::ui::CreateScrollView("ItemScroll", panel, kGridViewSize);
    scroll.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(kGridViewPosition);
    engine::ui::RectTransform* content = scroll.content();
    if (auto* column = content->gameObject().GetComponent<engine::ui::VerticalLayoutGroup>()) {
        column->SetChildControlHeight(true);  // the grid's height is what its rows need
    }
    if (engine::ui::RectTransform* viewport = scroll.viewport()) {
        // Placed on the viewport so that a click beside the cells can drop the selection;
        // InventoryBackground checks that the viewport itself was hit.
        viewport->gameObject().AddComponent<InventoryBackground>().inventoryUI = &self;
    }
    // The grid starts with no height of its own; the column layout above gives it the height of
    // its rows.
    self.itemGridParent = &engine::ui::CreateElement("Grid", content->gameObject().transform(), {kGridViewSize.x, 0.0f}).gameObject();

    self.closeButton = &PlacedButton("CloseButton", panel, screen_texts::CloseLabel, {470.0f, 880.0f}, {100.0f, 100.0f});
    // The row runs from -490 to 490. The three 180-wide buttons stand 200 apart, which leaves gaps
    // of 20, followed by the slot count and the expand button. The lock button has no label here
    // because RefreshActionButtons() sets it from the selected item.
    engine::ui::Button& lock = PlacedButton("LockButton", panel, "", {-400.0f, kActionRowY}, kActionButtonSize);
    self.lockButton = &lock;
    self.lockButtonText = lock.gameObject().GetComponentInChildren<engine::ui::Text>(true);
    self.enhanceButton = &PlacedButton("EnhanceButton", panel, screen_texts::Show(screen_texts::EnhanceConfirm),
                                       {-200.0f, kActionRowY}, kActionButtonSize);
    self.sellButton =
        &PlacedButton("SellButton", panel, screen_texts::Show(screen_texts::BulkSellLabel), {0.0f, kActionRowY}, kActionButtonSize);
    self.slotCountText = &PlaceText("SlotCountText", panel, {240.0f, kActionRowY}, {220.0f, 60.0f}, 32);
    self.expandButton = &PlacedButton("ExpandButton", panel, screen_texts::ExpandButtonLabel, {440.0f, kActionRowY},
                                      {100.0f, kActionButtonSize.y});
    // Closed means that this canvas object is inactive. The host itself is activated next, so the
    // component goes on receiving item events while the screen is hidden.
    screen.gameObject().SetActive(false);
    host.SetActive(true);
    return self;
}

void InventoryUI::Awake() {
    (void)engine::Service<InventoryUI>::Register(*this);
    // Each handler captures this, so the subscriptions are kept in buttonClicks and dropped in
    // OnDestroy().
    const auto bind = [this](engine::Ref<engine::ui::Button>& button, void (InventoryUI::*action)()) {
        if (engine::ui::Button* b = button.Get()) buttonClicks.push_back(b->onClick().Subscribe([this, action] { (this->*action)(); }));
    };
    bind(closeButton, &InventoryUI::CloseInventory);
    bind(expandButton, &InventoryUI::OnExpandInventoryClicked);
    bind(lockButton, &InventoryUI::OnLockItemClicked);
    bind(enhanceButton, &InventoryUI::OnEnhanceItemClicked);
    bind(sellButton, &InventoryUI::OnSellItemClicked);
}

void InventoryUI::Start() {
    itemManager = ItemManager::Instance();
    // Without a manager no cells are built and no events are subscribed. slotsBuilt stays false,
    // so a later RefreshInventory() returns at once.
    if (itemManager.Get() == nullptr) {
        engine::Log::Error("InventoryUI: no ItemManager in the scene; the inventory screen stays empty");
        return;
    }
    // BuildSlots() does the first refresh itself, so the cells already exist when the first item
    // event can arrive.
    BuildSlots();
    SubscribeItemEvents();
}

void InventoryUI::OnDestroy() {
    // The item events belong to ItemManager and their handlers capture this, so they must be
    // dropped before the screen is gone.
    UnsubscribeItemEvents();
    buttonClicks.clear();
    engine::Service<InventoryUI>::Release(*this);
}

// Creates the fixed set of kSlotCount cells once. Refreshes refill, show or hide these cells and
// do not create new ones.
void InventoryUI::BuildSlots() {
    if (slotsBuilt) return;
    for (const engine::Ref<InventorySlot>& slot : slots) {
        if (InventorySlot* s = slot.Get()) engine::Destroy(s->gameObject());
    }
    slots.clear();
    engine::GameObject* grid = itemGridParent.Get();
    // Without a grid object the cells go directly under the screen and the layout set-up below is
    // skipped.
    engine::Transform& parent = grid != nullptr ? grid->transform() : transform();
    slots.reserve(kSlotCount);
    for (int i = 0; i < kSlotCount; ++i) {
        InventorySlot& slot = InventorySlot::Build(parent, i);
        slot.Initialize(this, i, itemTooltip.Get());
        slots.emplace_back(&slot);
    }
    if (grid != nullptr) {
        auto* layout = grid->GetComponent<engine::ui::GridLayoutGroup>();
        if (layout == nullptr) layout = &grid->AddComponent<engine::ui::GridLayoutGroup>();
        layout->SetCellSize({slotSize, slotSize});
        layout->SetSpacing({slotSpacing, slotSpacing});
        layout->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(slotsPerRow);
        layout->SetChildAlignment(engine::ui::TextAnchor::UpperLeft);
    }
    // Must be set before the refresh, which returns without doing anything while the flag is
    // false.
    slotsBuilt = true;
    RefreshInventory();
}

void InventoryUI::SubscribeItemEvents() {
    // Takes whatever arguments the events carry and ignores them, because a refresh reads the
    // whole inventory again.
    const auto refresh = [this](auto&&...) { RefreshInventory(); };
    itemEvents.push_back(ItemManager::OnItemAdded().Subscribe(refresh));
    itemEvents.push_back(ItemManager::OnItemEquipped().Subscribe(refresh));
    itemEvents.push_back(ItemManager::OnItemUnequipped().Subscribe(refresh));
    itemEvents.push_back(ItemManager::OnItemEnhanced().Subscribe(refresh));
    itemEvents.push_back(ItemManager::OnInventoryChanged().Subscribe(refresh));
    // A removal is answered one frame later; the removals of one frame share one refresh.
    itemEvents.push_back(ItemManager::OnItemRemoved().Subscribe([this](const std::string&) {
        if (deferredRefreshPending) return;
        // The flag takes the routine's real state: if it could not start, the flag stays false and
        // the next removal tries again. Ten removals in one frame start a single routine.
        deferredRefreshPending = StartRoutine(DeferredRefreshRoutine()).IsRunning();
    }));
}

void InventoryUI::UnsubscribeItemEvents() { itemEvents.clear(); }

engine::Routine InventoryUI::DeferredRefreshRoutine() {
    co_await engine::NextFrame();
    // Cleared before the refresh, so a removal raised from here on can schedule another one.
    deferredRefreshPending = false;
    RefreshInventory();
}

// A negative displayHeroIndex means that no hero was asked for, and the last used one is looked up
// anew on each call.
int InventoryUI::DisplayedHero() const { return displayHeroIndex >= 0 ? displayHeroIndex : LastUsedHero(); }

InventorySlot* InventoryUI::SelectedSlot() const { return selectedSlot.Get(); }

// Rebuilds the view from a fresh copy of the inventory: remembers the selected item's id, empties
// the cells, fills them in display order, then looks for that id again. It does not depend on the
// screen being open.
void InventoryUI::RefreshInventory() {
    ItemManager* items = itemManager.Get();
    if (!slotsBuilt || items == nullptr) return;
    ++refreshCount;
    // The id has to be copied before the loop below, since Clear() drops the item it is read from.
    std::string selectedId;
    if (const InventorySlot* selected = selectedSlot.Get(); selected != nullptr && selected->GetItem() != nullptr) {
        selectedId = selected->GetItem()->instanceId;
    }
    for (const engine::Ref<InventorySlot>& slot : slots) {
        if (InventorySlot* s = slot.Get()) s->Clear();
    }

    const int hero = DisplayedHero();
    const std::vector<ItemInstance> inventory = items->Inventory();
    // These pointers refer to the local inventory copy, which must stay unchanged until the cells
    // have made their own copies.
    std::vector<const ItemInstance*> shown;
    shown.reserve(inventory.size());
    const auto wornCount = std::count_if(inventory.begin(), inventory.end(),
                                         [hero](const ItemInstance& item) { return item.equippedHeroIndex == hero; });
    // Worn items come first, in the order of GetAllSlots() rather than of the inventory. Items
    // without a hero follow in inventory order, and those worn by another hero are left out.
    for (const EquipmentSlot slot : EquipmentSlotHelper::GetAllSlots()) {
        const std::string slotName = ToString(slot);
        for (const ItemInstance& item : inventory) {
            if (item.equippedHeroIndex == hero && item.equippedSlot == slotName) shown.push_back(&item);
        }
    }
    for (const ItemInstance& item : inventory) {
        if (item.equippedHeroIndex < 0) shown.push_back(&item);
    }

    // The displayed hero's worn items get cells on top of the inventory size: a size of 30 with 4
    // worn items gives 34 cells. The lower bound of 0 matters because a negative sum would turn
    // into a huge unsigned number.
    const std::size_t gridCells = static_cast<std::size_t>(std::max<std::int64_t>(0, items->CurrentInventorySize() + wornCount));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        InventorySlot* slot = slots[i].Get();
        if (slot == nullptr) continue;
        if (i < shown.size()) slot->SetItem(shown[i]);
        // An item gets a visible cell even past gridCells, so an overfull inventory is still shown
        // as far as there are cells. Cells past both limits are emptied and deactivated.
        if (i < shown.size() || i < gridCells) {
            slot->MarkAvailable();
            slot->gameObject().SetActive(true);
        } else {
            slot->SetAvailable(false);
            slot->gameObject().SetActive(false);
        }
    }
    UpdateSlotCountText();

    // Cells may just have been switched on or off, so the layout is brought up to date here
    // instead of waiting for a later pass.
    engine::ui::Canvas::ForceUpdateCanvases();
    if (engine::GameObject* grid = itemGridParent.Get()) {
        if (auto* rect = grid->GetComponent<engine::ui::RectTransform>()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }

    if (selectedId.empty()) return;
    for (const engine::Ref<InventorySlot>& slot : slots) {
        InventorySlot* s = slot.Get();
        // The match is by instance id because the item may now sit in a different cell, for
        // example after moving to the worn items at the front.
        if (s != nullptr && s->GetItem() != nullptr && s->GetItem()->instanceId == selectedId) {
            selectedSlot = s;
            s->Select();
            return;
        }
    }
    // The selected item left the list (worn by another hero, removed elsewhere): its cell now
    // holds another item, which the action buttons must not act on.
    selectedSlot = nullptr;
    RefreshActionButtons();
}

void InventoryUI::UpdateSlotCountText() {
    const ItemManager* items = itemManager.Get();
    engine::ui::Text* text = slotCountText.Get();
    if (items == nullptr || text == nullptr) return;
    // Shows the manager's own figures; the extra cells for worn items are not part of the size
    // shown here.
    text->SetText(screen_texts::FormatSlotCount(items->UsedSlots(), items->CurrentInventorySize()));
}

bool InventoryUI::IsOpen() const {
    const engine::GameObject* canvas = inventoryCanvas.Get();
    return canvas != nullptr && canvas->activeSelf();
}

void InventoryUI::SetCanvasShown(bool shown) {
    if (engine::GameObject* canvas = inventoryCanvas.Get()) canvas->SetActive(shown);
}

void InventoryUI::OpenInventory() {
    // Forgets a hero set by an earlier OpenInventoryForHero(). CloseInventory() keeps that index,
    // so reopening through ToggleInventory() goes back to the last used hero here.
    displayHeroIndex = -1;
    SetCanvasShown(true);
    RefreshInventory();
    // RefreshInventory() reaches the buttons only when a selected item has vanished, so they are
    // set here for the other cases.
    RefreshActionButtons();
}

void InventoryUI::OpenInventoryForHero(int heroIndex, const std::string& targetSlot) {
    // The hero must be set before the refresh, which decides by it whose worn items get cells;
    // SelectEquippedItem() then searches those cells.
    displayHeroIndex = heroIndex;
    SetCanvasShown(true);
    RefreshInventory();
    if (!targetSlot.empty()) SelectEquippedItem(heroIndex, targetSlot);
    RefreshActionButtons();
}

void InventoryUI::CloseInventory() {
    SetCanvasShown(false);
    // Hidden directly because the tooltip may be open with nothing selected, in which case no
    // Deselect() follows to hide it.
    if (ItemTooltip* tooltip = itemTooltip.Get()) tooltip->Hide();
    if (InventorySlot* selected = selectedSlot.Get()) {
        selected->Deselect();
        selectedSlot = nullptr;
        RefreshActionButtons();
    }
}

void InventoryUI::ToggleInventory() {
    if (IsOpen()) {
        CloseInventory();
    } else {
        OpenInventory();
    }
}

// Works in two steps: finds the id of the item worn in that slot, then the cell holding that id.
// If either is missing, the selection stays as it is. The cells must already show this hero, since
// items worn by others have none.
void InventoryUI::SelectEquippedItem(int heroIndex, const std::string& targetSlot) {
    const ItemManager* items = itemManager.Get();
    if (items == nullptr) return;
    std::string wanted;
    for (const ItemInstance& item : items->Inventory()) {
        if (item.IsEquipped() && item.equippedHeroIndex == heroIndex && item.equippedSlot == targetSlot) {
            wanted = item.instanceId;
            break;
        }
    }
    if (wanted.empty()) return;
    for (const engine::Ref<InventorySlot>& slot : slots) {
        InventorySlot* s = slot.Get();
        if (s != nullptr && s->GetItem() != nullptr && s->GetItem()->instanceId == wanted) {
            // Goes through the same steps as a first tap, with the tooltip after the selection
            // because deselecting the previous cell hides it.
            OnSlotSelected(s);
            s->ShowTooltip();
            return;
        }
    }
}

void InventoryUI::OnSlotSelected(InventorySlot* slot) {
    InventorySlot* previous = selectedSlot.Get();
    // Selecting the same cell again skips the Deselect(), which would hide its tooltip. A null or
    // empty cell clears the selection.
    if (previous != nullptr && previous != slot) previous->Deselect();
    if (slot != nullptr && !slot->IsEmpty()) {
        selectedSlot = slot;
        slot->Select();
    } else {
        selectedSlot = nullptr;
    }
    RefreshActionButtons();
}

void InventoryUI::DeselectAll() {
    InventorySlot* selected = selectedSlot.Get();
    if (selected == nullptr) return;
    selected->Deselect();
    selectedSlot = nullptr;
    RefreshActionButtons();
}

// Unlike DeselectAll(), this does not call Hide() on the tooltip, so a tooltip that reports its
// own closing is not told to close again.
void InventoryUI::OnTooltipClosed() {
    InventorySlot* selected = selectedSlot.Get();
    if (selected == nullptr) return;
    selected->DeselectWithoutTooltip();
    selectedSlot = nullptr;
    RefreshActionButtons();
}

// Puts an unworn item on the displayed hero and takes a worn one off. The selection is dropped
// afterwards whatever the call returned.
void InventoryUI::UseItem(InventorySlot& slot) {
    ItemManager* items = itemManager.Get();
    // Points into the cell, so it must not be read after EquipItem() or UnequipItem(), whose
    // events can replace the cell's copy.
    const ItemInstance* item = slot.GetItem();
    if (items == nullptr || item == nullptr || items->GetItemData(item->itemUniqueId) == nullptr) return;
    const std::string id = item->instanceId;  // the call below refills the cells
    if (!item->IsEquipped()) {
        (void)items->EquipItem(id, DisplayedHero());
    } else {
        (void)items->UnequipItem(id);
    }
    DeselectAll();
}

// Without a selected item the three buttons are hidden. A locked item leaves only the lock button,
// now used to unlock. A worn, unlocked item can be enhanced but not sold.
void InventoryUI::RefreshActionButtons() {
    const InventorySlot* selected = selectedSlot.Get();
    const ItemInstance* item = selected != nullptr ? selected->GetItem() : nullptr;
    if (item == nullptr) {
        SetShown(lockButton.Get(), false);
        SetShown(enhanceButton.Get(), false);
        SetShown(sellButton.Get(), false);
        return;
    }
    SetShown(lockButton.Get(), true);
    if (engine::ui::Text* label = lockButtonText.Get()) {
        label->SetText(screen_texts::Show(item->isLocked ? screen_texts::UnlockLabel : screen_texts::LockLabel));
    }
    if (item->isLocked) {
        SetShown(enhanceButton.Get(), false);
        SetShown(sellButton.Get(), false);
        return;
    }
    const ItemManager* items = itemManager.Get();
    const ItemData* entry = items != nullptr ? items->GetItemData(item->itemUniqueId) : nullptr;
    // With a maximum of 10, level 9 shows the button and level 10 hides it. An item without a
    // catalogue entry has no known maximum, so the button is hidden as well.
    SetShown(enhanceButton.Get(), entry != nullptr && item->enhanceLevel < entry->maxEnhanceLevel);
    SetShown(sellButton.Get(), !item->IsEquipped());
}

void InventoryUI::OnLockItemClicked() {
    InventorySlot* selected = selectedSlot.Get();
    ItemManager* items = itemManager.Get();
    if (selected == nullptr || selected->GetItem() == nullptr || items == nullptr) return;
    const bool locked = !selected->GetItem()->isLocked;
    // Copied by value because SetItemLocked() may lead to a refresh, which replaces the cell's
    // item.
    const std::string id = selected->GetItem()->instanceId;
    selected->UpdateLockStatus(locked);
    items->SetItemLocked(id, locked);
    RefreshActionButtons();
    // The selection is read again instead of using the earlier pointer: after a refresh the item
    // may be in another cell, or no longer be selected.
    if (InventorySlot* still = selectedSlot.Get()) still->UpdateLockStatus(locked);
}

// Build() sets the screen right after adding this component, so the search serves a background
// that was set up without one. It may find nothing, which the click handler checks for.
void InventoryBackground::Start() {
    if (inventoryUI.Get() != nullptr) return;
    engine::Log::Warning("InventoryBackground: no inventory screen set; taking the one in the scene");
    inventoryUI = InventoryUI::Instance();
}

void InventoryBackground::OnPointerClick(engine::ui::PointerEventData& eventData) {
    // Reacts only when the topmost hit is this object itself. A click that landed on a cell inside
    // the viewport must not undo the selection it has just made.
    if (eventData.pointerCurrentRaycast.Get() != &gameObject()) return;
    if (InventoryUI* screen = inventoryUI.Get()) screen->DeselectAll();
}

}  // namespace game
