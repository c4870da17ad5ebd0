// The item tooltip: a panel describing one item (its name in the rarity's colour with its level,
// the type line, the description, the stats and special effects at its level, and the set with
// every bonus, active when the last used hero wears enough pieces). The sections' texts come from
// item_tooltip_sections.h; a section without text is hidden. After every fill the panel's layout
// is rebuilt over the next two frames and the panel is placed on the canvas. A tap on the panel
// hides the tooltip, and hiding it tells the inventory screen.
//
// The component sits on a host that stays active; `tooltipRoot` is its shown and hidden child.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "rules/fwd.h"
#include "rules/item_data.h"
#include "rules/item_instance.h"

namespace game {

class ItemTooltip final : public engine::Component {
public:
    engine::Ref<engine::GameObject> tooltipRoot;
    engine::Ref<engine::ui::RectTransform> tooltipPanel;  // anchored at the canvas's centre, pivot on its top edge
    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::ui::Text> itemTypeText;
    engine::Ref<engine::GameObject> descriptionContainer;
    engine::Ref<engine::GameObject> statsContainer;
    engine::Ref<engine::GameObject> effectsContainer;
    engine::Ref<engine::GameObject> setBonusContainer;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Text> statsText;
    engine::Ref<engine::ui::Text> effectsText;
    engine::Ref<engine::ui::Text> setBonusText;
    engine::Ref<engine::ui::Text> setNameText;

    // The first tooltip of the loaded scenes, or null.
    [[nodiscard]] static ItemTooltip* Instance();

    // Builds the host "<name>" under `parent` (stretched) with "TooltipRoot/Panel" holding
    // "ItemNameText", "ItemTypeText", "Description/Text", "Stats/Text", "Effects/Text" and
    // "SetBonus/SetNameText", "SetBonus/Text"; wired and hidden.
    static ItemTooltip& Build(engine::Transform& parent, std::string name = "ItemTooltip");

    // Shows `item` (a record made only for display will do). Without an item, nothing; an item
    // without catalogue entry is remembered and nothing is shown.
    void Show(const ItemInstance* item);
    void Show(const ItemInstance& item) { Show(&item); }
    // Hides it and forgets the item, then tells the inventory screen; nothing when hidden.
    void Hide();
    // Hides it and forgets the item without telling anyone.
    void HideImmediate();
    // Rebuilds the shown item's content (after an enhancement) from its entry.
    void Refresh();

    [[nodiscard]] const std::optional<ItemInstance>& CurrentItem() const { return currentItem; }
    [[nodiscard]] bool IsShown() const;

    // How many catalogue items of `set` the last used hero wears (0 without an item manager).
    [[nodiscard]] static int CountEquippedSetPieces(ItemSetType set);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshContent();
    void UpdateNameText();
    void UpdateTypeLine();
    void UpdateDescription();
    void UpdateStatsSection();
    void UpdateEffectsSection();
    void UpdateSetBonusSection();
    engine::Routine TooltipLayoutRoutine();
    void PlaceTooltipPanel();
    void Forget();

    engine::Ref<engine::ui::Canvas> parentCanvas;
    engine::Ref<engine::ui::Button> panelButton;
    engine::Subscription panelClicked;
    std::optional<ItemInstance> currentItem;
    std::optional<ItemData> currentItemData;  // a copy of the entry, looked up at each fill
};

}  // namespace game
