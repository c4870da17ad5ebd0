// Derived properties and score of a catalogue item.
#include "rules/item_data.h"

#include <array>

#include "rules/number_rules.h"

namespace game {

namespace {

// Derives an item's type from its slot, its per-level enhancement values from its rarity, and its
// score from its stats. The rarity getters and the score read the same table through RowOf, so an
// unlisted rarity behaves as Normal in all of them. The score uses only scoreMultiplier from the
// row; the other columns are amounts for one enhancement level.
struct RarityRow {
    float enhanceStatMultiplier;
    float critChancePerEnhance;
    float critDamagePerEnhance;
    float regenPerEnhance;
    float cooldownPerEnhance;
    int elementResistPerEnhance;
    float scoreMultiplier;  // 1 leaves the score unchanged
};

// Indexed by ItemRarity; any other rarity takes Normal's row.
constexpr std::array<RarityRow, 4> kRarityRows = {{
    {0.08f, 0.5f, 3.0f, 0.5f, 0.5f, 1, 1.0f},
    {0.10f, 0.7f, 5.0f, 1.0f, 0.7f, 2, 1.2f},
    {0.12f, 1.0f, 7.0f, 1.5f, 1.0f, 3, 1.5f},
    {0.15f, 1.5f, 10.0f, 2.0f, 1.5f, 4, 2.0f},
}};

const RarityRow& RowOf(ItemRarity rarity) { return ByKey(kRarityRows, rarity, kRarityRows[0]); }

// Each float stat becomes a whole number on its own, so fractions of different stats do not add up
// in the score.
int Scaled(float value, float weight) { return R(value * weight); }

}  // namespace

// The switch has no default, which lets compilers warn when a new slot is not handled; a value
// outside the enumerators reaches the final return.
game::ItemType ItemData::ItemTypeOfSlot(EquipmentSlot slot) {
    switch (slot) {
        case EquipmentSlot::MainWeapon:
        case EquipmentSlot::SubWeapon: return game::ItemType::Weapon;
        case EquipmentSlot::Helmet:
        case EquipmentSlot::Armor:
        case EquipmentSlot::Shoulder:
        case EquipmentSlot::Gloves:
        case EquipmentSlot::Belt:
        case EquipmentSlot::Pants:
        case EquipmentSlot::Boots:
        case EquipmentSlot::Cloak: return game::ItemType::Armor;
        case EquipmentSlot::Necklace:
        case EquipmentSlot::Bracelet:
        case EquipmentSlot::Ring: return game::ItemType::Accessory;
    }
    return game::ItemType::Weapon;
}

game::ItemType ItemData::ItemType() const { return ItemTypeOfSlot(equipmentSlot); }

float ItemData::EnhanceStatMultiplier() const { return RowOf(rarity).enhanceStatMultiplier; }
float ItemData::CritChancePerEnhance() const { return RowOf(rarity).critChancePerEnhance; }
float ItemData::CritDamagePerEnhance() const { return RowOf(rarity).critDamagePerEnhance; }
float ItemData::RegenPerEnhance() const { return RowOf(rarity).regenPerEnhance; }
float ItemData::CooldownPerEnhance() const { return RowOf(rarity).cooldownPerEnhance; }
int ItemData::ElementResistPerEnhance() const { return RowOf(rarity).elementResistPerEnhance; }

// An item with physicalAttack 20, STR 5, DEX 3 and criticalChance 2 scores 60 + 10 + 3 + 30 = 103,
// or 206 with a rarity multiplier of 2. A new stat must be added to one of the four groups to
// count.
int ItemData::GetItemScore() const {
    const int tripled = 3 * (physicalAttack + magicalAttack + damageBonus);
    const int doubled = 2 * (physicalDefense + magicResist + STR + INT + hitBonus + resistFire + resistIce +
                             resistLightning + resistChaos);
    const int single = DEX + CON + WIS + maxHPBonus + maxMPBonus;
    const int rounded = Scaled(criticalChance, 15.0f) + Scaled(criticalDamage, 8.0f) + Scaled(HPRegen, 10.0f) +
                        Scaled(MPRegen, 8.0f) + Scaled(evasion, 12.0f) + Scaled(damageReduction, 20.0f) +
                        Scaled(attackSpeed, 10.0f) + Scaled(penetrationRate, 12.0f) +
                        Scaled(cooldownReduction, 15.0f) + Scaled(moveSpeed, 8.0f) + Scaled(maxHPPercent, 50.0f) +
                        Scaled(maxMPPercent, 40.0f);
    const int score = tripled + doubled + single + rounded;
    const float multiplier = RowOf(rarity).scoreMultiplier;
    // The exact comparison holds because the table stores 1.0f itself. Returning early also spares
    // the score a trip through float, which cannot hold every integer above 16,777,216.
    if (multiplier == 1.0f) return score;
    return R(static_cast<float>(score) * multiplier);
}

}  // namespace game
