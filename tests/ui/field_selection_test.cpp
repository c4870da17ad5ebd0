// The field selection through the UI driver on the real hub and the real field session, on a
// manual clock: the rows, a move and its refusals, the re-entry wait and its countdown, the
// resync on resume and focus, the drop cells' tap and hold, and a language change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_driver.h"
#include "persistence/auto_sell_manager.h"
#include "platform/localization.h"
#include "ui/field_selection_world.h"
#include "ui/item_tooltip.h"
#include "ui/screen_texts.h"
#include "ui/simple_confirm_popup.h"

namespace {

using engine::ui::UiDriver;
using game::FieldSelectionPaths;
using Paths = game::FieldScreenPaths;
using FieldSelection = testing_support::FieldSelectionTest;
namespace texts = game::screen_texts;

// Both labels are taken in the texts' default language. The language test below compares literal
// English labels instead, since these two would no longer match there.
const std::string kReenter(texts::ReenterLabel.defaultText);
const std::string kMove(texts::MoveLabel.defaultText);

// Load's default puts ann at level 5, between the Forest's 3 and the Peak's 10, so of the three
// rows just the Peak's is locked.
TEST_F(FieldSelection, EachRowShowsItsFieldAndAFieldAboveTheLevelIsLocked) {
    Load(100'000);
    StepTo(3.0);  // past the first re-entry wait, which counts from game time 0
    Open();
    ASSERT_TRUE(UiDriver::IsShown(FieldSelectionPaths::Canvas));
    EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::Header), "현재 필드 (Meadow (ko))");
    const struct {
        const char* name;
        std::int32_t level;
        const char* cost;
        std::string label;
        bool locked;
    } rows[] = {{"Meadow (ko)", 1, "0 G", kReenter, false},
                {"Forest (ko)", 3, "1,500 G", kMove, false},
                {"Peak (ko)", 10, "50,000 G", kMove, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::RowName(i)), rows[i].name);
        EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::RowLevel(i)),
                  texts::FormatRequiredLevel(platform::TextLanguage::Default, rows[i].level));
        EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::RowCost(i)), rows[i].cost);
        EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::RowButton(i)), rows[i].label);
        // A locked row differs in two ways at once: its button is not interactable and its lock
        // shows. Row 0 being interactable also proves that the first 3 s wait is over.
        EXPECT_EQ(UiDriver::IsInteractable(FieldSelectionPaths::RowButton(i)), !rows[i].locked);
        EXPECT_EQ(UiDriver::IsShown(FieldSelectionPaths::RowLock(i)), rows[i].locked);
    }
    // A drop the catalogue lacks: its cell is hidden and named in the log.
    EXPECT_TRUE(UiDriver::IsShown(FieldSelectionPaths::Cell(1, 0)));
    EXPECT_FALSE(UiDriver::IsShown(FieldSelectionPaths::Cell(1, 1)));
    // An exact count: the one missing drop gives one error, so building the rows must not log it a
    // second time.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "999"), 1);
    // A tap on the locked row's button moves nowhere.
    UiDriver::TryClick(FieldSelectionPaths::RowButton(2));
    // The driver's tap above depends on the button's state, while Request raises the click event
    // itself, which works on a disabled button too. The refusal therefore has to hold in the
    // handler as well.
    Request(2);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
}

TEST_F(FieldSelection, AMoveAsksForItsCostThenPaysChangesTheFieldAndCloses) {
    Load(100'000);
    Open();
    UiDriver::Click(FieldSelectionPaths::RowButton(1));
    ASSERT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage),
              texts::FormatMoveQuestion(platform::TextLanguage::Default, "Forest (ko)", false));
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "1,500");
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupConfirm), kMove);
    UiDriver::Click(Paths::SimplePopupConfirm);
    // 100,000 less the Forest's 1,500.
    EXPECT_EQ(Gold(), 98'500);
    // The recording starts after the world has entered field 1, so the single entry is this move.
    EXPECT_EQ(changes, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(manager->CurrentFieldId(), 2);
    EXPECT_EQ(Hub().LastFieldId(), 2);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_FALSE(UiDriver::IsShown(FieldSelectionPaths::Canvas));
}

// One world serves the three rows in turn. Each Load puts the level back to 5, which the third row
// needs after the second has set it to 2, and the row that destroys the field manager has to stay
// last, as nothing puts a manager back.
TEST_F(FieldSelection, ARefusedMoveWarnsAndSpendsNothing) {
    // Between the tap and the confirmation the level drops below the Forest's 3, or the field
    // session goes: either way the field manager would not enter it, so the gold must stay.
    struct Row {
        const char* name;
        std::int64_t gold;
        std::function<void()> beforeConfirm;
        std::string warning;
    };
    const Row rows[] = {
        {"gold one short", 1'499, [] {}, std::string(texts::NotEnoughGold.defaultText)},
        {"the field manager would not enter", 100'000, [this] { SetLevel(2); }, std::string(texts::MoveFailed)},
        {"no field manager any more", 100'000,
         [this] {
             engine::Destroy(manager->gameObject());
             Step();
         },
         std::string(texts::MoveFailed)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.gold);
        Open();
        UiDriver::Click(FieldSelectionPaths::RowButton(1));
        // Runs with the popup already open: the tap was accepted under the old state, so it is the
        // confirmation that has to notice the change.
        row.beforeConfirm();
        UiDriver::Click(Paths::SimplePopupConfirm);
        EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
        // The warning takes the place of the cost in the amount text, and the popup stays open.
        EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), row.warning);
        EXPECT_EQ(Gold(), row.gold);
        // The list is not cleared between rows, so this also covers the rows before.
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(Hub().LastFieldId(), 1);
        EXPECT_TRUE(UiDriver::IsShown(FieldSelectionPaths::Canvas));
        // A refusal leaves both the popup and the screen open; closing them lets the next row
        // start with Open again.
        UiDriver::Click(Paths::SimplePopupCancel);
        UiDriver::Click(FieldSelectionPaths::CloseButton);
    }
}

TEST_F(FieldSelection, ReenteringIsFreeOnceEveryThreeSecondsAndTheRowCountsTheWaitDown) {
    // The last re-entry counts from game time 0: at 1 s the wait is not over yet.
    ASSERT_LE(Now(), 1.0);
    StepTo(1.0);
    Open();
    Request(0);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    UiDriver::Click(FieldSelectionPaths::CloseButton);
    // Loaded only here because a record load takes about a second, which before the first check
    // would have passed the 1 s mark. The assertion after it makes sure the 4 s re-entry is still
    // ahead.
    Load(100'000);
    ASSERT_LT(Now(), 4.0);

    ReenterAt(4.0);
    // A re-entry is reported like any other change, with the id of the field already current, and
    // costs nothing.
    EXPECT_EQ(changes, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Gold(), 100'000);
    EXPECT_FALSE(UiDriver::IsShown(FieldSelectionPaths::Canvas));

    // Reopened 0.5 s later: 2.5 s left, shown as 3, 2, 1; a request meanwhile is ignored.
    const std::string button = FieldSelectionPaths::RowButton(0);
    // Steps to the given time before it looks, so the calls must go in rising order of time; a
    // time already reached adds no step.
    const auto expectCountdown = [&](double at, const std::string& label, bool interactable) {
        StepTo(at);
        EXPECT_EQ(UiDriver::VisibleText(button), label) << "at " << at;
        EXPECT_EQ(UiDriver::IsInteractable(button), interactable) << "at " << at;
    };
    StepTo(4.5);
    Open();
    expectCountdown(4.5, "3s", false);
    Request(0);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    // The label falls on the countdown's own one-second beat, counted from the opening at 4.5. At
    // 5.25 only 1.75 s of the wait are left, yet it still reads 3s; the beats come at 5.5, 6.5 and
    // 7.5, the last one half a second after the wait ended at 7.0.
    expectCountdown(5.25, "3s", false);
    expectCountdown(5.5, "2s", false);
    expectCountdown(6.5, "1s", false);
    expectCountdown(7.5, kReenter, true);
    UiDriver::Click(FieldSelectionPaths::CloseButton);

    // Reopened 1.2 s after the next re-entry: 2 and 1, the button free 3.2 s after it.
    ReenterAt(8.0);
    StepTo(9.0);
    client.world->Step(0.2f);
    Open();
    // The wait ends at 11.0, so 1.8 s are left, rounded up to 2.
    expectCountdown(9.2, "2s", false);
    // Two half-second frames make one beat from the opening: 1s at 10.2 and the free label at
    // 11.2.
    client.world->Step(0.5f);
    client.world->Step(0.5f);
    EXPECT_EQ(UiDriver::VisibleText(button), "1s");
    client.world->Step(0.5f);
    client.world->Step(0.5f);
    EXPECT_EQ(UiDriver::VisibleText(button), kReenter);
    EXPECT_TRUE(UiDriver::IsInteractable(button));
}

TEST_F(FieldSelection, AResumeOrARegainedFocusResyncsTheCountdownToTheTimeLeft) {
    Load(100'000);
    ReenterAt(4.0);
    StepTo(4.5);
    Open();
    const std::string button = FieldSelectionPaths::RowButton(0);
    StepTo(6.0);
    // The beat from the opening at 4.5 has come once, at 5.5, so the label reads 2s although the
    // wait ends at 7.0.
    EXPECT_EQ(UiDriver::VisibleText(button), "2s");
    // 1 s is left, whatever the countdown's own pace says.
    client.world->SimulatePause(true);
    client.world->SimulatePause(false);
    EXPECT_EQ(UiDriver::VisibleText(button), "1s");
    // A quarter of a second is left here, which still rounds up to 1s. At 7.0 nothing is left, and
    // the regained focus frees the button without waiting for the beat at 7.5.
    StepTo(6.75);
    client.world->SimulateFocus(false);
    client.world->SimulateFocus(true);
    EXPECT_EQ(UiDriver::VisibleText(button), "1s");
    StepTo(7.0);
    client.world->SimulateFocus(false);
    client.world->SimulateFocus(true);
    EXPECT_EQ(UiDriver::VisibleText(button), kReenter) << "the wait is over";
    EXPECT_TRUE(UiDriver::IsInteractable(button));
}

TEST_F(FieldSelection, ATapShowsTheDropsTooltipAndAHalfSecondHoldMarksItForSaleEverywhere) {
    Load(100'000);
    Open();
    const std::string cell = FieldSelectionPaths::Cell(0, 0);  // item 101, also dropped in the Forest
    game::ItemTooltip& tooltip = *screen->itemTooltip;

    // 0.25 + 0.24 = 0.49 s, just short of the hold; the second press lasts exactly 0.5 s.
    UiDriver::Press(cell);
    client.world->Step(0.25f);
    client.world->Step(0.24f);
    UiDriver::Release(cell);
    EXPECT_TRUE(UiDriver::IsShown(game::InventoryPaths::TooltipRoot));
    EXPECT_NE(UiDriver::VisibleText(game::InventoryPaths::TooltipName).find("item 101"), std::string::npos);
    EXPECT_FALSE(UiDriver::IsShown(FieldSelectionPaths::CellMark(0, 0)));
    // Hidden at once, so that the check after the hold can tell whether the hold opened a tooltip
    // of its own.
    tooltip.HideImmediate();

    UiDriver::Press(cell);
    client.world->Step(0.25f);
    client.world->Step(0.25f);
    UiDriver::Release(cell);
    EXPECT_FALSE(UiDriver::IsShown(game::InventoryPaths::TooltipRoot)) << "the hold's click is swallowed";
    EXPECT_TRUE(Hub().AutoSellManager()->IsAutoSellEnabled(101));
    EXPECT_TRUE(UiDriver::IsShown(FieldSelectionPaths::CellMark(0, 0)));
    EXPECT_TRUE(UiDriver::IsShown(FieldSelectionPaths::CellMark(1, 0))) << "the same item in another row";
    // The neighbouring cell holds item 201, whose mark is separate.
    EXPECT_FALSE(UiDriver::IsShown(FieldSelectionPaths::CellMark(0, 1)));

    // Whoever toggles it, every cell follows.
    Hub().AutoSellManager()->ToggleAutoSell(101);
    EXPECT_FALSE(UiDriver::IsShown(FieldSelectionPaths::CellMark(0, 0)));
    EXPECT_FALSE(UiDriver::IsShown(FieldSelectionPaths::CellMark(1, 0)));
}

TEST_F(FieldSelection, ALanguageChangeRewritesEveryRow) {
    Load(100'000);
    StepTo(3.0);
    Open();
    platform::Localization::Current().SetSelectedLocale(std::string(platform::LocaleCodes::English));
    Step();  // the old cells go at the end of the frame
    EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::RowName(1)), "Forest");
    EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::RowLevel(1)), "Required Lv. 3");
    EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::RowButton(0)), "Re-enter");
    EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::RowButton(1)), "Move");
    // The drop cells are built anew with the rows, and the Forest's first drop shows again.
    EXPECT_TRUE(UiDriver::IsShown(FieldSelectionPaths::Cell(1, 0)));
}

TEST_F(FieldSelection, WithoutAFieldSessionTheScreenOpensEmptyAndBuildsOnALaterOpening) {
    engine::Destroy(manager->gameObject());
    // Loading steps the world, so the destroyed manager is gone before the screen opens.
    Load(100'000);
    Open();
    EXPECT_TRUE(UiDriver::IsShown(FieldSelectionPaths::Canvas));
    EXPECT_TRUE(Ui().Rows().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no field manager"), 1);
    UiDriver::Click(FieldSelectionPaths::CloseButton);
    // The fixture's pointer still names the destroyed manager, so it is set to the new one, whose
    // catalogue has a single field.
    manager = &testing_support::AddFieldManager({testing_support::Field(1, "Meadow", 1, 0, {})});
    Open();
    // An opening that found no manager does not settle the list: the next one looks again and
    // builds the row.
    EXPECT_EQ(UiDriver::VisibleText(FieldSelectionPaths::RowName(0)), "Meadow (ko)");
}

}  // namespace
