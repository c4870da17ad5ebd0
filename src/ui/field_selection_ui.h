// The field selection screen: one row per field of the catalogue with its name, the account
// level it asks, the gold a move costs, a move button and its possible drops. A move goes
// through the field screen's simple popup and costs the field's gold; re-entering the current
// field is free, rebuilds it, and is allowed once every 3 s of game time, the row's button
// counting the wait down. A tap on a drop shows the item's tooltip, a 0.5 s hold marks or
// unmarks the item for automatic sale, and every cell of that item follows the mark.
//
// The screen reads the catalogue and the current field from the field scene's FieldManager and
// moves through it; without one (outside the field scene) it opens without rows and moves
// nowhere. The component sits on a host that stays active; `fieldSelectionCanvas` is its shown
// and hidden panel.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "field/battle_field_info.h"
#include "rules/item_instance.h"

namespace game {

class ItemData;
class ItemTooltip;
class SimpleConfirmPopup;

struct FieldSelectionPaths {
    static constexpr std::string_view Host = "FieldCanvas/Screens/FieldSelection";
    static constexpr std::string_view Canvas = "FieldCanvas/Screens/FieldSelection/FieldSelectionCanvas";
    static constexpr std::string_view Header = "FieldCanvas/Screens/FieldSelection/FieldSelectionCanvas/HeaderTitle";
    static constexpr std::string_view CloseButton = "FieldCanvas/Screens/FieldSelection/FieldSelectionCanvas/CloseButton";
    static constexpr std::string_view List =
        "FieldCanvas/Screens/FieldSelection/FieldSelectionCanvas/FieldScroll/Viewport/Content";
    static constexpr std::string_view MenuButton = "FieldCanvas/MenuBar/FieldsButton";

    // "…/Content/FieldItem<row>", and its parts.
    [[nodiscard]] static std::string Row(int row);
    [[nodiscard]] static std::string RowName(int row) { return Row(row) + "/FieldNameText"; }
    [[nodiscard]] static std::string RowLevel(int row) { return Row(row) + "/RequiredLevelText"; }
    [[nodiscard]] static std::string RowCost(int row) { return Row(row) + "/MoveCostText"; }
    [[nodiscard]] static std::string RowButton(int row) { return Row(row) + "/MoveButton"; }
    [[nodiscard]] static std::string RowLock(int row) { return Row(row) + "/LockedOverlay"; }
    // "…/FieldItem<row>/ItemContainer/DropItem<cell>", and its marker.
    [[nodiscard]] static std::string Cell(int row, int cell);
    [[nodiscard]] static std::string CellMark(int row, int cell) { return Cell(row, cell) + "/AutoSellText"; }
};

// One cell of a row: a drop of the field.
class DropItemSlotUI final : public engine::Component,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IPointerUpHandler,
                             public engine::ui::IPointerClickHandler {
public:
    static constexpr float kDefaultLongPressDuration = 0.5f;

    engine::Ref<engine::ui::Image> itemIcon;
    engine::Ref<engine::ui::Text> autoSellText;
    engine::Ref<engine::ui::Button> slotButton;  // layout only: the cell takes the pointer itself
    float longPressDuration = kDefaultLongPressDuration;
    engine::Ref<ItemTooltip> itemTooltip;

    // The cell "DropItem<index>" under `parent`, with its icon and marker.
    static DropItemSlotUI& Build(engine::Transform& parent, int index);

    // Takes the entry and the tooltip (none keeps the one set before). An item missing from the
    // catalogue logs an error naming it and hides the cell.
    void Initialize(const FieldDropItem& drop, ItemTooltip* tooltip);
    // Flips the item's automatic-sale mark (saved and announced by the auto-sell manager).
    void ToggleAutoSell();

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    [[nodiscard]] const FieldDropItem& DropItem() const { return dropItem; }
    [[nodiscard]] bool IsAutoSellMarked() const { return autoSellMarked; }
    [[nodiscard]] const ItemInstance& DisplayItem() const { return displayItem; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshSlotView();
    void ShowMark();
    void ShowItemTooltip();
    engine::Routine AutoSellLongPressRoutine();

    FieldDropItem dropItem;
    bool hasEntry = false;
    const ItemData* itemData = nullptr;
    bool autoSellMarked = false;
    ItemInstance displayItem;
    bool pressed = false;
    bool longPressHandled = false;
    engine::RoutineHandle longPressRoutine;
    engine::Subscription autoSellToggled;
};

// One row: a field.
class FieldItemUI final : public engine::Component {
public:
    using MoveCallback = std::function<void(const BattleFieldInfo&)>;

    engine::Ref<engine::ui::Text> fieldNameText;
    engine::Ref<engine::ui::Text> requiredLevelText;
    engine::Ref<engine::ui::Text> moveCostText;
    engine::Ref<engine::ui::Button> moveButton;
    engine::Ref<engine::ui::Text> moveButtonText;
    engine::Ref<engine::GameObject> itemContainer;
    engine::Ref<engine::GameObject> lockedOverlay;

    // The row "FieldItem<index>" under `parent`, with its labels, button, cells' container and
    // lock overlay.
    static FieldItemUI& Build(engine::Transform& parent, int index);

    // Writes the labels, binds the button to `onMove` and rebuilds the drop cells (null: no field).
    void Initialize(const BattleFieldInfo* info, MoveCallback onMove, ItemTooltip* tooltip);
    // The button's state and label and the lock, unless a countdown runs (it keeps the button).
    void UpdateUI(std::int32_t currentFieldId, std::int32_t accountLevel);
    // Disables the button and counts `duration` down on it in whole seconds (rounded up).
    void StartCooldownDisplay(float duration);
    void StopCooldownDisplay();
    [[nodiscard]] bool IsShowingCooldown() const { return cooldownRoutine.IsRunning(); }

    [[nodiscard]] const BattleFieldInfo* FieldInfo() const { return fieldInfo ? &*fieldInfo : nullptr; }
    [[nodiscard]] const std::vector<engine::Ref<DropItemSlotUI>>& DropCells() const { return dropCells; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildDropList();
    void RestoreButton();
    engine::Routine MoveCooldownRoutine(float duration);

    std::optional<BattleFieldInfo> fieldInfo;
    MoveCallback onMove;
    engine::Ref<ItemTooltip> tooltip;
    std::vector<engine::Ref<DropItemSlotUI>> dropCells;
    bool isCurrentField = false;
    engine::RoutineHandle cooldownRoutine;
    engine::Subscription moveClicked;
};

// A move the popup asks to confirm.
struct FieldMoveRequest {
    BattleFieldInfo fieldInfo;
    std::int64_t moveCost = 0;  // the field's movementCost; 0 for the current field
};

class FieldSelectionUI final : public engine::Component {
public:
    static constexpr float ReentryCooldown = 3.0f;

    engine::Ref<engine::GameObject> fieldSelectionCanvas;
    engine::Ref<engine::GameObject> fieldSelectionPanel;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::GameObject> fieldItemContent;
    engine::Ref<engine::ui::Text> headerTitle;
    engine::Ref<SimpleConfirmPopup> confirmPopup;
    engine::Ref<ItemTooltip> itemTooltip;

    // Builds the host "FieldSelection" under `parent` (FieldSelectionPaths), its panel hidden.
    static FieldSelectionUI& Build(engine::Transform& parent, SimpleConfirmPopup* popup, ItemTooltip* tooltip);

    void OpenUI();
    void CloseUI();
    [[nodiscard]] bool IsOpen() const;

    [[nodiscard]] const std::vector<engine::Ref<FieldItemUI>>& Rows() const { return rows; }
    [[nodiscard]] float LastReentryTime() const { return lastReentryTime; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void BuildFieldList();
    void RefreshFieldItems();
    void RelocalizeFieldItems();
    void SyncMoveCooldown();
    void OnFieldMoveRequested(const BattleFieldInfo& field);
    void ConfirmFieldMove(const FieldMoveRequest& request);
    [[nodiscard]] FieldItemUI::MoveCallback MoveCallback();
    [[nodiscard]] static float Now();

    std::vector<engine::Ref<FieldItemUI>> rows;
    bool built = false;
    float lastReentryTime = 0.0f;
    engine::Subscription closeClicked;
    engine::Subscription localeChanged;
};

}  // namespace game
