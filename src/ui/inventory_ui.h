// The inventory screen: 100 cells holding first the items the shown hero wears (slot by slot),
// then every item no hero wears; the cells inside the grid are the worn items plus the capacity.
// Below the grid the lock, enhance and sell buttons act on the selected cell's item, the counter
// shows the items no hero wears against the capacity, and the expand button buys a slot. The
// four operations that cost or pay gold go through the field screen's popups
// (inventory_confirmations.cpp).
//
// The screen reads and changes items only through the ItemManager, which hands out copies: the
// cells and the selection go by instance id. It follows the item events whether open or closed;
// the removals of one frame are answered by one refresh in the next frame.
//
// The component sits on a host that stays active; `inventoryCanvas` is its shown and hidden panel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_data.h"
#include "engine/ui/text.h"
#include "persistence/item_manager.h"
#include "rules/fwd.h"
#include "rules/item_instance.h"

namespace game {

class EnhanceConfirmPopup;
class ItemTooltip;
class InventorySlot;
class SimpleConfirmPopup;

struct InventoryPaths {
    static constexpr std::string_view Host = "FieldCanvas/Screens/Inventory";
    static constexpr std::string_view Canvas = "FieldCanvas/Screens/Inventory/InventoryCanvas";
    static constexpr std::string_view Background = "FieldCanvas/Screens/Inventory/InventoryCanvas/ItemScroll/Viewport";
    static constexpr std::string_view Grid = "FieldCanvas/Screens/Inventory/InventoryCanvas/ItemScroll/Viewport/Content/Grid";
    static constexpr std::string_view CloseButton = "FieldCanvas/Screens/Inventory/InventoryCanvas/CloseButton";
    static constexpr std::string_view ExpandButton = "FieldCanvas/Screens/Inventory/InventoryCanvas/ExpandButton";
    static constexpr std::string_view LockButton = "FieldCanvas/Screens/Inventory/InventoryCanvas/LockButton";
    static constexpr std::string_view LockButtonText = "FieldCanvas/Screens/Inventory/InventoryCanvas/LockButton/Text";
    static constexpr std::string_view EnhanceButton = "FieldCanvas/Screens/Inventory/InventoryCanvas/EnhanceButton";
    static constexpr std::string_view SellButton = "FieldCanvas/Screens/Inventory/InventoryCanvas/SellButton";
    static constexpr std::string_view SlotCountText = "FieldCanvas/Screens/Inventory/InventoryCanvas/SlotCountText";

    static constexpr std::string_view Tooltip = "FieldCanvas/Screens/ItemTooltip";
    static constexpr std::string_view TooltipRoot = "FieldCanvas/Screens/ItemTooltip/TooltipRoot";
    static constexpr std::string_view TooltipPanel = "FieldCanvas/Screens/ItemTooltip/TooltipRoot/Panel";
    static constexpr std::string_view TooltipName = "FieldCanvas/Screens/ItemTooltip/TooltipRoot/Panel/ItemNameText";
    static constexpr std::string_view TooltipType = "FieldCanvas/Screens/ItemTooltip/TooltipRoot/Panel/ItemTypeText";

    static constexpr std::string_view MenuButton = "FieldCanvas/MenuBar/InventoryButton";

    // "…/Grid/Slot<i>".
    [[nodiscard]] static std::string Slot(int index);
};

class InventoryUI final : public engine::Component {
public:
    static constexpr int kSlotCount = 100;

    engine::Ref<engine::GameObject> inventoryCanvas;
    engine::Ref<engine::GameObject> itemGridParent;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> expandButton;
    engine::Ref<engine::ui::Button> lockButton;
    engine::Ref<engine::ui::Button> enhanceButton;
    engine::Ref<engine::ui::Button> sellButton;
    engine::Ref<engine::ui::Text> lockButtonText;
    engine::Ref<engine::ui::Text> slotCountText;
    engine::Ref<SimpleConfirmPopup> simpleConfirmPopup;
    engine::Ref<EnhanceConfirmPopup> enhanceConfirmPopup;
    engine::Ref<ItemTooltip> itemTooltip;
    int slotsPerRow = 7;
    float slotSize = 125.0f;
    float slotSpacing = 15.0f;

    // The inventory screen of the loaded scenes, or null.
    [[nodiscard]] static InventoryUI* Instance();

    // Builds the host "Inventory" under `parent` (InventoryPaths), its panel hidden, with the
    // popups and the tooltip it uses.
    static InventoryUI& Build(engine::Transform& parent, SimpleConfirmPopup* simplePopup,
                              EnhanceConfirmPopup* enhancePopup, ItemTooltip* tooltip);

    // --- Opening and closing. ---
    void OpenInventory();
    // `targetSlot`: an EquipmentSlot name whose item is selected and shown; empty for none.
    void OpenInventoryForHero(int heroIndex, const std::string& targetSlot = {});
    void CloseInventory();
    void ToggleInventory();
    [[nodiscard]] bool IsOpen() const;

    // --- Cells and selection. ---
    void RefreshInventory();
    void RefreshActionButtons();
    void OnSlotSelected(InventorySlot* slot);
    void DeselectAll();
    // The tooltip hid itself.
    void OnTooltipClosed();
    // The double tap: equips an unworn item on the shown hero, takes a worn one off.
    void UseItem(InventorySlot& slot);
    void OnLockItemClicked();

    // --- Confirmations (inventory_confirmations.cpp). ---
    void OnEnhanceItemClicked();
    void ConfirmEnhanceItem(const std::string& instanceId);
    void OnSellItemClicked();
    void ConfirmSellItem(const std::string& instanceId);
    void ShowBulkSellConfirm(const ItemInstance& selectedItem);
    // Sells those of `items` that can still be sold: present, not worn and not locked.
    void ConfirmBulkSell(const std::vector<ItemInstance>& items);
    void OnExpandInventoryClicked();
    void ConfirmExpandInventory(int cost);
    [[nodiscard]] static std::string BuildBulkSellMessage(ItemRarity rarity, int count);
    [[nodiscard]] static std::string GetRarityDisplayName(ItemRarity rarity, std::string_view localeCode);
    [[nodiscard]] static ItemRarity GetItemRarity(const ItemInstance& item);
    // The gold check of the enhancement and the expansion: false without a resource manager.
    [[nodiscard]] static bool HasGoldFor(std::int64_t cost);

    // --- Reading. ---
    [[nodiscard]] const std::vector<engine::Ref<InventorySlot>>& Slots() const { return slots; }
    [[nodiscard]] InventorySlot* SelectedSlot() const;
    // The hero whose worn items are listed (the last used hero for -1).
    [[nodiscard]] int DisplayedHero() const;
    [[nodiscard]] int DisplayHeroIndex() const { return displayHeroIndex; }
    [[nodiscard]] int RefreshCount() const { return refreshCount; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildSlots();
    void SubscribeItemEvents();
    void UnsubscribeItemEvents();
    void UpdateSlotCountText();
    void SelectEquippedItem(int heroIndex, const std::string& targetSlot);
    engine::Routine DeferredRefreshRoutine();
    void SetCanvasShown(bool shown);

    std::vector<engine::Ref<InventorySlot>> slots;
    engine::Ref<ItemManager> itemManager;
    bool slotsBuilt = false;
    engine::Ref<InventorySlot> selectedSlot;
    int displayHeroIndex = -1;
    bool deferredRefreshPending = false;
    int refreshCount = 0;
    std::vector<engine::Subscription> itemEvents;
    std::vector<engine::Subscription> buttonClicks;
};

// The empty area behind the grid: a tap that lands on it (not on anything in front of it) clears
// the selection.
class InventoryBackground final : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    engine::Ref<InventoryUI> inventoryUI;

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Start() override;
};

}  // namespace game
