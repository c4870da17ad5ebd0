// Name tables of the shared enumerations, in value order.
#include "rules/enum_names.h"

#include <array>

namespace game {

namespace {

constexpr std::array<std::string_view, 9> kHeroClassNames = {
    "Assassin", "Barbarian", "Hunter", "Mage", "Necro", "Paladin", "Priest", "Rogue", "Warrior"};
constexpr std::array<std::string_view, 4> kHeroRarityNames = {"Common", "Rare", "Legendary", "Mythic"};
constexpr std::array<std::string_view, 5> kElementTypeNames = {"None", "Fire", "Ice", "Lightning", "Chaos"};
constexpr std::array<std::string_view, 3> kItemTypeNames = {"Weapon", "Armor", "Accessory"};
constexpr std::array<std::string_view, 4> kItemRarityNames = {"Normal", "Rare", "Legendary", "Mythic"};
constexpr std::array<std::string_view, kEquipmentSlotCount> kEquipmentSlotNames = {
    "MainWeapon", "SubWeapon", "Helmet",   "Armor",    "Shoulder", "Gloves", "Belt",
    "Pants",      "Boots",     "Cloak",    "Necklace", "Bracelet", "Ring"};
constexpr std::array<std::string_view, 7> kDamageTypeNames = {"HPRecovery", "MPRecovery", "Normal", "Light",
                                                              "Poison",     "Purple",     "Fire"};
constexpr std::array<std::string_view, 4> kItemSetTypeNames = {"None", "Novice", "BeginnerMage", "ThunderGod"};

}  // namespace

template <>
std::span<const std::string_view> NamesOf<HeroClass>() {
    return kHeroClassNames;
}
template <>
std::span<const std::string_view> NamesOf<HeroRarity>() {
    return kHeroRarityNames;
}
template <>
std::span<const std::string_view> NamesOf<ElementType>() {
    return kElementTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<ItemType>() {
    return kItemTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<ItemRarity>() {
    return kItemRarityNames;
}
template <>
std::span<const std::string_view> NamesOf<EquipmentSlot>() {
    return kEquipmentSlotNames;
}
template <>
std::span<const std::string_view> NamesOf<DamageType>() {
    return kDamageTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<ItemSetType>() {
    return kItemSetTypeNames;
}

}  // namespace game
