// The hero management screen driven through the UI driver on the real hub and the shipped
// catalogue: the detail panel's buttons, the skill, equipment and roster cells, the two
// confirmation popups' contents, and the flows of opening, changing, locking, expanding,
// selling, enhancing, learning and upgrading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/hero_processor.h"
#include "engine/ui/ui_driver.h"
#include "persistence/hero_roster_service.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/skill_types.h"
#include "ui/enhance_confirm_popup.h"
#include "ui/equipment_slot_ui.h"
#include "ui/hero_screen_texts.h"
#include "ui/hero_screen_world.h"
#include "ui/inventory_slot.h"
#include "ui/screen_texts.h"
#include "ui/simple_confirm_popup.h"
#include "ui/skill_slot_ui.h"
#include "ui/skill_tooltip.h"

namespace {

using engine::ui::UiDriver;
using game::HeroManagementPaths;
using game::SkillId;
using Paths = game::FieldScreenPaths;
using nlohmann::json;
using testing_support::HeroJson;
using testing_support::ItemJson;
using testing_support::PlayerNode;
using Buttons = std::vector<std::string>;
namespace texts = game::screen_texts;
namespace hero_texts = game::hero_texts;

using HeroScreen = testing_support::HeroScreenTest;

// The screen's handlers and the roster's skill maps take plain ints, so the ids are converted once
// here. The record's JSON has the same ids as string keys: "1" is HPRecovery and "6" is ToughBody.
constexpr int kHPRecovery = static_cast<int>(SkillId::HPRecovery);
constexpr int kStrike = static_cast<int>(SkillId::Strike);
constexpr int kToughBody = static_cast<int>(SkillId::ToughBody);
// The warrior's skill cells in catalogue order.
constexpr int kHPRecoveryCell = 0;
// Cell numbers are positions in the grid, not skill ids: TapSkill takes these, while the roster
// and the handlers take the ids above. Mixing them up still compiles, as both are ints.
constexpr int kStrikeCell = 1;
constexpr int kToughBodyCell = 2;

// Works on its own copy of the node. The level set here is the account's, which the learning rules
// compare; a hero's enhancement level is a separate field of the hero.
json WithProfileLevel(json node, int level) {
    node["profile"]["level"] = level;
    return node;
}

// Exact equality on all four channels, without a tolerance: the expected colours have to be the
// very values that were assigned, and a difference in alpha alone counts.
bool SameColor(const engine::Color& a, const engine::Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Taken together the rows give one rule for each button. Lock shows in every row; Change needs a
// hero that is not the current one; Enhance is missing at level 10 and for a locked or a sealed
// hero; Sell is missing for the current hero and for a locked one, while a sealed hero can still
// be sold.
TEST_F(HeroScreen, HeroButtonsFollowCurrentLockSealAndLevel) {
    struct Row {
        const char* name;
        bool current, locked, sealed;
        int level;
        Buttons shown;
        const game::LocalizedText* lockLabel;
    };
    const Row rows[] = {
        {"current at 10", true, false, false, 10, {"LockButton"}, &texts::LockLabel},
        {"current at 0", true, false, false, 0, {"LockButton", "EnhanceButton"}, &texts::LockLabel},
        {"current, locked", true, true, false, 3, {"LockButton"}, &texts::UnlockLabel},
        {"locked", false, true, false, 3, {"ChangeHeroButton", "LockButton"}, &texts::UnlockLabel},
        {"sealed", false, false, true, 0, {"ChangeHeroButton", "LockButton", "SellButton"}, &texts::LockLabel},
        {"other at 3", false, false, false, 3, {"ChangeHeroButton", "LockButton", "EnhanceButton", "SellButton"}, &texts::LockLabel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const json shown = HeroJson(1, row.level, {{"isLocked", row.locked}, {"isSealed", row.sealed}});
        // The second hero is there so that the current index can point away from hero 0, the one
        // under test.
        Load(PlayerNode({shown, HeroJson(2)}, row.current ? 0 : 1));
        Open();
        // Opening selects the current hero, which is hero 1 in half of the rows; the tap puts hero
        // 0 on the panel in all of them.
        TapHero(0);
        EXPECT_EQ(Panel().CurrentHeroIndex(), 0);
        // The whole list is compared, so a button that shows without being expected fails the row
        // just as a missing one does.
        EXPECT_EQ(ShownButtons(), row.shown);
        EXPECT_EQ(TextOf(HeroManagementPaths::InDetail("LockButton")), texts::Show(*row.lockLabel));
        Ui().CloseUI();
    }
}

// A learned skill can be upgraded below its maximum, and an active one also has the switch for
// automatic use. A skill not yet learned has the learn button when account level, enhancement and
// gold all suffice; each of the short rows misses exactly one of the three.
TEST_F(HeroScreen, SkillButtonsFollowLearnedLevelTypeAndTheLearningRequirements) {
    struct Row {
        const char* name;
        int cell;
        json skills;
        int accountLevel, enhanceLevel;
        std::int64_t gold;
        Buttons shown;
    };
    // The rows sit on both sides of each bound. Strike needs account level 3 and 2,000 gold, so
    // level 2 or 1,999 gold hides the button; ToughBody needs one enhancement, so 0 hides it and 1
    // shows it.
    const Row rows[] = {
        {"active below max", kHPRecoveryCell, {{"1", 3}}, 1, 0, 0, {"UpgradeSkillButton", "ToggleSkillButton"}},
        {"active at max", kHPRecoveryCell, {{"1", 10}}, 1, 0, 0, {"ToggleSkillButton"}},
        {"passive below max", kToughBodyCell, {{"6", 3}}, 1, 0, 0, {"UpgradeSkillButton"}},
        {"passive at max", kToughBodyCell, {{"6", 10}}, 1, 0, 0, {}},
        {"learnable", kStrikeCell, json::object(), 3, 0, 2000, {"LearnSkillButton"}},
        {"one gold short", kStrikeCell, json::object(), 3, 0, 1999, {}},
        {"account level short", kStrikeCell, json::object(), 2, 0, 100000, {}},
        {"enhancement short", kToughBodyCell, json::object(), 5, 0, 100000, {}},
        {"enhancement met", kToughBodyCell, json::object(), 5, 1, 100000, {"LearnSkillButton"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(WithProfileLevel(PlayerNode({HeroJson(1, row.enhanceLevel, {{"skills", row.skills}})}, 0, 4, {}, row.gold),
                              row.accountLevel));
        Open();
        TapSkill(row.cell);
        EXPECT_EQ(ShownButtons(), row.shown);
        TapSkill(row.cell);  // the selected skill again: back to the hero's buttons
        // -1 means that no skill is selected, and the hero's own buttons come back with it.
        EXPECT_EQ(Panel().SelectedSkillId(), -1);
        EXPECT_TRUE(UiDriver::IsShown(HeroManagementPaths::InDetail("LockButton")));
        Ui().CloseUI();
    }
}

TEST_F(HeroScreen, SkillCellsShowLevelBorderLockAndAutomaticUse) {
    Load(PlayerNode({HeroJson(1)}));
    const game::HeroInfo* warrior = game::HeroManager::Instance()->GetHeroData(1);
    ASSERT_NE(warrior, nullptr);
    const game::LearnableSkill& active = *warrior->SkillData()->GetLearnableSkill(SkillId::HPRecovery);
    const game::LearnableSkill& passive = *warrior->SkillData()->GetLearnableSkill(SkillId::ToughBody);
    // A copy of the active entry with a lower maximum. At level 5 it has to read MAX, which shows
    // that the cell takes the limit from the entry and not from a fixed 10.
    game::LearnableSkill shortActive = active;
    shortActive.maxSkillLevel = 5;

    // The cell stands under an object of its own, apart from the screen, and is driven through its
    // setters, so what the checks see comes from those calls.
    game::SkillSlotUI& cell = game::SkillSlotUI::Build(engine::GameObject::Create("Cells").transform(), 0);
    // A read-only view of the same cell: the expected colours are read from its own fields, so
    // changing one of them does not break the rows.
    const game::SkillSlotUI& c = cell;
    // The icon of a skill not yet learned is dimmed to this grey; the learned ones are drawn in
    // white.
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    const engine::Color autoOff{1.0f, 0.27f, 0.27f, 1.0f};
    struct Row {
        const char* name;
        const game::LearnableSkill* entry;  // null: by id
        int level;
        bool learned, autoUse, selected;
        std::string levelText;
        engine::Color levelColor, border;
        bool lock;
        std::string autoMark;  // empty: hidden
        engine::Color autoColor, icon;
    };
    // The rows fix which border wins: the selected one over the passive one, the maximum's over
    // the active one, and the normal one while the skill is not learned. The automatic mark needs
    // a learned active skill: the first row and the passive rows have automatic use on and still
    // show no mark. Given by id alone, HPRecovery at 9 counts as active and below its maximum.
    const Row rows[] = {
        {"not learned", &active, 0, false, true, false, "", {}, c.normalBorderColor, true, "", {}, grey},
        {"active", &active, 3, true, true, false, "Lv.3", game::SkillSlotUI::kLearnedLevelColor, c.activeBorderColor, false, "AUTO",
         game::SkillSlotUI::kAutoOnColor, engine::Color::white()},
        {"active off", &active, 3, true, false, false, "Lv.3", game::SkillSlotUI::kLearnedLevelColor, c.activeBorderColor, false,
         "OFF", autoOff, engine::Color::white()},
        {"active at 10", &active, 10, true, true, false, "MAX", game::SkillSlotUI::kMaxLevelTextColor, c.maxLevelBorderColor, false,
         "AUTO", game::SkillSlotUI::kAutoOnColor, engine::Color::white()},
        {"entry's max 5", &shortActive, 5, true, true, false, "MAX", game::SkillSlotUI::kMaxLevelTextColor, c.maxLevelBorderColor,
         false, "AUTO", game::SkillSlotUI::kAutoOnColor, engine::Color::white()},
        {"by id at 9", nullptr, 9, true, true, false, "Lv.9", game::SkillSlotUI::kLearnedLevelColor, c.activeBorderColor, false,
         "AUTO", game::SkillSlotUI::kAutoOnColor, engine::Color::white()},
        {"passive", &passive, 3, true, true, false, "Lv.3", game::SkillSlotUI::kLearnedLevelColor, c.passiveBorderColor, false, "",
         {}, engine::Color::white()},
        {"passive selected", &passive, 3, true, true, true, "Lv.3", game::SkillSlotUI::kLearnedLevelColor, c.selectedBorderColor,
         false, "", {}, engine::Color::white()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied first, so that a lock, a mark or a level text left by the row before cannot pass
        // for this row's result.
        cell.SetEmpty();
        if (row.entry != nullptr) {
            cell.SetSkill(row.entry, row.level, row.learned, row.autoUse);
        } else {
            cell.SetSkill(kHPRecovery, row.level, row.learned, row.autoUse);
        }
        cell.SetSelected(row.selected);
        EXPECT_EQ(cell.skillLevelText->text(), row.levelText);
        if (!row.levelText.empty()) {
            // The colour is compared only where there is a text; the row without one carries a
            // default colour that means nothing.
            EXPECT_TRUE(SameColor(cell.skillLevelText->color(), row.levelColor));
        }
        EXPECT_TRUE(SameColor(cell.borderImage->color(), row.border));
        EXPECT_EQ(cell.lockIcon->gameObject().activeSelf(), row.lock);
        EXPECT_EQ(cell.autoUseText->gameObject().activeSelf(), !row.autoMark.empty());
        if (!row.autoMark.empty()) {
            EXPECT_EQ(cell.autoUseText->text(), row.autoMark);
            EXPECT_TRUE(SameColor(cell.autoUseText->color(), row.autoColor));
        }
        EXPECT_TRUE(SameColor(cell.skillIconImage->color(), row.icon));
        EXPECT_TRUE(SameColor(cell.backgroundImage->color(), c.normalBackgroundColor));
    }
    // Deselecting a learned passive below its maximum gives back the passive border.
    cell.SetSelected(false);
    EXPECT_TRUE(SameColor(cell.borderImage->color(), c.passiveBorderColor));
    cell.SetEmpty();
    EXPECT_TRUE(SameColor(cell.backgroundImage->color(), c.emptyBackgroundColor));
    EXPECT_FALSE(cell.lockIcon->gameObject().activeSelf());
    // An empty cell reports skill id 0, unlike the panel, which reports -1 when no skill is
    // selected.
    EXPECT_EQ(cell.GetSkillId(), 0);
}

// Level 0 hides the enhancement text and level 1 already reads "+1". An item the catalogue lacks
// leaves the cell as if nothing were worn, whatever its level: 999999 at level 3 shows no "+3", no
// item and the empty border.
TEST_F(HeroScreen, EquipmentCellsShowLevelFromOneRarityBorderAndTheEmptySlotForUnknownItems) {
    Load(PlayerNode({HeroJson(1)}));
    game::EquipmentSlotUI& cell =
        game::EquipmentSlotUI::Build(engine::GameObject::Create("Cells").transform(), game::EquipmentSlot::MainWeapon);
    const game::EquipmentSlotUI& c = cell;
    struct Row {
        int item, level;
        bool filled;
        std::string levelText;  // empty: hidden
        engine::Color border;
    };
    const Row rows[] = {
        {101, 0, true, "", c.normalRarityColor},          {101, 1, true, "+1", c.normalRarityColor},
        {201, 7, true, "+7", c.rareRarityColor},          {301, 2, true, "+2", c.legendaryRarityColor},
        {401, 0, true, "", c.mythicRarityColor},          {999999, 3, false, "", game::EquipmentSlotUI::kEmptyBorderColor},
    };
    for (const Row& row : rows) {
        // Item and level packed into one number to name the row in a failure: item 201 at +7 is
        // 20107.
        SCOPED_TRACE(row.item * 100 + row.level);
        // The cell is not emptied between rows, so the unknown item at the end also has to clear
        // the mythic one shown before it.
        cell.SetEquipment(game::EquipmentData{row.item, row.level});
        EXPECT_EQ(cell.Equipment().has_value(), row.filled);
        EXPECT_EQ(cell.enhanceLevelText->gameObject().activeSelf(), !row.levelText.empty());
        if (!row.levelText.empty()) {
            EXPECT_EQ(cell.enhanceLevelText->text(), row.levelText);
        }
        // The slot's name stands in the cell just while no item does.
        EXPECT_EQ(cell.slotNameText->gameObject().activeSelf(), !row.filled);
        EXPECT_TRUE(SameColor(cell.rarityBorderImage->color(), row.border));
        EXPECT_TRUE(SameColor(cell.backgroundImage->color(), row.filled ? c.equippedSlotColor : c.emptySlotColor));
    }
}

TEST_F(HeroScreen, RosterCellsShowSealSelectionEnhancementAndBlankForUnknownKinds) {
    // Four heroes under a limit of 6. Kinds 1, 11 and 21 have the common, rare and legendary
    // frames, and 99999 is a kind the catalogue lacks, so the six cells cover a plain, an
    // enhanced, a sealed and an unknown hero and two empty slots.
    Load(PlayerNode({HeroJson(1), HeroJson(11, 4), HeroJson(21, 0, {{"isSealed", true}}), HeroJson(99999, 2)}, 0, 6));
    Open();
    ASSERT_EQ(Grid().Slots().size(), 6u) << "one cell per slot of the limit";
    const std::string& knight = game::HeroManager::Instance()->GetHeroData(1)->DisplayName();
    const std::string& rare = game::HeroManager::Instance()->GetHeroData(11)->DisplayName();
    const std::string& legend = game::HeroManager::Instance()->GetHeroData(21)->DisplayName();
    const game::HeroSlot& c = Cell(0);
    struct Row {
        int index;
        std::string name;
        engine::Color frame;
        bool frameShown, current;
    };
    // The name takes one of three forms: plain at level 0, with the level at 4, and with the
    // sealed label for a sealed hero. The unknown kind has neither a name nor a frame.
    const Row rows[] = {
        {0, knight, game::HeroSlot::kCommonFrameColor, true, true},
        {1, hero_texts::FormatEnhancedName(4, rare), game::HeroSlot::kRareFrameColor, true, false},
        {2, hero_texts::FormatSealedName(hero_texts::SealedLabel.defaultText, legend), game::HeroSlot::kLegendaryFrameColor, true, false},
        {3, "", {}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        TapHero(row.index);
        EXPECT_EQ(Ui().SelectedHeroIndex(), row.index) << "a blank cell still selects its hero";
        game::HeroSlot& cell = Cell(row.index);
        EXPECT_EQ(cell.heroNameText->text(), row.name);
        EXPECT_EQ(cell.rarityFrameImage->enabled(), row.frameShown);
        if (row.frameShown) {
            EXPECT_TRUE(SameColor(cell.rarityFrameImage->color(), row.frame));
        }
        EXPECT_EQ(cell.currentHeroIndicator->activeSelf(), row.current);
        EXPECT_TRUE(cell.selectedIndicator->activeSelf());
        const bool sealed = row.index == 2;
        // A sealed cell keeps its sealed background even while selected, so the selection has to
        // be read from the indicator checked above.
        EXPECT_TRUE(SameColor(cell.backgroundImage->color(), sealed ? c.sealedBgColor : c.selectedBgColor));
        // The combat power goes with the frame: both are missing for the kind the catalogue lacks.
        EXPECT_EQ(cell.combatPowerText->text().empty(), !row.frameShown);
    }
    EXPECT_FALSE(Cell(0).selectedIndicator->activeSelf()) << "the highlight moved";
    EXPECT_TRUE(SameColor(Cell(0).backgroundImage->color(), c.normalBgColor));
    // The empty cells after the roster: dimmed, labelled, and a tap does nothing.
    for (int i : {4, 5}) {
        EXPECT_TRUE(Cell(i).IsEmpty());
        EXPECT_EQ(Cell(i).backgroundImage->color().a, 0.5f);
        EXPECT_EQ(Cell(i).classNameText->text(), texts::Show(hero_texts::EmptySlot));
        TapHero(i);
        // Hero 3 was the last one tapped in the loop above, and the taps on empty cells leave it
        // selected.
        EXPECT_EQ(Ui().SelectedHeroIndex(), 3);
    }
}

TEST_F(HeroScreen, TheGridHasACellPerSlotOfTheLimitOnlyAndEachRebuildScrollsToTheTop) {
    std::vector<json> heroes;
    // The remainder keeps the kinds within 1 to 9: the tenth hero, i = 9, is of kind 1 again.
    // Twelve heroes are two more than the limit of 10 set below.
    for (int i = 0; i < 12; ++i) heroes.push_back(HeroJson(1 + i % 9));
    Load(PlayerNode(heroes, 0, 10));
    Open();
    ASSERT_EQ(Grid().Slots().size(), 10u) << "the two heroes beyond the limit have no cell";
    EXPECT_FALSE(Cell(9).IsEmpty());
    engine::ui::ScrollRect& scroll = *Grid().scrollRect;
    // 0 is the bottom and 1 the top. The grid is scrolled down first, so the return to 1 has to
    // come from the rebuild. The assertion makes sure that the content is tall enough to scroll;
    // otherwise the last check would prove nothing.
    scroll.SetVerticalNormalizedPosition(0.0f);
    ASSERT_LT(scroll.verticalNormalizedPosition(), 1.0f) << "three rows of cells scroll";
    TapButton("LockButton");  // a lock rebuilds the grid
    EXPECT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
}

TEST_F(HeroScreen, TheEnhancementPopupShowsRateColourAndWarningByRarityAndLevel) {
    struct Row {
        int kind, level;
        std::string rate;
        engine::Color color;
        const game::LocalizedText* warning;
    };
    const engine::Color green = game::EnhanceConfirmPopup::kHighRateColor;
    const engine::Color orange = game::EnhanceConfirmPopup::kMiddleRateColor;
    const engine::Color red = game::EnhanceConfirmPopup::kLowRateColor;
    // At level 0 the warning is EnhanceWarningFirst. EnhanceWarningSafe follows, still in use at
    // level 2 for kind 1 and at level 1 for kind 21, and the rarity's own warning begins one level
    // later, at 3 and at 2. Kind 31 has its rarity's warning at level 1 already. The colour is
    // green at 85, orange from 79 down to 50 and red from 44 down.
    const Row rows[] = {
        {1, 0, "85.00%", green, &hero_texts::EnhanceWarningFirst},  {1, 2, "79.00%", orange, &hero_texts::EnhanceWarningSafe},
        {1, 3, "50.00%", orange, &hero_texts::EnhanceWarningCommon}, {1, 4, "44.00%", red, &hero_texts::EnhanceWarningCommon},
        {11, 0, "75.00%", orange, &hero_texts::EnhanceWarningFirst}, {11, 5, "26.00%", red, &hero_texts::EnhanceWarningRare},
        {21, 1, "62.00%", orange, &hero_texts::EnhanceWarningSafe},  {21, 2, "30.00%", red, &hero_texts::EnhanceWarningLegendary},
        {31, 1, "20.00%", red, &hero_texts::EnhanceWarningMythic},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind * 100 + row.level);
        // The hero to enhance stands at index 1 behind a current hero of another kind, so the
        // popup has to take its figures from the selected hero and not from the current one.
        Load(PlayerNode({HeroJson(2), HeroJson(row.kind, row.level)}, 0, 4, {}, 10'000'000));
        Open();
        TapHero(1);
        TapButton("EnhanceButton");
        ASSERT_TRUE(UiDriver::IsShown(Paths::EnhancePopup));
        // The rate is looked for inside the text, which may carry a label around it; on a failure
        // the whole text is printed.
        EXPECT_NE(TextOf(Paths::EnhancePopupSuccessRate).find(row.rate), std::string::npos) << TextOf(Paths::EnhancePopupSuccessRate);
        EXPECT_TRUE(SameColor(UiDriver::Get<engine::ui::Text>(Paths::EnhancePopupSuccessRate).color(), row.color));
        EXPECT_EQ(TextOf(Paths::EnhancePopupWarning), texts::Show(*row.warning));
        UiDriver::Click(Paths::EnhancePopupCancel);
        Ui().CloseUI();
    }
}

TEST_F(HeroScreen, TheUpgradePopupChargesGoldPerLevelTimesTheLevel) {
    Load(PlayerNode({HeroJson(1, 0, {{"skills", {{"1", 1}}}})}));
    Open();
    // A copy, so that each row can set its own decrease per level without touching the catalogue's
    // entry.
    game::LearnableSkill entry = *game::HeroManager::Instance()->GetHeroData(1)->SkillData()->GetLearnableSkill(SkillId::HPRecovery);
    ASSERT_EQ(entry.goldPerLevel, 500);
    struct Row {
        int level;
        float decrease;
        std::string cost, rate;
        engine::Color color;
    };
    // The cost is 500 times the level, and the rate is 100 less the decrease times the level: 4 x
    // 5 leaves 80 and 6 x 10 leaves 40. The last row shows the lower bound, as 8 x 10 would leave
    // 20 and the popup reads 30. With the enhancement rows above, the green colour ends between 80
    // and 79.
    const Row rows[] = {
        {1, 5, "500", "95.00%", game::EnhanceConfirmPopup::kHighRateColor},
        {4, 5, "2,000", "80.00%", game::EnhanceConfirmPopup::kHighRateColor},
        {5, 5, "2,500", "75.00%", game::EnhanceConfirmPopup::kMiddleRateColor},
        {6, 10, "3,000", "40.00%", game::EnhanceConfirmPopup::kLowRateColor},
        {8, 10, "4,000", "30.00%", game::EnhanceConfirmPopup::kLowRateColor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        entry.successRateDecreasePerLevel = row.decrease;
        // The handler is called directly with the row's level, although the hero's stored skill
        // stays at level 1. The popup's texts therefore have to come from the arguments and not
        // from the record.
        Ui().OnSkillUpgradeButtonClicked(0, kHPRecovery, row.level, 10, entry.goldPerLevel, entry.GetUpgradeSuccessRate(row.level));
        EXPECT_EQ(TextOf(Paths::EnhancePopupAmount), row.cost);
        EXPECT_NE(TextOf(Paths::EnhancePopupSuccessRate).find(row.rate), std::string::npos);
        EXPECT_TRUE(SameColor(UiDriver::Get<engine::ui::Text>(Paths::EnhancePopupSuccessRate).color(), row.color));
        EXPECT_EQ(TextOf(Paths::EnhancePopupWarning),
                  texts::Show(row.level == 1 ? hero_texts::UpgradeWarningFirst : hero_texts::UpgradeWarningHigher));
        EXPECT_EQ(TextOf(Paths::EnhancePopupCurrentLevel), texts::FormatLevel(row.level));
    }
    // The product is a 32-bit one.
    EXPECT_EQ(game::HeroManagementUI::UpgradeCost(1 << 30, 2), -2147483648LL);
    EXPECT_EQ(game::HeroManagementUI::UpgradeCost(500, 3), 1500);
}

// ---- Flows -----------------------------------------------------------------------------------

TEST_F(HeroScreen, OpeningSelectsTheCurrentHeroOrTheFirstOrNone) {
    struct Row {
        int heroes, current, selected;
    };
    // Three cases: a valid current index is selected as it is; 7 lies outside a roster of three,
    // so the first hero is taken; an empty roster gives -1, and the detail section stays hidden.
    for (const Row row : {Row{3, 1, 1}, Row{3, 7, 0}, Row{0, 0, -1}}) {
        SCOPED_TRACE(row.current);
        std::vector<json> heroes;
        for (int i = 0; i < row.heroes; ++i) heroes.push_back(HeroJson(1 + i));
        Load(PlayerNode(heroes, row.current));
        Open();
        EXPECT_TRUE(Ui().IsOpen());
        EXPECT_EQ(Ui().SelectedHeroIndex(), row.selected);
        EXPECT_EQ(UiDriver::IsShown(HeroManagementPaths::DetailSection), row.selected >= 0);
        if (row.selected >= 0) {
            EXPECT_EQ(Panel().CurrentHeroIndex(), row.selected);
            EXPECT_EQ(Grid().SelectedIndex(), row.selected);
            EXPECT_FALSE(TextOf(HeroManagementPaths::StatsText).empty());
        }
        // The record is built without naming a limit, and the count shows the default of 4.
        EXPECT_EQ(TextOf(HeroManagementPaths::HeroCountText), hero_texts::FormatHeroCount(row.heroes, 4));
        UiDriver::Click(HeroManagementPaths::CloseButton);
        EXPECT_FALSE(Ui().IsOpen());
        EXPECT_EQ(Ui().SelectedHeroIndex(), row.selected) << "the selection survives closing";
    }
}

TEST_F(HeroScreen, AChangeIsRefusedWhileTheFieldChangesOrItsHeroIsDeadElseSavesChangesAndWaits) {
    Load(PlayerNode({HeroJson(1), HeroJson(2)}, 0));
    testing_support::StandInField& field = AddField();
    game::HeroProcessor* local = field.SpawnLocalHero(Roster().HeroAt(0), 0, {});
    ASSERT_NE(local, nullptr);
    Step();
    Open();
    TapHero(1);

    // First reason: the field is busy with another change. The current index and the field's count
    // stay as they were, and the refusal shows in the log alone.
    field.changing = true;
    TapButton("ChangeHeroButton");
    EXPECT_EQ(Roster().LastUsedHeroIndex(), 0);
    EXPECT_EQ(field.changes, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "changing"), 1);

    field.changing = false;
    // Second reason: the flag is cleared above, so the dead hero alone blocks the change. The
    // damage is meant to exceed any HP the hero could have, and the assertion confirms it.
    local->TakeDamage(1'000'000, nullptr, game::DamageType::Normal, false, false);
    ASSERT_TRUE(local->IsDead());
    TapButton("ChangeHeroButton");
    EXPECT_EQ(Roster().LastUsedHeroIndex(), 0);
    // The refusal comes before the save, so the state of a dead hero is not written.
    EXPECT_EQ(field.heroStateSaves, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "dead"), 1);
    EXPECT_EQ(Ui().SelectedHeroIndex(), 1) << "the selection stays";

    // A living hero: the state is saved, the field changes, and the grid follows a change that
    // has ended at once.
    engine::Destroy(local->gameObject());
    // The frame lets the destroyed hero leave, after which neither reason for a refusal is left.
    Step();
    TapButton("ChangeHeroButton");
    EXPECT_EQ(field.heroStateSaves, 1);
    EXPECT_EQ(field.changes, 1);
    EXPECT_EQ(Roster().LastUsedHeroIndex(), 1);
    EXPECT_TRUE(Cell(1).currentHeroIndicator->activeSelf()) << "the change had ended: the grid follows at once";
    // Hero 1 is the current one now, so its change and sell buttons are gone.
    EXPECT_EQ(ShownButtons(), (Buttons{"LockButton", "EnhanceButton"}));
}

TEST_F(HeroScreen, TheGridWaitsForTheFieldsChangeAtMostThreeSeconds) {
    Load(PlayerNode({HeroJson(1), HeroJson(2)}, 0));
    testing_support::StandInField& field = AddField();
    // With this set, the field is still changing after the tap, until the test clears the flag
    // itself.
    field.busyAfterChange = true;
    Open();
    TapHero(1);
    TapButton("ChangeHeroButton");
    // The roster moves to the new hero at once; what waits for the field is the mark in the grid.
    EXPECT_EQ(Roster().LastUsedHeroIndex(), 1);
    Step(3);
    EXPECT_FALSE(Cell(1).currentHeroIndicator->activeSelf()) << "the grid waits for the field";
    field.changing = false;
    Step();
    EXPECT_TRUE(Cell(1).currentHeroIndicator->activeSelf());

    // A change that never ends: the grid is rebuilt once 3 s have passed.
    TapHero(0);
    // busyAfterChange is still set, so this change starts a second wait, and this time the test
    // does not end it. 2.75 s is just inside the limit, and the further 0.5 s goes past it.
    TapButton("ChangeHeroButton");
    RunUntil(Now() + 2.75);
    EXPECT_FALSE(Cell(0).currentHeroIndicator->activeSelf());
    RunUntil(Now() + 0.5);
    EXPECT_TRUE(Cell(0).currentHeroIndicator->activeSelf()) << "but no longer than 3 s";
}

// No field is added here, so there is no busy state or dead hero to ask about and no change to
// wait for: the mark moves within the tap itself.
TEST_F(HeroScreen, WithoutAFieldTheChangeRefreshesTheGridAtOnce) {
    Load(PlayerNode({HeroJson(1), HeroJson(2)}, 0));
    Open();
    TapHero(1);
    TapButton("ChangeHeroButton");
    EXPECT_EQ(Roster().LastUsedHeroIndex(), 1);
    EXPECT_TRUE(Cell(1).currentHeroIndicator->activeSelf());
    EXPECT_FALSE(Cell(0).currentHeroIndicator->activeSelf());
}

TEST_F(HeroScreen, TheLockFlipsAtOnceAndIsWrittenWithTheQueue) {
    Load(PlayerNode({HeroJson(1), HeroJson(2)}, 0));
    Open();
    TapHero(1);
    TapButton("LockButton");
    EXPECT_TRUE(Roster().HeroAt(1)->isLocked);
    EXPECT_TRUE(Cell(1).lockedIcon->activeSelf());
    // The lock takes the enhance and sell buttons away, as in the "locked" row of the button test.
    EXPECT_EQ(ShownButtons(), (Buttons{"ChangeHeroButton", "LockButton"}));
    EXPECT_EQ(TextOf(HeroManagementPaths::InDetail("LockButton")), texts::Show(texts::UnlockLabel));
    // The frames give a write made at once the time to arrive; without them the next check would
    // pass for the wrong reason.
    Step(2);
    EXPECT_NE(Stored("heroes/1/isLocked"), true) << "queued, not written at once";
    // Saving sends what is queued, and the two frames after it let the write reach the store
    // before it is read.
    Hub().SaveGameData();
    Step(2);
    EXPECT_EQ(Stored("heroes/1/isLocked"), true);
}

TEST_F(HeroScreen, ExpansionAsksForTheNewLimitAndBuysOneSlot) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {}, 1'000'000));
    Open();
    UiDriver::Click(HeroManagementPaths::ExpandButton);
    ASSERT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_EQ(TextOf(Paths::SimplePopupMessage), hero_texts::FormatExpansionQuestion(5));
    // Asked before the confirmation, while the roster still has 4 slots: this is the price that
    // the popup shows and the purchase takes.
    const std::int64_t cost = game::HeroRosterService::GetSlotExpandCost(&Roster());
    EXPECT_EQ(TextOf(Paths::SimplePopupAmount), texts::FormatAmount(cost));
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_EQ(Gold(), 1'000'000 - cost);
    EXPECT_EQ(Grid().Slots().size(), 5u);
    EXPECT_EQ(TextOf(HeroManagementPaths::HeroCountText), hero_texts::FormatHeroCount(1, 5));

    // Short of gold: the warning, and nothing bought.
    ASSERT_TRUE(Hub().ResourceManager()->TryPurchase(Gold(), 0));
    // The whole balance has just been spent. The popup opens all the same, and the shortage
    // appears on confirming.
    UiDriver::Click(HeroManagementPaths::ExpandButton);
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_EQ(TextOf(Paths::SimplePopupAmount), texts::Show(texts::NotEnoughGold));
    EXPECT_EQ(Roster().MaxHeroCount(), 5);
    UiDriver::Click(Paths::SimplePopupCancel);

    // At 100 slots nothing opens.
    Load(PlayerNode({HeroJson(1)}, 0, 100, {}, 1'000'000));
    Open();
    UiDriver::Click(HeroManagementPaths::ExpandButton);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
}

TEST_F(HeroScreen, AfterSellingAHeroBeforeTheCurrentOneThePanelShowsTheCurrentHeroAtItsNewIndex) {
    // Item 101 at +2, worn by the hero at index 1, who is the current one. Selling hero 0 moves
    // that hero down to index 0, and the item's hero index has to move with it, or the panel would
    // show an empty slot.
    const json worn = ItemJson(101, 2, 1, "MainWeapon");
    Load(PlayerNode({HeroJson(2, 1), HeroJson(1), HeroJson(3)}, 1, 4, {worn}));
    Open();
    TapHero(0);
    TapButton("SellButton");
    ASSERT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
    const std::string name = game::HeroManager::Instance()->GetHeroData(2)->DisplayName();
    // The 1 is the enhancement level of the hero being sold, not its index.
    EXPECT_EQ(TextOf(Paths::SimplePopupMessage), hero_texts::FormatSaleQuestion(name, 1));
    // Read just before the confirmation; the test asks for a gain and leaves the price itself
    // open.
    const std::int64_t gold = Gold();
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_GT(Gold(), gold);
    ASSERT_EQ(Roster().HeroCount(), 2);
    EXPECT_EQ(Roster().LastUsedHeroIndex(), 0);
    EXPECT_EQ(Ui().SelectedHeroIndex(), 0);
    // The index alone would not tell, as the sold hero also had index 0. The kind shows that this
    // is the former current hero.
    EXPECT_EQ(Panel().CurrentHeroData()->heroUniqueId, 1);
    const auto& weapon = UiDriver::Get<game::EquipmentSlotUI>(HeroManagementPaths::InDetail("Equipment/MainWeapon"));
    ASSERT_TRUE(weapon.Equipment().has_value()) << "the current hero's item followed it";
    EXPECT_EQ(weapon.Equipment()->itemUniqueId, 101);
    EXPECT_EQ(weapon.enhanceLevelText->text(), "+2");
    EXPECT_TRUE(Cell(0).currentHeroIndicator->activeSelf());
    EXPECT_EQ(TextOf(HeroManagementPaths::HeroCountText), hero_texts::FormatHeroCount(2, 4));
}

TEST_F(HeroScreen, EnhancementSucceedsLowersOrSealsAsTheDrawsFall) {
    struct Row {
        const char* name;
        std::initializer_list<double> draws;
        int level;
        bool sealed;
    };
    // The first draw decides the success, at a rate of 50% for kind 1 at level 3, so 0.1 succeeds
    // and 0.9 fails. After a failure the second draw decides what is lost: 0.9 lowers the level
    // from 3 to 2, and 0.1 seals the hero and puts the level to 0.
    const Row rows[] = {{"success", {0.1}, 4, false}, {"decrease", {0.9, 0.9}, 2, false}, {"seal", {0.9, 0.1}, 0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(PlayerNode({HeroJson(2), HeroJson(1, 3)}, 0, 4, {}, 1'000'000));
        Open();
        TapHero(1);
        TapButton("EnhanceButton");
        // Taken before the attempt, because the price is asked of the hero's record and the
        // attempt changes its level.
        const std::int64_t cost = game::HeroRosterService::GetEnhanceCost(Roster().HeroAt(1).get());
        // Scripted right before the confirmation, so that the draws go to the attempt and not to
        // something loaded or opened earlier.
        Script(row.draws);
        UiDriver::Click(Paths::EnhancePopupConfirm);
        EXPECT_FALSE(UiDriver::IsShown(Paths::EnhancePopup));
        // The cost is paid whatever the outcome, also when the hero is sealed.
        EXPECT_EQ(Gold(), 1'000'000 - cost);
        EXPECT_EQ(Roster().HeroAt(1)->enhanceLevel, row.level);
        EXPECT_EQ(Roster().HeroAt(1)->isSealed, row.sealed);
        EXPECT_EQ(Panel().CurrentHeroData()->enhanceLevel, row.level);
        const std::string& name = game::HeroManager::Instance()->GetHeroData(1)->DisplayName();
        EXPECT_EQ(Cell(1).heroNameText->text(), row.sealed ? hero_texts::FormatSealedName(hero_texts::SealedLabel.defaultText, name)
                                                           : hero_texts::FormatEnhancedName(row.level, name));
        // A sealed hero cannot be enhanced further, so the button goes; after the other two
        // outcomes it stays.
        EXPECT_EQ(UiDriver::IsShown(HeroManagementPaths::InDetail("EnhanceButton")), !row.sealed);
        Ui().CloseUI();
    }
}

TEST_F(HeroScreen, AnotherHeroOfTheSameKindEnhancedElsewhereLeavesTheSelectionAlone) {
    Load(PlayerNode({HeroJson(1, 2), HeroJson(1, 0)}, 0, 4, {}, 1'000'000));
    Open();
    ASSERT_EQ(Ui().SelectedHeroIndex(), 0);
    // Both heroes are of kind 1, so the kind cannot tell which of them was enhanced. The draw of
    // 0.0 makes the attempt on index 1 succeed while index 0 is the selected one.
    Script({0.0});
    (void)Roster().EnhanceHero(1);
    ASSERT_EQ(Roster().HeroAt(1)->enhanceLevel, 1);
    EXPECT_EQ(Ui().SelectedHeroData(), Roster().HeroAt(0)) << "the selected record is still the selected hero's";
    EXPECT_EQ(Panel().CurrentHeroData(), Roster().HeroAt(0));
    // Level 2 is the selected hero's own. A panel that had followed the other hero by its kind
    // would read 1 here.
    EXPECT_EQ(Panel().CurrentHeroData()->enhanceLevel, 2);
}

TEST_F(HeroScreen, RefusedLearningShowsItsReasonOnThePopup) {
    struct Row {
        const char* name;
        int skill, accountLevel, enhanceLevel;
        std::int64_t gold;
        std::string warning;
    };
    // Each row breaks a single rule. The last one has level, enhancement and gold in plenty, but
    // ToxicCloud is not among the skills of kind 1, which gives the general failure text.
    const Row rows[] = {
        {"account level", kStrike, 2, 0, 100000, hero_texts::FormatRequiredAccountLevel(3)},
        {"enhancement", kToughBody, 5, 0, 100000, hero_texts::FormatRequiredEnhanceLevel(1)},
        {"gold", kStrike, 3, 0, 1999, texts::Show(texts::NotEnoughGold)},
        {"not the kind's", static_cast<int>(SkillId::ToxicCloud), 10, 5, 100000, texts::Show(hero_texts::LearnFailed)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(WithProfileLevel(PlayerNode({HeroJson(1, row.enhanceLevel)}, 0, 4, {}, row.gold), row.accountLevel));
        Open();
        // Called directly, because the button is hidden while a requirement is not met. The
        // handler opens the popup without judging the request; the refusal comes with the
        // confirmation, and the popup stays open to show it.
        Ui().OnSkillLearnButtonClicked(0, row.skill, 2000);
        UiDriver::Click(Paths::SimplePopupConfirm);
        EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
        EXPECT_EQ(TextOf(Paths::SimplePopupAmount), row.warning);
        EXPECT_FALSE(Roster().HeroAt(0)->skills.contains(row.skill));
        EXPECT_EQ(Gold(), row.gold);
        UiDriver::Click(Paths::SimplePopupCancel);
        Ui().CloseUI();
    }
}

TEST_F(HeroScreen, LearningAnActiveRedrawsItsCellAPassiveTheWholePanel) {
    // Account level 5, one enhancement and 100,000 gold are enough for both skills, so the two
    // learnings differ only in the kind of skill.
    Load(WithProfileLevel(PlayerNode({HeroJson(1, 1)}, 0, 4, {}, 100000), 5));
    Open();
    // Kept as the baseline for both halves: learning the active skill must leave this text as it
    // is, and learning the passive one must change it.
    const std::string statsBefore = TextOf(HeroManagementPaths::StatsText);

    TapSkill(kStrikeCell);
    TapButton("LearnSkillButton");
    EXPECT_EQ(TextOf(Paths::SimplePopupAmount), "2,000");
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_EQ(Gold(), 98000);
    EXPECT_EQ(Roster().HeroAt(0)->skills.at(kStrike), 1);
    EXPECT_EQ(Panel().SelectedSkillId(), kStrike) << "only the cell and the buttons";
    EXPECT_EQ(ShownButtons(), (Buttons{"UpgradeSkillButton", "ToggleSkillButton"}));
    EXPECT_EQ(Panel().SelectedSkillSlot()->skillLevelText->text(), "Lv.1");
    EXPECT_TRUE(SameColor(Panel().SelectedSkillSlot()->borderImage->color(), Panel().SelectedSkillSlot()->selectedBorderColor))
        << "the redrawn cell is still the selected one";
    EXPECT_EQ(TextOf(HeroManagementPaths::StatsText), statsBefore);

    TapSkill(kToughBodyCell);
    TapButton("LearnSkillButton");
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_EQ(Roster().HeroAt(0)->skills.at(kToughBody), 1);
    EXPECT_NE(TextOf(HeroManagementPaths::StatsText), statsBefore) << "a passive changes the stats";
    EXPECT_EQ(Panel().SelectedSkillId(), -1) << "the whole panel was shown again";
    // The whole panel's redraw drops the skill selection and restores it a frame later, so the
    // step has to come between the two checks.
    Step();
    EXPECT_EQ(Panel().SelectedSkillId(), kToughBody) << "and the skill selected again a frame later";
    // A passive skill has no switch for automatic use, so the upgrade button stands alone.
    EXPECT_EQ(ShownButtons(), Buttons{"UpgradeSkillButton"});
}

TEST_F(HeroScreen, AnyRefusedUpgradeShowsTheNotEnoughGoldMessage) {
    struct Row {
        const char* name;
        int level, maxLevel;
        std::int64_t gold;
    };
    // Level 3 costs 500 x 3 = 1,500, one more than the first row's 1,499. The second row has gold
    // enough and is refused for its level, yet the message is the same.
    for (const Row row : {Row{"short of gold", 3, 10, 1499}, Row{"at its maximum", 10, 10, 100000}}) {
        SCOPED_TRACE(row.name);
        Load(PlayerNode({HeroJson(1, 0, {{"skills", {{"1", row.level}}}})}, 0, 4, {}, row.gold));
        Open();
        // Called directly, since a skill at its maximum has no upgrade button to tap.
        Ui().OnSkillUpgradeButtonClicked(0, kHPRecovery, row.level, row.maxLevel, 500, 75.0f);
        UiDriver::Click(Paths::EnhancePopupConfirm);
        EXPECT_TRUE(UiDriver::IsShown(Paths::EnhancePopup));
        EXPECT_EQ(TextOf(Paths::EnhancePopupAmount), texts::Show(texts::NotEnoughGold));
        EXPECT_EQ(Roster().HeroAt(0)->skills.at(kHPRecovery), row.level);
        UiDriver::Click(Paths::EnhancePopupCancel);
        Ui().CloseUI();
    }
}

TEST_F(HeroScreen, AnUpgradeAttemptRedrawsTheCellWithTheNewLevel) {
    Load(PlayerNode({HeroJson(1, 0, {{"skills", {{"1", 3}}}})}, 0, 4, {}, 100000));
    Open();
    TapSkill(kHPRecoveryCell);
    TapButton("UpgradeSkillButton");
    // 500 per level times the current level 3; the level bought is 4.
    EXPECT_EQ(TextOf(Paths::EnhancePopupAmount), "1,500");
    // 0.0 is the lowest possible draw, so the attempt succeeds and the level goes from 3 to 4.
    Script({0.0});
    UiDriver::Click(Paths::EnhancePopupConfirm);
    EXPECT_FALSE(UiDriver::IsShown(Paths::EnhancePopup));
    EXPECT_EQ(Roster().HeroAt(0)->skills.at(kHPRecovery), 4);
    EXPECT_EQ(Panel().SelectedSkillSlot()->skillLevelText->text(), "Lv.4");
    EXPECT_LT(Gold(), 100000);
}

TEST_F(HeroScreen, TheSwitchFlipsTheMarkAndTheLabelAtOnceAndSavesIt) {
    Load(PlayerNode({HeroJson(1, 0, {{"skills", {{"1", 2}}}})}));
    Open();
    TapSkill(kHPRecoveryCell);
    const std::string toggle = HeroManagementPaths::InDetail("ToggleSkillButton");
    // The test sets no choice for this skill, and the switch starts as on.
    EXPECT_EQ(TextOf(toggle), texts::Show(hero_texts::AutoUseOn));
    UiDriver::Click(toggle);
    EXPECT_EQ(TextOf(toggle), texts::Show(hero_texts::AutoUseOff));
    EXPECT_EQ(Panel().SelectedSkillSlot()->autoUseText->text(), "OFF");
    EXPECT_FALSE(Roster().HeroAt(0)->skillAutoUse.at(kHPRecovery));
    // The switch has changed the roster's record already; the save and the two frames carry it to
    // the store, where the flag is kept under the skill's id, 1.
    Hub().SaveGameData();
    Step(2);
    EXPECT_EQ(Stored("heroes/0/skillAutoUse/1"), false);
    UiDriver::Click(toggle);
    EXPECT_EQ(Panel().SelectedSkillSlot()->autoUseText->text(), "AUTO");
}

TEST_F(HeroScreen, ShowingAnotherHeroSelectsTheSameSkillAFrameLaterOrFallsBackToTheHeroButtons) {
    Load(PlayerNode({HeroJson(1), HeroJson(11), HeroJson(2)}, 0));
    Open();
    TapSkill(kStrikeCell);
    ASSERT_EQ(Panel().SelectedSkillId(), kStrike);

    TapHero(1);  // another warrior
    // Showing a hero clears the selection first, and the search for the same skill follows a frame
    // later. Kind 11 has Strike as well, so the step brings it back.
    EXPECT_EQ(Panel().SelectedSkillId(), -1);
    Step();
    EXPECT_EQ(Panel().SelectedSkillId(), kStrike);
    EXPECT_EQ(Panel().SelectedSkillSlot()->GetSkillId(), kStrike);
    EXPECT_TRUE(Panel().SelectedSkillSlot()->IsSelected());

    TapHero(2);  // an assassin: no Strike cell
    // The frame has to pass before the checks: without it, a skill that this hero lacks would look
    // the same as one not yet searched for.
    Step();
    EXPECT_EQ(Panel().SelectedSkillId(), -1);
    EXPECT_EQ(Panel().SelectedSkillSlot(), nullptr);
    EXPECT_EQ(ShownButtons(), (Buttons{"ChangeHeroButton", "LockButton", "EnhanceButton", "SellButton"}));
}

TEST_F(HeroScreen, AnItemEnhancedInTheInventoryForTheShownHeroRedrawsEquipmentAndStats) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(101, 0, 0, "MainWeapon")}, 1'000'000));
    Open();
    const std::string stats = TextOf(HeroManagementPaths::StatsText);
    // The reference is held across the enhancement, so the cell has to be redrawn in place; a cell
    // built anew would leave it pointing at the old one.
    const auto& weapon = UiDriver::Get<game::EquipmentSlotUI>(HeroManagementPaths::InDetail("Equipment/MainWeapon"));
    EXPECT_FALSE(weapon.enhanceLevelText->gameObject().activeSelf());
    Script({0.0});
    // The item is enhanced through the item manager, and the test makes no call to the screen
    // afterwards, so the cell and the stats have to follow the change by themselves.
    const std::string id = Inventory().Inventory().at(0).instanceId;
    (void)game::ItemManager::Instance()->EnhanceItem(id);
    EXPECT_EQ(Inventory().FindItem(id)->enhanceLevel, 1);
    EXPECT_EQ(weapon.enhanceLevelText->text(), "+1");
    EXPECT_TRUE(weapon.enhanceLevelText->gameObject().activeSelf());
    EXPECT_NE(TextOf(HeroManagementPaths::StatsText), stats);
}

TEST_F(HeroScreen, AWornItemLostToAFailedEnhancementEmptiesItsCellAndTheInventoryFindsThePanel) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(101, 9, 0, "MainWeapon")}, 1'000'000));
    Open();
    // The inventory's own redraw of the shown hero looks for the panel under the hub's screen.
    auto* host = dynamic_cast<engine::Component*>(engine::FindFirstObjectOfType<game::IHeroManagementScreen>());
    // The search gives the interface, and the cast above goes across to the component that
    // implements it, since the component is what leads to the game object. The result is null if
    // no such screen exists.
    ASSERT_NE(host, nullptr);
    // Compared by address: the panel found below the host has to be the one on the screen, not
    // merely one of the same type.
    EXPECT_EQ(host->gameObject().GetComponentInChildren<game::IHeroDetailPanel>(), &Panel());
    const std::string stats = TextOf(HeroManagementPaths::StatsText);
    const auto& weapon = UiDriver::Get<game::EquipmentSlotUI>(HeroManagementPaths::InDetail("Equipment/MainWeapon"));
    ASSERT_TRUE(weapon.Equipment().has_value());
    Script({0.999, 0.0});  // a failure, then the loss
    const std::string id = Inventory().Inventory().at(0).instanceId;
    ASSERT_TRUE(game::ItemManager::Instance()->EnhanceItem(id).destroyed);
    // The item no longer exists, so its cell goes back to the slot's name, and the stats change
    // with it.
    EXPECT_FALSE(weapon.Equipment().has_value());
    EXPECT_TRUE(weapon.slotNameText->gameObject().activeSelf());
    EXPECT_NE(TextOf(HeroManagementPaths::StatsText), stats);
}

TEST_F(HeroScreen, EquipmentTapsOpenTheInventoryForTheShownHeroWithAndWithoutASlot) {
    // Item 101 is worn by hero 1 as the main weapon and 104 by nobody, so hero 1 has one filled
    // slot and an empty armour slot to tap.
    Load(PlayerNode({HeroJson(1), HeroJson(2)}, 0, 4, {ItemJson(101, 0, 1, "MainWeapon"), ItemJson(104)}));
    Open();
    TapHero(1);
    UiDriver::Click(HeroManagementPaths::InDetail("Equipment/Armor"));
    game::InventoryUI& inventory = *screen->inventory;
    EXPECT_TRUE(inventory.IsOpen());
    // Hero 1 is the shown hero while hero 0 is the current one: the inventory has to go by the
    // panel.
    EXPECT_EQ(inventory.DisplayHeroIndex(), 1);
    EXPECT_EQ(inventory.SelectedSlot(), nullptr);
    // Closed, so that the second tap opens the inventory afresh; the selection it finds then comes
    // from that tap.
    inventory.CloseInventory();

    UiDriver::Click(HeroManagementPaths::InDetail("Equipment/MainWeapon"));
    EXPECT_TRUE(inventory.IsOpen());
    ASSERT_NE(inventory.SelectedSlot(), nullptr);
    EXPECT_EQ(inventory.SelectedSlot()->GetItem()->equippedSlot, "MainWeapon");
    EXPECT_EQ(inventory.SelectedSlot()->GetItem()->equippedHeroIndex, 1);
}

TEST_F(HeroScreen, EquippingInTheInventoryRedrawsTheShownHeroAndTheGrid) {
    Load(PlayerNode({HeroJson(1)}, 0, 4, {ItemJson(104)}));
    Open();
    const auto& armor = UiDriver::Get<game::EquipmentSlotUI>(HeroManagementPaths::InDetail("Equipment/Armor"));
    EXPECT_FALSE(armor.Equipment().has_value());
    // The baseline for both halves: the worn armour has to change this text, and taking it off has
    // to bring back exactly the same one.
    const std::string power = Cell(0).combatPowerText->text();
    // The 0 is the index of the hero who gets the item, here both the shown and the current one.
    ASSERT_TRUE(game::ItemManager::Instance()->EquipItem(Inventory().Inventory().at(0).instanceId, 0));
    ASSERT_TRUE(armor.Equipment().has_value());
    EXPECT_EQ(armor.Equipment()->itemUniqueId, 104);
    const std::string worn = Cell(0).combatPowerText->text();
    EXPECT_NE(worn, power);

    // Closed, the screen still follows: taking the armour off rebuilds the grid.
    Ui().CloseUI();
    ASSERT_TRUE(game::ItemManager::Instance()->UnequipItem(Inventory().Inventory().at(0).instanceId));
    EXPECT_EQ(Cell(0).combatPowerText->text(), power);
}

}  // namespace

namespace {

TEST_F(HeroScreen, ASkillTapShowsTheTooltipAndAnUpgradeShowsItAgainWhereItStandsWithTheNextCost) {
    Load(PlayerNode({HeroJson(1, 0, {{"skills", {{"1", 3}}}})}, 0, 4, {}, 100000));
    Open();
    TapSkill(kHPRecoveryCell);
    game::SkillTooltip& tooltip = *screen->skillTooltip;
    ASSERT_TRUE(tooltip.IsShown());
    ASSERT_NE(tooltip.CurrentHeroData(), nullptr);
    EXPECT_EQ(tooltip.CurrentHeroData()->heroUniqueId, 1);
    EXPECT_NE(tooltip.Content().find(texts::FormatAmount(1500)), std::string::npos) << "500 x 3";
    // Kept to show that the refilled tooltip does not move: the confirmation's click is elsewhere
    // on the screen and must not be taken for a new place.
    const engine::Vector2 placed = tooltip.tooltipRect->anchoredPosition();

    TapButton("UpgradeSkillButton");
    Script({0.0});
    UiDriver::Click(Paths::EnhancePopupConfirm);
    ASSERT_EQ(Roster().HeroAt(0)->skills.at(kHPRecovery), 4);
    EXPECT_TRUE(tooltip.IsShown());
    EXPECT_NE(tooltip.Content().find(texts::FormatAmount(2000)), std::string::npos) << "the next upgrade: 500 x 4";
    EXPECT_EQ(tooltip.tooltipRect->anchoredPosition().x, placed.x);
    EXPECT_EQ(tooltip.tooltipRect->anchoredPosition().y, placed.y);

    // A tap on the tooltip hides it and clears the selection; closing the screen hides it too.
    UiDriver::Click(HeroManagementPaths::SkillTooltipPanel);
    EXPECT_FALSE(tooltip.IsShown());
    EXPECT_EQ(Panel().SelectedSkillId(), -1);
    // Shown again first, so that closing the screen has a tooltip to hide and a selection to
    // clear.
    TapSkill(kHPRecoveryCell);
    UiDriver::Click(HeroManagementPaths::CloseButton);
    EXPECT_FALSE(tooltip.IsShown());
    EXPECT_EQ(Panel().SelectedSkillId(), -1);
}

TEST_F(HeroScreen, ASkillTapPlacesTheTooltipAtTheTapsScreenPoint) {
    Load(PlayerNode({HeroJson(1)}));
    Open();
    game::SkillTooltip& tooltip = *screen->skillTooltip;
    // The fourth cell, PowerShot, stands mid-screen, where the tooltip is not held at an edge.
    const std::string cell = HeroManagementPaths::InDetail("SkillGrid/Skill3");
    const game::LearnableSkill* entry = UiDriver::Get<game::SkillSlotUI>(cell).GetLearnableSkillInfo();
    ASSERT_NE(entry, nullptr);
    std::vector<engine::Vector2> placed;
    // Two points of the same cell at half its height, one at a tenth of its width and the other at
    // nine tenths.
    for (const engine::Vector2 fraction : {engine::Vector2{0.1f, 0.5f}, engine::Vector2{0.9f, 0.5f}}) {
        const engine::Vector2 point = UiDriver::ScreenPointOf(cell, fraction);
        UiDriver::ClickAt(point);
        ASSERT_TRUE(tooltip.IsShown());
        placed.push_back(tooltip.tooltipRect->anchoredPosition());
        // A direct show at the same point gives the position to compare with, so the test does not
        // need to know how the tooltip is offset from the point.
        tooltip.ShowSkillInfo(entry, point, Panel().CurrentHeroData().get());
        EXPECT_EQ(tooltip.tooltipRect->anchoredPosition().x, placed.back().x) << "where a show at that point puts it";
        EXPECT_EQ(tooltip.tooltipRect->anchoredPosition().y, placed.back().y);
        tooltip.Hide();  // it may cover the cell
    }
    EXPECT_NE(placed[0].x, placed[1].x) << "the tap's own point, not the cell's";
}

TEST_F(HeroScreen, ALearnShowsTheTooltipAgainWhereItStandsWithTheKindsMaximumAndFirstUpgradeCost) {
    // Account level 3 is exactly what Strike asks for, and the gold covers its price with plenty
    // to spare.
    Load(WithProfileLevel(PlayerNode({HeroJson(1)}, 0, 4, {}, 100000), 3));
    Open();
    const game::LearnableSkill& strike = *Panel().LearnableEntry(kStrike);
    ASSERT_NE(strike.goldPerLevel, game::HeroDetailPanel::kFallbackGoldPerLevel) << "the kind's price tells the forms apart";
    TapSkill(kStrikeCell);
    game::SkillTooltip& tooltip = *screen->skillTooltip;
    ASSERT_TRUE(tooltip.IsShown());
    // Before the learning the tooltip quotes the one-time price; after it, the price of the first
    // upgrade, which is the price per level times 1.
    EXPECT_NE(tooltip.Content().find(texts::FormatAmount(strike.goldCost)), std::string::npos) << "the learning's price";
    const engine::Vector2 placed = tooltip.tooltipRect->anchoredPosition();

    TapButton("LearnSkillButton");
    UiDriver::Click(Paths::SimplePopupConfirm);
    ASSERT_EQ(Roster().HeroAt(0)->skills.at(kStrike), 1);
    ASSERT_TRUE(tooltip.IsShown());
    EXPECT_EQ(UiDriver::VisibleText(std::string(game::FieldScreenPaths::Screens) + "/SkillTooltip/" +
                                    std::string(game::SkillTooltipPaths::LevelText)),
              texts::FormatLevel(1));
    EXPECT_NE(tooltip.Content().find(texts::FormatAmount(strike.goldPerLevel)), std::string::npos)
        << "the first upgrade at the kind's price per level\n" << tooltip.Content();
    EXPECT_TRUE(tooltip.CurrentHeroData()->skills.contains(kStrike)) << "for the hero as it is now";
    // The tooltip is shown again without a new tap, so it has to stand exactly where the first tap
    // put it.
    EXPECT_EQ(tooltip.tooltipRect->anchoredPosition().x, placed.x);
    EXPECT_EQ(tooltip.tooltipRect->anchoredPosition().y, placed.y);
}

}  // namespace
