/*
 * Checks which equipment slots belong to an item type and how slots are named. The slot lists are
 * compared in order, and the validity check is held against the item type that ItemData gives for
 * a slot, so the two sources cannot drift apart. Names are tested with each kind of locale
 * selection and also without a world.
 */
#include "rules/equipment_slot_helper.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/world.h"
#include "rules/enum_names.h"
#include "rules/item_data.h"

namespace game {
namespace {

using enum EquipmentSlot;

// std::span has no equality operator, so the slots are copied into a vector that EXPECT_EQ can
// compare and print.
std::vector<EquipmentSlot> ToVector(std::span<const EquipmentSlot> slots) { return {slots.begin(), slots.end()}; }

TEST(EquipmentSlots, SlotsOfEachType) {
    EXPECT_EQ(ToVector(EquipmentSlotHelper::GetAllSlots()),
              (std::vector{MainWeapon, SubWeapon, Helmet, Armor, Shoulder, Gloves, Belt, Pants, Boots, Cloak,
                           Necklace, Bracelet, Ring}));
    EXPECT_EQ(ToVector(EquipmentSlotHelper::GetSlotsForType(ItemType::Weapon)), (std::vector{MainWeapon, SubWeapon}));
    EXPECT_EQ(ToVector(EquipmentSlotHelper::GetSlotsForType(ItemType::Armor)),
              (std::vector{Helmet, Armor, Shoulder, Gloves, Belt, Pants, Boots, Cloak}));
    EXPECT_EQ(ToVector(EquipmentSlotHelper::GetSlotsForType(ItemType::Accessory)),
              (std::vector{Necklace, Bracelet, Ring}));
    // 3 is one past the known item types and yields no slots.
    EXPECT_TRUE(EquipmentSlotHelper::GetSlotsForType(static_cast<ItemType>(3)).empty());
}

TEST(EquipmentSlots, AValidSlotIsOneWhoseItemsHaveTheType) {
    const std::vector<ItemType> types = {ItemType::Weapon, ItemType::Armor, ItemType::Accessory,
                                         static_cast<ItemType>(3)};
    for (ItemType type : types) {
        // Runs one step past both ends of the 13 slots, so -1 and 13 must be refused for each
        // type.
        for (int value = -1; value <= 13; ++value) {
            const auto slot = static_cast<EquipmentSlot>(value);
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type) << " slot " << value);
            const bool inTable = value >= 0 && value < 13;
            // inTable is tested first, so the short circuit keeps ItemTypeOfSlot from being called
            // with a slot outside the table.
            EXPECT_EQ(inTable && ItemData::ItemTypeOfSlot(slot) == type,
                      EquipmentSlotHelper::IsValidSlotForType(type, slot));
        }
    }
    EXPECT_TRUE(EquipmentSlotHelper::IsValidSlotForType(ItemType::Accessory, Ring));
    EXPECT_FALSE(EquipmentSlotHelper::IsValidSlotForType(ItemType::Weapon, Helmet));
}

TEST(EquipmentSlots, DisplayNamesFollowTheSelectedLocale) {
    engine::World world;
    engine::WorldScope scope(world);
    auto& localization = platform::Localization::Current();

    struct Row {
        const char* name;
        std::optional<std::string> locale;
        platform::TextLanguage language;
    };
    // The order matters: "de" comes after Japanese, so an unknown code must bring back the default
    // names and not keep the previous ones.
    const Row rows[] = {
        {"no locale selected", std::nullopt, platform::TextLanguage::Default},
        {"English", std::string(platform::LocaleCodes::English), platform::TextLanguage::English},
        {"Japanese", std::string(platform::LocaleCodes::Japanese), platform::TextLanguage::Japanese},
        {"another code", std::string("de"), platform::TextLanguage::Default},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        localization.SetSelectedLocale(row.locale);
        std::set<std::string> names;
        for (EquipmentSlot slot : EquipmentSlotHelper::GetAllSlots()) {
            const std::string name = EquipmentSlotHelper::GetSlotDisplayName(slot);
            // The form without a language has to agree with the explicit one for the locale just
            // selected.
            EXPECT_EQ(name, EquipmentSlotHelper::GetSlotDisplayName(slot, row.language));
            EXPECT_FALSE(name.empty());
            names.insert(name);
        }
        // The set drops duplicates, so 13 entries mean that no two slots share a name in this
        // language.
        EXPECT_EQ(names.size(), 13u) << "every slot has its own name";
        // A slot outside the table is named by its number, whatever the locale.
        EXPECT_EQ(EquipmentSlotHelper::GetSlotDisplayName(static_cast<EquipmentSlot>(13)), "13");
    }
    localization.SetSelectedLocale(std::string(platform::LocaleCodes::English));
    EXPECT_EQ(EquipmentSlotHelper::GetSlotDisplayName(MainWeapon), "Main Weapon");
    // Guards against Japanese names that merely repeat the default ones, which the distinct-name
    // count within one language would not notice.
    EXPECT_NE(EquipmentSlotHelper::GetSlotDisplayName(MainWeapon, platform::TextLanguage::Japanese),
              EquipmentSlotHelper::GetSlotDisplayName(MainWeapon, platform::TextLanguage::Default));
}

TEST(EquipmentSlots, NamesWithoutAWorldUseTheDefaultLanguage) {
    // No WorldScope is entered in this test, so the lookup must cope without a current world and
    // fall back to the default language.
    EXPECT_EQ(EquipmentSlotHelper::GetSlotDisplayName(Ring),
              EquipmentSlotHelper::GetSlotDisplayName(Ring, platform::TextLanguage::Default));
}

}  // namespace
}  // namespace game
