// The rules that tie item types to the thirteen equipment slots, and the slots' display names.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/localization.h"
#include "rules/fwd.h"

namespace game {

class EquipmentSlotHelper {
public:
    // The thirteen slots in EquipmentSlot order.
    [[nodiscard]] static std::span<const EquipmentSlot> GetAllSlots();
    // The slots an item of this type is worn in, in EquipmentSlot order; none for a type
    // outside the three.
    [[nodiscard]] static std::span<const EquipmentSlot> GetSlotsForType(ItemType itemType);
    [[nodiscard]] static bool IsValidSlotForType(ItemType itemType, EquipmentSlot slot);
    // The slot's name in the current display language; its number as text for a value outside
    // the thirteen slots.
    [[nodiscard]] static std::string GetSlotDisplayName(EquipmentSlot slot);
    [[nodiscard]] static std::string GetSlotDisplayName(EquipmentSlot slot, platform::TextLanguage language);
};

}  // namespace game
