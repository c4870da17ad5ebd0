// One cell of the inventory screen: the item's icon, its enhance level, a border in the rarity's
// colour, the worn mark with the slot's name, the lock mark and the selection mark. A tap selects
// it and opens the tooltip, two taps within 0.3 s of game time equip or take off the item, and
// holding an unlocked, unworn item for 1.5 s offers the bulk sale of its rarity.
//
// The cell keeps a copy of its item (the item manager hands out copies); the screen finds the
// live item by its instance id.
#pragma once

#include <optional>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "rules/item_instance.h"

namespace game {

class InventoryUI;
class ItemTooltip;

class InventorySlot final : public engine::Component,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerUpHandler,
                            public engine::ui::IPointerClickHandler,
                            public engine::ui::IPointerEnterHandler,
                            public engine::ui::IPointerExitHandler {
public:
    static constexpr double doubleClickInterval = 0.3;
    static constexpr double longPressDuration = 1.5;

    static constexpr engine::Color kNormalBorderColor{0.431f, 0.38f, 0.314f, 1.0f};
    static constexpr engine::Color kRareBorderColor{0.196f, 0.341f, 0.584f, 1.0f};
    static constexpr engine::Color kLegendaryBorderColor{0.706f, 0.392f, 0.0f, 1.0f};
    static constexpr engine::Color kMythicBorderColor{0.384f, 0.196f, 0.467f, 1.0f};
    static constexpr engine::Color kEmptiedBorderColor{0.2f, 0.18f, 0.15f, 0.5f};
    static constexpr engine::Color kOutsideGridColor{0.1f, 0.09f, 0.08f, 0.5f};
    static constexpr engine::Color kUnavailableColor{0.1f, 0.1f, 0.1f, 0.3f};

    engine::Ref<engine::ui::Image> backgroundImage;  // the image on the cell's own object when none is set
    engine::Ref<engine::ui::Image> itemIconImage;
    engine::Ref<engine::ui::Image> rarityBorderImage;
    engine::Ref<engine::ui::Text> enhanceLevelText;
    engine::Ref<engine::GameObject> equippedIndicator;
    engine::Ref<engine::ui::Text> equippedText;
    engine::Ref<engine::GameObject> lockedIndicator;
    engine::Ref<engine::GameObject> selectedIndicator;

    engine::Color normalColor{0.161f, 0.141f, 0.118f, 1.0f};
    engine::Color emptyColor{0.102f, 0.09f, 0.075f, 0.85f};
    engine::Color hoverColor{0.22f, 0.192f, 0.157f, 1.0f};
    engine::Color selectedColor{0.278f, 0.235f, 0.18f, 1.0f};

    // The cell template: "Slot<index>" under `parent` with "RarityBorder", "ItemIcon",
    // "EnhanceLevelText", "EquippedIndicator/EquippedText", "LockedIndicator" and
    // "SelectedIndicator".
    static InventorySlot& Build(engine::Transform& parent, int index);

    void Initialize(InventoryUI* ui, int index, ItemTooltip* tooltip);
    // Shows `item`; none, or an item without catalogue entry, empties the cell.
    void SetItem(const ItemInstance* item);
    void Clear();
    // Inside the grid or not; a cell taken out is emptied and dimmed.
    void SetAvailable(bool available);
    // Inside the grid, without repainting.
    void MarkAvailable() { isAvailable = true; }
    void Select();
    void Deselect();
    void DeselectWithoutTooltip();
    // Shows or hides the lock mark and writes the flag into the item.
    void UpdateLockStatus(bool isLocked);
    void ShowTooltip();

    [[nodiscard]] bool IsEmpty() const { return !item.has_value(); }
    [[nodiscard]] const ItemInstance* GetItem() const { return item ? &*item : nullptr; }
    [[nodiscard]] bool IsAvailable() const { return isAvailable; }
    [[nodiscard]] bool IsSelected() const { return isSelected; }
    [[nodiscard]] int Index() const { return index; }

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;

private:
    [[nodiscard]] bool HoldsFreeItem() const;
    void TriggerLongPress();
    void PaintBackground(const engine::Color& color);

    engine::Ref<InventoryUI> ui;
    engine::Ref<ItemTooltip> tooltip;
    int index = -1;
    std::optional<ItemInstance> item;
    bool isAvailable = true;
    bool isSelected = false;
    double lastClickTime = -1.0;  // never tapped: no first tap to pair with
    double pressStartTime = 0.0;  // 0: no press being timed
    bool longPressTriggered = false;
};

}  // namespace game
