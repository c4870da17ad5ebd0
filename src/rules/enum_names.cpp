// Name tables of the shared enumerations, in value order.
#include "rules/enum_names.h"

#include <array>

namespace game {

namespace {

// A name's position gives its value, so each table must follow its enumeration's order. The array
// size catches a surplus name at compile time, but a forgotten one leaves an empty name at the
// end.
constexpr std::array<std::string_view, 9> kHeroClassNames = {
    "Assassin", "Barbarian", "Hunter", "Mage", "Necro", "Paladin", "Priest", "Rogue", "Warrior"};
constexpr std::array<std::string_view, 4> kHeroRarityNames = {"Common", "Rare", "Legendary", "Mythic"};
constexpr std::array<std::string_view, 5> kElementTypeNames = {"None", "Fire", "Ice", "Lightning", "Chaos"};
constexpr std::array<std::string_view, 3> kItemTypeNames = {"Weapon", "Armor", "Accessory"};
// Value 0 is "Normal" here but "Common" for heroes, while the other three names are the same.
// ParseEnum needs the exact word, so "Common" is no item rarity.
constexpr std::array<std::string_view, 4> kItemRarityNames = {"Normal", "Rare", "Legendary", "Mythic"};
// These words are also the stored form of a worn item's slot. If one is renamed, ParseEnum no
// longer recognises records written under the old word.
constexpr std::array<std::string_view, kEquipmentSlotCount> kEquipmentSlotNames = {
    "MainWeapon", "SubWeapon", "Helmet",   "Armor",    "Shoulder", "Gloves", "Belt",
    "Pants",      "Boots",     "Cloak",    "Necklace", "Bracelet", "Ring"};
// Some names, such as "HPRecovery" and "Fire", also occur in other tables. They don't clash,
// because ParseEnum searches only the table of the enumeration asked for.
constexpr std::array<std::string_view, 7> kDamageTypeNames = {"HPRecovery", "MPRecovery", "Normal", "Light",
                                                              "Poison",     "Purple",     "Fire"};
constexpr std::array<std::string_view, 4> kItemSetTypeNames = {"None", "Novice", "BeginnerMage", "ThunderGod"};

// Positions here are one less than the values, since SkillId starts at 1. "Headshot" is at index 3
// and belongs to value 4: ToString subtracts FirstValueOf to find it and ParseEnum adds it back.
constexpr std::array<std::string_view, kSkillIdCount> kSkillIdNames = {
    "HPRecovery",        "MPRecovery",   "PowerShot",           "Headshot",       "Strike",
    "ToughBody",         "JudgementRay", "WisdomPower",         "BlessingOfLife", "ToxicCloud",
    "AssassinsInstinct", "SmokeScreen",  "CurseOfWeakness",     "DeathsEmbrace",  "DivinePunishment",
    "DivineProtection",  "MeteorFall",   "AvatarOfDestruction", "Meteor"};
constexpr std::array<std::string_view, 2> kSkillTypeNames = {"Active", "Passive"};
constexpr std::array<std::string_view, 2> kSkillTargetTypeNames = {"Self", "Enemy"};
constexpr std::array<std::string_view, 2> kSkillDamageTypeNames = {"Physical", "Magic"};
constexpr std::array<std::string_view, 3> kMPCostTypeNames = {"Fixed", "PercentageMax", "PercentageCurrent"};
constexpr std::array<std::string_view, 2> kReductionTypeNames = {"Percentage", "Absolute"};
constexpr std::array<std::string_view, 3> kSkillValueTypeNames = {"PercentageMax", "Multiplier", "BuffValue"};
constexpr std::array<std::string_view, 6> kStatTypeNames = {"None", "STR", "DEX", "CON", "INT", "WIS"};
constexpr std::array<std::string_view, 3> kSoundPlayPositionNames = {"Caster", "Target", "Impact"};
// "None" takes value 0, so the first real effect, "StunDuration", is value 1.
constexpr std::array<std::string_view, 9> kSkillLevelEffectTypeNames = {
    "None",           "StunDuration",  "DotDuration",      "DotDamagePerTick", "BuffDuration",
    "DebuffDuration", "MultiHitCount", "DefenseReduction", "DotTickInterval"};
constexpr std::array<std::string_view, 9> kConditionTypeNames = {
    "None", "HPBelow", "HPAbove", "MPBelow", "MPAbove", "EnemyCount", "BuffNotActive", "DebuffActive", "CooldownReady"};
// With a single name only value 0 is defined; ToString turns a value of 1 into "1".
constexpr std::array<std::string_view, 1> kBuffTypeNames = {"Evasion"};

}  // namespace

// Each specialization returns a view of a constant table that lives as long as the program, so
// callers may keep the span. The general template has no body, so using it with an enumeration
// that lacks a specialization fails to link.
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
// The size of this span is the bound IsDefined checks: slot 12 gives "Ring", slot 13 gives the
// text "13".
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
// This table relies on FirstValueOf<SkillId> being 1. Any other enumeration that does not start at
// 0 needs its own FirstValueOf beside its table.
template <>
std::span<const std::string_view> NamesOf<SkillId>() {
    return kSkillIdNames;
}
template <>
std::span<const std::string_view> NamesOf<SkillType>() {
    return kSkillTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<SkillTargetType>() {
    return kSkillTargetTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<SkillDamageType>() {
    return kSkillDamageTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<MPCostType>() {
    return kMPCostTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<ReductionType>() {
    return kReductionTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<SkillValueType>() {
    return kSkillValueTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<StatType>() {
    return kStatTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<SoundPlayPosition>() {
    return kSoundPlayPositionNames;
}
template <>
std::span<const std::string_view> NamesOf<SkillLevelEffectType>() {
    return kSkillLevelEffectTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<ConditionType>() {
    return kConditionTypeNames;
}
template <>
std::span<const std::string_view> NamesOf<BuffType>() {
    return kBuffTypeNames;
}

}  // namespace game
