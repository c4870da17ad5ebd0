// Slot rules and slot names.
#include "rules/equipment_slot_helper.h"

#include <array>
#include <cstdint>

#include "rules/localized_text.h"
#include "rules/number_rules.h"

namespace game {

namespace {

using enum EquipmentSlot;

// The runs below index into this array, so moving or inserting a slot means adjusting them too.
constexpr std::array<EquipmentSlot, kEquipmentSlotCount> kAllSlots = {
    MainWeapon, SubWeapon, Helmet, Armor, Shoulder, Gloves, Belt, Pants, Boots, Cloak, Necklace, Bracelet, Ring};

// The slots of each item type are one run of kAllSlots.
struct SlotRun {
    std::size_t first;
    // Number of consecutive slots, starting at first.
    std::size_t count;
};
// Indexed by ItemType. The runs adjoin and cover 2 + 8 + 3 = 13 slots, so each slot belongs to
// exactly one type. Accessory starts at index 10 and takes Necklace, Bracelet and Ring.
constexpr std::array<SlotRun, 3> kRunsByType = {{{0, 2}, {2, 8}, {10, 3}}};  // Weapon, Armor, Accessory
// An empty run, so an unknown item type yields an empty span and IsValidSlotForType finds no
// match.
constexpr SlotRun kNoSlots = {0, 0};

constexpr std::array<LocalizedText, kEquipmentSlotCount> kSlotNames = {{
    {"주무기", "Main Weapon", "メイン武器"},
    {"보조무기", "Sub Weapon", "サブ武器"},
    {"투구", "Helmet", "兜"},
    {"갑옷", "Armor", "鎧"},
    {"어깨", "Shoulder", "肩当て"},
    {"장갑", "Gloves", "手袋"},
    {"벨트", "Belt", "ベルト"},
    {"바지", "Pants", "ズボン"},
    {"신발", "Boots", "靴"},
    {"망토", "Cloak", "マント"},
    {"목걸이", "Necklace", "ネックレス"},
    {"팔찌", "Bracelet", "ブレスレット"},
    {"반지", "Ring", "指輪"},
}};

}  // namespace

std::span<const EquipmentSlot> EquipmentSlotHelper::GetAllSlots() { return kAllSlots; }

std::span<const EquipmentSlot> EquipmentSlotHelper::GetSlotsForType(ItemType itemType) {
    const SlotRun& run = ByKey(kRunsByType, itemType, kNoSlots);
    // The span views the constant array, so it stays valid after the call.
    return std::span<const EquipmentSlot>(kAllSlots).subspan(run.first, run.count);
}

bool EquipmentSlotHelper::IsValidSlotForType(ItemType itemType, EquipmentSlot slot) {
    for (EquipmentSlot valid : GetSlotsForType(itemType)) {
        if (valid == slot) return true;
    }
    return false;
}

std::string EquipmentSlotHelper::GetSlotDisplayName(EquipmentSlot slot) {
    return GetSlotDisplayName(slot, DisplayLanguage());
}

std::string EquipmentSlotHelper::GetSlotDisplayName(EquipmentSlot slot, platform::TextLanguage language) {
    // Only a slot with an entry in kSlotNames has a name; a stored 13 comes back as "13".
    if (const LocalizedText* name = FindByKey(kSlotNames, slot)) return std::string(name->Get(language));
    return std::to_string(static_cast<std::int64_t>(slot));
}

}  // namespace game
