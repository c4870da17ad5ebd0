// The item tooltip: the values its sections show by rarity, level and base, the placement of the
// panel, and the set section counted on the last used hero's worn pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_driver.h"
#include "ui/inventory_world.h"
#include "ui/item_tooltip_sections.h"

namespace {

using engine::ui::UiDriver;
using game::ItemData;
using game::ItemRarity;
using nlohmann::json;
using testing_support::HeroJson;
using testing_support::ItemJson;
using testing_support::PlayerNode;
namespace tip = game::item_tooltip;

// Only the rarity is set, so the item keeps the default value of its other fields. A test then
// fills in the one field it measures, which lets Shown find a single line.
ItemData ItemOf(ItemRarity rarity) {
    ItemData item;
    item.rarity = rarity;
    return item;
}

// The shown value of the one line a field of `base` gives.
double Shown(ItemData item, int level) {
    // Stat lines are tried before effect lines, and just the first line is read, so the item
    // should carry one positive field. An item with no line at all gives -1, which no row of the
    // table below expects.
    const auto stats = tip::StatLines(item, level);
    if (!stats.empty()) return stats.front().value;
    const auto effects = tip::EffectLines(item, level);
    return effects.empty() ? -1.0 : effects.front().value;
}

TEST(ItemTooltipValues, ByRarityLevelAndBase) {
    struct Row {
        const char* name;
        ItemRarity rarity;
        int level;
        // A plain function pointer is enough, because the lambdas in the rows capture nothing.
        void (*set)(ItemData&);
        double shown;
    };
    // The Rare rows pin the rounding. Base 3 at level 5 is 3 x 1.5 = 4.5 and shows 4, while base 5
    // is 7.5 and shows 8, so halves go to the even number. At level 9 the float factor is a hair
    // above 1.9, so 15 gives just over 28.5 and shows 29, where an exact half would show 28.
    // Critical chance and fire resistance grow by addition instead: the chance gains 0.7 a level.
    const Row rows[] = {
        {"Normal L0 attack 10", ItemRarity::Normal, 0, [](ItemData& i) { i.physicalAttack = 10; }, 10},
        {"Normal L5 attack 10", ItemRarity::Normal, 5, [](ItemData& i) { i.physicalAttack = 10; }, 14},
        {"growth 0.1 L5 base 3", ItemRarity::Rare, 5, [](ItemData& i) { i.STR = 3; }, 4},
        {"growth 0.1 L5 base 5 (a half to even)", ItemRarity::Rare, 5, [](ItemData& i) { i.STR = 5; }, 8},
        {"Rare L9 attack 15 (factor 1.9000001)", ItemRarity::Rare, 9, [](ItemData& i) { i.physicalAttack = 15; }, 29},
        {"Mythic L7 base 10", ItemRarity::Mythic, 7, [](ItemData& i) { i.magicalAttack = 10; }, 21},
        {"Mythic L3 base 10 (an exact half)", ItemRarity::Mythic, 3, [](ItemData& i) { i.WIS = 10; }, 14},
        {"Rare L4 critical chance 2", ItemRarity::Rare, 4, [](ItemData& i) { i.criticalChance = 2.0f; },
         static_cast<double>(2.0f + 0.7f * 4.0f)},
        {"Mythic L3 fire resistance 5", ItemRarity::Mythic, 3, [](ItemData& i) { i.resistFire = 5; }, 17},
        {"Legendary L5 hit bonus 10", ItemRarity::Legendary, 5, [](ItemData& i) { i.hitBonus = 10; }, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ItemData item = ItemOf(row.rarity);
        row.set(item);
        // The comparison is exact. The critical chance row therefore computes its expected value
        // in float first and widens it afterwards, as a double 4.8 would not be equal.
        EXPECT_EQ(Shown(item, row.level), row.shown);
    }
    // 1.9000001f and 1.9f are two different floats, so this fixes the order and precision in which
    // the factor is computed, on which the 29 above depends.
    EXPECT_EQ(tip::EnhanceFactor(ItemOf(ItemRarity::Rare), 9), 1.9000001f);
    EXPECT_NEAR(Shown([] { ItemData i = ItemOf(ItemRarity::Rare); i.criticalChance = 2.0f; return i; }(), 4), 4.8, 1e-6);

    // A base of 0 or below gives no line; an item with no positive stat has empty sections.
    ItemData none = ItemOf(ItemRarity::Mythic);
    // One whole-number field and one float field are negative. At level 5 an added growth could
    // lift a small negative above zero, so the empty results show that the base decides, not the
    // grown value.
    none.physicalAttack = -3;
    none.evasion = -1.0f;
    EXPECT_TRUE(tip::StatLines(none, 5).empty());
    EXPECT_TRUE(tip::EffectLines(none, 5).empty());
    // With no lines the text is exactly empty, with no heading or line break left over.
    EXPECT_EQ(tip::BuildStatsText(none, 5, platform::TextLanguage::Default), "");
    EXPECT_EQ(tip::BuildEffectsText(none, 5, platform::TextLanguage::Default), "");
}

TEST(ItemTooltipValues, TheNameHasItsLevelFromLevelOneAndTheRarityNamesAreTheInventorysOwn) {
    ItemData item = ItemOf(ItemRarity::Legendary);
    item.itemName = "검";
    item.itemNameEn = "Sword";
    EXPECT_FALSE(tip::NameOf(item, 0, platform::TextLanguage::English).withLevel);
    EXPECT_TRUE(tip::NameOf(item, 1, platform::TextLanguage::English).withLevel);
    EXPECT_EQ(engine::ui::RichText::StripMarkup(tip::BuildNameText(item, 0, platform::TextLanguage::English)), "Sword");
    // The item has no Japanese name, so the Japanese text falls back to itemName. The markup is
    // stripped first because the level and the name are coloured apart.
    EXPECT_EQ(engine::ui::RichText::StripMarkup(tip::BuildNameText(item, 3, platform::TextLanguage::Japanese)), "+3 검");
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the rest of the type line free.
    EXPECT_EQ(tip::BuildTypeLine(item, platform::TextLanguage::English).rfind("Legendary", 0), 0u);
    EXPECT_EQ(game::InventoryUI::GetRarityDisplayName(ItemRarity::Legendary, "en"), "Legendary");
    // A rarity value outside the named ones gives an empty name instead of failing.
    EXPECT_EQ(game::InventoryUI::GetRarityDisplayName(static_cast<ItemRarity>(9), "en"), "");
}

TEST(ItemTooltipPlacement, ByPanelAndCanvasHeight) {
    struct Row {
        float panel, canvas, y;
    };
    // In the last row half of 900 is 450, so the blend term is zero and y stays 450. The 2500
    // panel gives 2500 - 960 + 20 = 1560.
    const Row rows[] = {
        {500.0f, 1920.0f, 450.0f}, {500.0f, 400.0f, 450.0f},  // at the fixed place on any canvas
        {1920.0f, 1920.0f, 960.0f},                            // as high as the canvas: H / 2
        {2500.0f, 1920.0f, 2500.0f - 960.0f + 20.0f},          // taller: its bottom 20 above the canvas's
        {900.0f, 1920.0f, 450.0f + (450.0f - 450.0f) * (300.0f / 1320.0f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.panel << " on " << row.canvas);
        EXPECT_EQ(tip::PlaceTooltipPanel(row.panel, row.canvas), row.y);
    }
    // Taking the panel's height from y gives its bottom edge: 1560 - 2500 = -940. The bottom of a
    // 1920 canvas measured from its centre is -960, so 20 remain below the panel.
    const float y = tip::PlaceTooltipPanel(2500.0f, 1920.0f);
    EXPECT_EQ(y - 2500.0f, -960.0f + 20.0f);
}

using ItemTooltipScreen = testing_support::InventoryScreenTest;

TEST_F(ItemTooltipScreen, TheSetBonusIsActiveByTheLastUsedHerosWornPiecesAlsoForAnotherHero) {
    const std::string active = std::string(tip::ColorText(tip::ColorRole::activeSet));
    const std::string inactive = std::string(tip::ColorText(tip::ColorRole::inactiveSet));
    const char* slots[] = {"Helmet", "Armor", "Boots"};
    const int ids[] = {601, 602, 603};
    for (int worn = 1; worn <= 3; ++worn) {
        SCOPED_TRACE(worn);
        json equipments = json::object();
        std::vector<json> items;
        for (int i = 0; i < 3; ++i) {
            if (i < worn) {
                // A worn piece is written twice, under the hero's equipments and as an inventory
                // item with its slot name, and the two must agree.
                equipments[slots[i]] = {{"itemUniqueId", ids[i]}, {"enhanceLevel", 0}};
                items.push_back(ItemJson(ids[i], 0, 0, slots[i]));
            } else {
                items.push_back(ItemJson(ids[i]));
            }
        }
        Load(PlayerNode({HeroJson(1, 0, {{"equipments", equipments}}), HeroJson(2)}, 0, 4, items));
        // The first hero wears the pieces and the second wears nothing, yet both passes expect the
        // same colours.
        for (const int hero : {0, 1}) {
            SCOPED_TRACE(hero);
            Ui().OpenInventoryForHero(hero);
            // Position 2 holds the boots, which are worn only in the third pass. In the second
            // pass the tooltip thus belongs to an unworn piece, while the tier of 2 is active and
            // the tier of 3 is not.
            Tooltip().Show(Inventory().Inventory().at(2));
            ASSERT_TRUE(Tooltip().IsShown());
            const std::string text = Tooltip().setBonusText->text();
            // Finds a tier by its colour tag directly followed by the bracket and the piece count,
            // and returns that colour. A tier that is absent gives "missing", which equals neither
            // colour and so fails the check.
            const auto tier = [&](int pieces) {
                return text.find("<color=" + active + ">[" + std::to_string(pieces)) != std::string::npos ? active
                       : text.find("<color=" + inactive + ">[" + std::to_string(pieces)) != std::string::npos
                           ? inactive
                           : std::string("missing");
            };
            EXPECT_EQ(tier(2), worn >= 2 ? active : inactive);
            EXPECT_EQ(tier(3), worn >= 3 ? active : inactive);
            EXPECT_EQ(UiDriver::VisibleText(std::string(game::InventoryPaths::TooltipPanel) + "/SetBonus/SetNameText"),
                      "Novice");
            Ui().CloseInventory();
        }
    }
}

TEST_F(ItemTooltipScreen, EmptySectionsAreHiddenAndTheLayoutPlacesThePanelTwoFramesLater) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(101)}));
    Open();
    Tap(0);
    const std::string panel(game::InventoryPaths::TooltipPanel);
    EXPECT_TRUE(UiDriver::IsShown(panel + "/Stats"));
    EXPECT_FALSE(UiDriver::IsShown(panel + "/Effects"));
    EXPECT_FALSE(UiDriver::IsShown(panel + "/Description"));
    EXPECT_FALSE(UiDriver::IsShown(panel + "/SetBonus"));
    auto& rect = UiDriver::Get<engine::ui::RectTransform>(panel);
    // Moving the panel to zero makes the later placement visible: it is still at zero after one
    // frame and placed after the second.
    rect.SetAnchoredPosition({0.0f, 0.0f});
    Step();
    EXPECT_EQ(rect.anchoredPosition().y, 0.0f);
    Step();
    EXPECT_EQ(rect.anchoredPosition().y, tip::PlaceTooltipPanel(rect.rect().height, 1920.0f));
    // Hiding a hidden tooltip tells nobody.
    Tooltip().Hide();
    Tap(0);
    // Unlike closing the inventory, this takes the tooltip away and leaves the cell selected. The
    // Hide that follows finds the tooltip already hidden, so the selection must survive it too.
    Tooltip().HideImmediate();
    EXPECT_NE(Ui().SelectedSlot(), nullptr);
    Tooltip().Hide();
    EXPECT_NE(Ui().SelectedSlot(), nullptr);
}

}  // namespace
