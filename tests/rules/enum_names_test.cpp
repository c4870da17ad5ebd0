#include "rules/enum_names.h"

#include <gtest/gtest.h>

namespace game {
namespace {

template <typename E>
void ExpectRoundTrip(std::size_t count) {
    ASSERT_EQ(NamesOf<E>().size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<E>(i);
        EXPECT_TRUE(IsDefined(value));
        EXPECT_EQ(ParseEnum<E>(ToString(value)), value) << ToString(value);
    }
    EXPECT_FALSE(IsDefined(static_cast<E>(count)));
    EXPECT_FALSE(IsDefined(static_cast<E>(-1)));
    EXPECT_EQ(ToString(static_cast<E>(count)), std::to_string(count));
}

TEST(EnumNames, EveryValueRoundTripsAndOthersAreNumbers) {
    ExpectRoundTrip<HeroClass>(9);
    ExpectRoundTrip<HeroRarity>(4);
    ExpectRoundTrip<ElementType>(5);
    ExpectRoundTrip<ItemType>(3);
    ExpectRoundTrip<ItemRarity>(4);
    ExpectRoundTrip<EquipmentSlot>(13);
    ExpectRoundTrip<DamageType>(7);
    ExpectRoundTrip<ItemSetType>(4);
    EXPECT_EQ(ToString(HeroClass::Warrior), "Warrior");
    EXPECT_EQ(ToString(static_cast<HeroClass>(-4)), "-4");
    EXPECT_EQ(ParseEnum<EquipmentSlot>("Ring"), EquipmentSlot::Ring);
    EXPECT_EQ(ParseEnum<EquipmentSlot>("ring"), std::nullopt);
    EXPECT_EQ(ParseEnum<EquipmentSlot>(""), std::nullopt);
}

}  // namespace
}  // namespace game
