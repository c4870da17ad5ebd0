// One item of the catalogue, authored as content, with the per-level values of its rarity that
// enhancement scales it by and its single rating (the item score).
#pragma once

#include <string>

#include "rules/fwd.h"

namespace game {

class ItemData {
public:
    int itemUniqueId = 0;
    std::string itemName;  // default language
    std::string itemNameEn;
    std::string itemNameJp;
    std::string description;
    std::string descriptionEn;
    std::string descriptionJp;
    std::string itemIcon;  // the content name of the item's picture
    EquipmentSlot equipmentSlot = EquipmentSlot::MainWeapon;
    ItemRarity rarity = ItemRarity::Normal;
    int physicalAttack = 0;
    int physicalDefense = 0;
    int magicalAttack = 0;
    int magicResist = 0;
    int STR = 0;
    int DEX = 0;
    int CON = 0;
    int INT = 0;
    int WIS = 0;
    float criticalChance = 0.0f;  // percent points
    float criticalDamage = 0.0f;  // percent points
    float HPRegen = 0.0f;
    float MPRegen = 0.0f;
    float attackSpeed = 0.0f;  // percent points
    int hitBonus = 0;
    int damageBonus = 0;
    float evasion = 0.0f;
    float cooldownReduction = 0.0f;  // percent points
    float penetrationRate = 0.0f;    // percent points
    float damageReduction = 0.0f;    // percent points
    float moveSpeed = 0.0f;
    int resistFire = 0;
    int resistIce = 0;
    int resistLightning = 0;
    int resistChaos = 0;
    int maxHPBonus = 0;
    int maxMPBonus = 0;
    float maxHPPercent = 0.0f;
    float maxMPPercent = 0.0f;
    int maxEnhanceLevel = 10;
    // Announce the item on the global chat channel when it enters an inventory.
    bool globalAcquisitionNotification = false;

    // From the slot: weapons, armour pieces, accessories; Weapon for a slot outside the thirteen.
    [[nodiscard]] game::ItemType ItemType() const;

    // Per enhancement level, by rarity (any other rarity takes Normal's).
    [[nodiscard]] float EnhanceStatMultiplier() const;
    [[nodiscard]] float CritChancePerEnhance() const;
    [[nodiscard]] float CritDamagePerEnhance() const;
    [[nodiscard]] float RegenPerEnhance() const;
    [[nodiscard]] float CooldownPerEnhance() const;
    [[nodiscard]] int ElementResistPerEnhance() const;

    // The item's single rating; the enhancement level does not enter it.
    [[nodiscard]] int GetItemScore() const;

    // The type of the item worn in this slot.
    [[nodiscard]] static game::ItemType ItemTypeOfSlot(EquipmentSlot slot);
};

}  // namespace game
