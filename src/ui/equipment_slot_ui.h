// One equipment cell of the hero detail panel: the slot's name while empty; the worn item's icon,
// its enhance level (from +1) and a border in the item's rarity colour while filled. A tap opens
// the inventory screen for the panel's hero, focused on the cell's slot when it holds an item.
#pragma once

#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/user_data.h"
#include "rules/fwd.h"

namespace game {

class HeroDetailPanel;

class EquipmentSlotUI final : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    static constexpr engine::Color kEmptyBorderColor{0.2f, 0.18f, 0.15f, 0.3f};

    EquipmentSlot slotType = EquipmentSlot::MainWeapon;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> itemIconImage;
    engine::Ref<engine::ui::Image> rarityBorderImage;
    engine::Ref<engine::ui::Text> slotNameText;
    engine::Ref<engine::ui::Text> enhanceLevelText;
    engine::Color emptySlotColor{0.102f, 0.09f, 0.075f, 0.5f};
    engine::Color equippedSlotColor{0.161f, 0.141f, 0.118f, 1.0f};
    engine::Color normalRarityColor{0.431f, 0.38f, 0.314f, 1.0f};
    engine::Color rareRarityColor{0.196f, 0.341f, 0.584f, 1.0f};
    engine::Color legendaryRarityColor{0.384f, 0.196f, 0.467f, 1.0f};
    engine::Color mythicRarityColor{0.706f, 0.392f, 0.0f, 1.0f};

    // The cell template: "<slot name>" under `parent` with "RarityBorder", "ItemIcon",
    // "SlotNameText" and "EnhanceLevelText"; the background is the cell's own image.
    static EquipmentSlotUI& Build(engine::Transform& parent, EquipmentSlot slot);

    [[nodiscard]] EquipmentSlot SlotType() const { return slotType; }
    void Clear();
    // Shows the equipment; none, or an item the catalogue lacks, shows the empty slot.
    void SetEquipment(const std::optional<EquipmentData>& shown);
    // Shows the item at `enhanceLevel`; none clears the cell.
    void SetItem(const ItemData* itemData, std::int32_t enhanceLevel);
    [[nodiscard]] const std::optional<EquipmentData>& Equipment() const { return equipment; }

    // Opens the inventory for the panel's hero (on the cell's slot when it holds an item).
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void WriteSlotName();
    [[nodiscard]] engine::Color RarityColor(ItemRarity rarity) const;

    std::optional<EquipmentData> equipment;
    engine::Ref<HeroDetailPanel> detailPanel;
};

}  // namespace game
