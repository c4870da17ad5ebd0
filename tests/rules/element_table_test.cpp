/*
 * Checks the element table for damage multipliers, colours and names, including values outside the
 * enum. Multipliers and colours are looked up without a world, while a name asked for without a
 * language follows the locale selected in the current world.
 */
#include "rules/element_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/world.h"
#include "platform/localization.h"

namespace game {
namespace {

using enum ElementType;

TEST(ElementTable, MultipliersOfEveryPair) {
    // Rows: attacker; columns: defender (None, Fire, Ice, Lightning, Chaos).
    const std::array<std::array<float, 5>, 5> expected = {{
        {1.0f, 1.0f, 1.0f, 1.0f, 1.05f},
        {1.0f, 1.0f, 1.3f, 0.7f, 1.05f},
        {1.0f, 0.7f, 1.0f, 1.3f, 1.05f},
        {1.0f, 1.3f, 0.7f, 1.0f, 1.05f},
        {1.15f, 1.15f, 1.15f, 1.15f, 1.2f},
    }};
    // Must keep the order of the rows and columns above, because the loop indices address both
    // arrays.
    const std::array<ElementType, 5> elements = {None, Fire, Ice, Lightning, Chaos};
    for (std::size_t a = 0; a < elements.size(); ++a) {
        for (std::size_t d = 0; d < elements.size(); ++d) {
            SCOPED_TRACE(testing::Message() << "attacker " << a << " defender " << d);
            EXPECT_EQ(expected[a][d], ElementTable::GetDamageMultiplier(elements[a], elements[d]));
        }
    }
}

TEST(ElementTable, ValuesOutsideTheElementsAreNeutralAndGrey) {
    const auto outside = static_cast<ElementType>(5);
    EXPECT_EQ(ElementTable::GetDamageMultiplier(outside, Fire), 1.0f);
    // An unknown defender cancels even the bonus that Chaos has against every listed element.
    EXPECT_EQ(ElementTable::GetDamageMultiplier(Chaos, static_cast<ElementType>(-1)), 1.0f);
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_EQ(ElementTable::GetElementColor(None), grey);
    EXPECT_EQ(ElementTable::GetElementColor(outside), grey);
    EXPECT_EQ(ElementTable::GetElementColor(Fire), (engine::Color{1.0f, 0.3f, 0.0f, 1.0f}));
    EXPECT_EQ(ElementTable::GetElementName(outside, platform::TextLanguage::English),
              ElementTable::GetElementName(None, platform::TextLanguage::English));
}

TEST(ElementTable, NamesFollowTheSelectedLocale) {
    engine::World world;
    engine::WorldScope scope(world);
    auto& localization = platform::Localization::Current();

    // Taken before any selection, to compare with the name after an unknown code.
    const std::string defaultName(ElementTable::GetElementName(Fire));
    localization.SetSelectedLocale(std::string(platform::LocaleCodes::English));
    EXPECT_EQ(ElementTable::GetElementName(Fire), "Fire");
    localization.SetSelectedLocale(std::string(platform::LocaleCodes::Japanese));
    EXPECT_EQ(ElementTable::GetElementName(Fire), ElementTable::GetElementName(Fire, platform::TextLanguage::Japanese));
    EXPECT_NE(ElementTable::GetElementName(Fire), "Fire");
    // Japanese is still selected at this point, so an unknown code must replace it with the
    // default and not leave it in force.
    localization.SetSelectedLocale(std::string("fr"));
    EXPECT_EQ(ElementTable::GetElementName(Fire), defaultName);
    EXPECT_EQ(defaultName, ElementTable::GetElementName(Fire, platform::TextLanguage::Default));
}

}  // namespace
}  // namespace game
