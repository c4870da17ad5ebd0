// One equipment cell of the hero detail panel.
#include "ui/equipment_slot_ui.h"

#include <utility>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/item_manager.h"
#include "rules/enum_names.h"
#include "rules/equipment_slot_helper.h"
#include "rules/item_data.h"
#include "ui/hero_detail_panel.h"
#include "ui/inventory_ui.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"

namespace game {

// Builds one equipment cell and switches its look between empty and equipped. SetEquipment stores
// the equipment and looks its item up in ItemManager; whatever cannot be resolved ends in Clear,
// which resets both the stored equipment and the look. SetItem is a thin way into the same path. A
// click uses the stored equipment to choose how the inventory opens for the hero of the
// surrounding detail panel.
EquipmentSlotUI& EquipmentSlotUI::Build(engine::Transform& parent, EquipmentSlot slot) {
    constexpr engine::Vector2 kSize{110.0f, 110.0f};
    engine::ui::Image& background = engine::ui::CreateImage(ToString(slot), parent, engine::Color::white(), kSize);
    engine::GameObject& cell = background.gameObject();
    // The cell stays inactive while it is put together, because Awake needs slotType and the
    // element references in place to write the slot's name and the empty look.
    cell.SetActive(false);
    EquipmentSlotUI& self = cell.AddComponent<EquipmentSlotUI>();
    self.slotType = slot;
    self.backgroundImage = &background;
    engine::Transform& t = cell.transform();
    self.rarityBorderImage = &PlaceDecoration("RarityBorder", t, kEmptyBorderColor, {106.0f, 106.0f});
    self.itemIconImage = &PlaceDecoration("ItemIcon", t, engine::Color::white(), {90.0f, 90.0f});
    engine::ui::Text& name = engine::ui::CreateText("SlotNameText", t, "", 20, {106.0f, 40.0f});
    // The texts lie over the cell, so they must not catch the taps meant for it.
    name.SetRaycastTarget(false);
    self.slotNameText = &name;
    engine::ui::Text& level = engine::ui::CreateText("EnhanceLevelText", t, "", 22, {50.0f, 28.0f});
    level.rectTransform().SetAnchoredPosition({26.0f, 38.0f});
    level.SetRaycastTarget(false);
    self.enhanceLevelText = &level;
    cell.SetActive(true);
    return self;
}

void EquipmentSlotUI::Awake() {
    WriteSlotName();
    // Looked up once, so a cell later moved under another panel would still ask the first one for
    // its hero.
    detailPanel = gameObject().GetComponentInParent<HeroDetailPanel>(true);
    // Awake ends in the empty look, so equipment set before it has run is lost; set it afterwards.
    Clear();
}

void EquipmentSlotUI::WriteSlotName() {
    if (engine::ui::Text* name = slotNameText.Get()) name->SetText(EquipmentSlotHelper::GetSlotDisplayName(slotType));
}

void EquipmentSlotUI::Clear() {
    equipment.reset();
    WriteSlotName();
    if (engine::ui::Text* name = slotNameText.Get()) name->gameObject().SetActive(true);
    if (engine::ui::Image* icon = itemIconImage.Get()) {
        icon->SetSprite({});
        icon->SetEnabled(false);
    }
    if (engine::ui::Text* level = enhanceLevelText.Get()) level->gameObject().SetActive(false);
    if (engine::ui::Image* border = rarityBorderImage.Get()) {
        // SetEquipment only recolours the border and relies on it having been enabled here.
        border->SetEnabled(true);
        border->SetColor(kEmptyBorderColor);
    }
    if (engine::ui::Image* background = backgroundImage.Get()) background->SetColor(emptySlotColor);
}

engine::Color EquipmentSlotUI::RarityColor(ItemRarity rarity) const {
    switch (rarity) {
        case ItemRarity::Rare: return rareRarityColor;
        case ItemRarity::Legendary: return legendaryRarityColor;
        case ItemRarity::Mythic: return mythicRarityColor;
        case ItemRarity::Normal: break;
    }
    // Normal shares this return with any value outside the enumeration. With no default label, a
    // compiler can warn when a new rarity is not handled.
    return normalRarityColor;
}

void EquipmentSlotUI::SetEquipment(const std::optional<EquipmentData>& shown) {
    equipment = shown;
    WriteSlotName();
    if (shown.has_value()) {
        const ItemManager* items = ItemManager::Instance();
        if (items == nullptr) return;  // keeps the previous look
        if (const ItemData* item = items->GetItemData(shown->itemUniqueId)) {
            if (engine::ui::Image* icon = itemIconImage.Get()) {
                icon->SetSprite(item->itemIcon);
                icon->SetColor(engine::Color::white());
                // An item without an icon id gets no image at all, instead of a plain white
                // square.
                icon->SetEnabled(!item->itemIcon.empty());
            }
            if (engine::ui::Text* name = slotNameText.Get()) name->gameObject().SetActive(false);
            if (engine::ui::Text* level = enhanceLevelText.Get()) {
                // Level 0 hides the text, so an item that was never enhanced shows no number.
                if (shown->enhanceLevel > 0) level->SetText(screen_texts::FormatItemEnhanceLevel(shown->enhanceLevel));
                level->gameObject().SetActive(shown->enhanceLevel > 0);
            }
            if (engine::ui::Image* border = rarityBorderImage.Get()) border->SetColor(RarityColor(item->rarity));
            if (engine::ui::Image* background = backgroundImage.Get()) background->SetColor(equippedSlotColor);
            return;
        }
    }
    // Reached for no equipment and for an id ItemManager does not know; the latter also drops the
    // equipment stored above, so a click then treats the slot as empty.
    Clear();
}

void EquipmentSlotUI::SetItem(const ItemData* itemData, std::int32_t enhanceLevel) {
    if (itemData == nullptr) {
        Clear();
        return;
    }
    // Only the id is passed on, so the icon and rarity come from ItemManager's entry and not from
    // itemData itself.
    SetEquipment(EquipmentData{itemData->itemUniqueId, enhanceLevel});
}

void EquipmentSlotUI::OnPointerClick(engine::ui::PointerEventData& /*eventData*/) {
    const HeroDetailPanel* panel = detailPanel.Get();
    InventoryUI* inventory = InventoryUI::Instance();
    if (panel == nullptr || inventory == nullptr || !inventory->isActiveAndEnabled()) return;
    const int heroIndex = panel->CurrentHeroIndex();
    // An id of 0 or less counts as empty, the same as no equipment.
    if (!equipment.has_value() || equipment->itemUniqueId <= 0) {
        inventory->OpenInventoryForHero(heroIndex);
    } else {
        inventory->OpenInventoryForHero(heroIndex, ToString(slotType));
    }
}

}  // namespace game
