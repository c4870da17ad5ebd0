/*
 * Checks that the names of each listed enum turn into values and back, and that undefined values
 * print as their number. One template walks an enum from its first value; the test then adds exact
 * names and inputs that must not parse.
 */
#include "rules/enum_names.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Needs an enum whose values run without gaps from FirstValueOf. The count is given by hand, so
// adding or dropping a name fails here until the caller is updated.
template <typename E>
void ExpectRoundTrip(std::size_t count) {
    ASSERT_EQ(NamesOf<E>().size(), count);
    // Signed 64-bit, so that first - 1 becomes -1 for an enum that starts at 0 instead of
    // wrapping.
    const std::int64_t first = FirstValueOf<E>;
    for (std::int64_t i = first; i < first + static_cast<std::int64_t>(count); ++i) {
        const auto value = static_cast<E>(i);
        EXPECT_TRUE(IsDefined(value));
        EXPECT_EQ(ParseEnum<E>(ToString(value)), value) << ToString(value);
    }
    const std::int64_t after = first + static_cast<std::int64_t>(count);
    EXPECT_FALSE(IsDefined(static_cast<E>(after)));
    EXPECT_FALSE(IsDefined(static_cast<E>(first - 1)));
    EXPECT_EQ(ToString(static_cast<E>(after)), std::to_string(after));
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
    ExpectRoundTrip<SkillId>(19);
    ExpectRoundTrip<SkillType>(2);
    ExpectRoundTrip<SkillTargetType>(2);
    ExpectRoundTrip<SkillDamageType>(2);
    ExpectRoundTrip<MPCostType>(3);
    ExpectRoundTrip<ReductionType>(2);
    ExpectRoundTrip<SkillValueType>(3);
    ExpectRoundTrip<StatType>(6);
    ExpectRoundTrip<SoundPlayPosition>(3);
    ExpectRoundTrip<SkillLevelEffectType>(9);
    ExpectRoundTrip<ConditionType>(9);
    ExpectRoundTrip<BuffType>(1);
    EXPECT_EQ(ToString(SkillId::HPRecovery), "HPRecovery") << "the first skill is 1";
    EXPECT_EQ(ToString(SkillId::Meteor), "Meteor");
    // SkillId starts at 1, which leaves 0 undefined.
    EXPECT_EQ(ToString(static_cast<SkillId>(0)), "0");
    EXPECT_EQ(ToString(HeroClass::Warrior), "Warrior");
    EXPECT_EQ(ToString(static_cast<HeroClass>(-4)), "-4");
    EXPECT_EQ(ParseEnum<EquipmentSlot>("Ring"), EquipmentSlot::Ring);
    // Parsing is case-sensitive and reports failure as nullopt.
    EXPECT_EQ(ParseEnum<EquipmentSlot>("ring"), std::nullopt);
    EXPECT_EQ(ParseEnum<EquipmentSlot>(""), std::nullopt);
}

}  // namespace
}  // namespace game
