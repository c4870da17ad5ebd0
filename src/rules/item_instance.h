// One owned item: which catalogue item it is, its enhancement level, who wears it and the gold
// spent on it. Identified at run time by a fresh random instance id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class ItemInstance {
public:
    // The slot text of an item that nobody wears.
    static constexpr std::string_view kNotEquippedSlot = "";

    std::string instanceId;  // a random version-4 UUID, 36 characters
    int itemUniqueId = 0;
    int originalItemId = 0;
    int enhanceLevel = 0;
    int equippedHeroIndex = -1;  // roster index of the wearer; -1 when not worn
    // The slot key under which the wearer holds it (an EquipmentSlot name); kNotEquippedSlot
    // while not worn.
    std::string equippedSlot{kNotEquippedSlot};
    bool isLocked = false;
    std::int64_t totalEnhanceCost = 0;  // gold spent enhancing it
    int totalEnhanceAttempts = 0;

    ItemInstance();
    explicit ItemInstance(int itemDataId);

    [[nodiscard]] bool IsEquipped() const { return equippedHeroIndex >= 0; }

    // A new random version-4 UUID in its hyphenated lower-case text form.
    [[nodiscard]] static std::string NewInstanceId();
};

}  // namespace game
