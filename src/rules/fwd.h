// The game's shared enumerations and forward declarations of the rules types. Cheap to include:
// a neighbour that only names these types includes this header and nothing else.
//
// Every enumeration's integers are stored in the user record, so values are never reordered and
// new ones go at the end. Stored data can hold a number outside an enumeration; the rules take it
// as it is and use their fallback for it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class GameObject;
}

namespace game {

enum class HeroClass : std::int32_t {
    Assassin = 0,
    Barbarian = 1,
    Hunter = 2,
    Mage = 3,
    Necro = 4,
    Paladin = 5,
    Priest = 6,
    Rogue = 7,
    Warrior = 8,
};

enum class HeroRarity : std::int32_t { Common = 0, Rare = 1, Legendary = 2, Mythic = 3 };

enum class ElementType : std::int32_t { None = 0, Fire = 1, Ice = 2, Lightning = 3, Chaos = 4 };
// Entries of a per-element table (resistances), indexed by the ElementType value.
inline constexpr std::size_t kElementCount = 5;

enum class ItemType : std::int32_t { Weapon = 0, Armor = 1, Accessory = 2 };

enum class ItemRarity : std::int32_t { Normal = 0, Rare = 1, Legendary = 2, Mythic = 3 };

enum class EquipmentSlot : std::int32_t {
    MainWeapon = 0,
    SubWeapon = 1,
    Helmet = 2,
    Armor = 3,
    Shoulder = 4,
    Gloves = 5,
    Belt = 6,
    Pants = 7,
    Boots = 8,
    Cloak = 9,
    Necklace = 10,
    Bracelet = 11,
    Ring = 12,
};
inline constexpr std::size_t kEquipmentSlotCount = 13;

// Kind of a shown damage number; every attack uses Normal.
enum class DamageType : std::int32_t {
    HPRecovery = 0,
    MPRecovery = 1,
    Normal = 2,
    Light = 3,
    Poison = 4,
    Purple = 5,
    Fire = 6,
};

enum class ItemSetType : std::int32_t { None = 0, Novice = 1, BeginnerMage = 2, ThunderGod = 3 };

class Stats;
class UnitStats;
struct EquipmentSpecialStats;
struct CombatResult;
class CombatCalculator;
class ElementTable;
class HeroBaseStats;
class EnhanceMilestone;
class HeroRarityRules;
class ItemData;
class ItemInstance;
class ItemSetData;
class ItemSetBonus;
class SetEffect;
class EquipmentSlotHelper;
class ItemEnhanceRules;
struct EnhanceResult;

}  // namespace game
