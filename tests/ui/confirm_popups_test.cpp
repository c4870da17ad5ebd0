// The confirmation popups driven as a player would, on the field screen's shared instances: the
// calling contract (confirm leaves the popup open, cancel and the backdrop hide it), the rate
// colours, the cost row, and the warning line's timing on the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "platform/localization.h"
#include "support/ui_world.h"
#include "ui/enhance_confirm_popup.h"
#include "ui/screen_texts.h"
#include "ui/simple_confirm_popup.h"
#include "ui/screen_world.h"

namespace {

using engine::ui::UiDriver;
using Paths = game::FieldScreenPaths;

// Reads the colour from the Text component at the path, so a check compares what is on screen and
// not what the popup says about itself.
engine::Color ColorAt(std::string_view path) { return UiDriver::Get<engine::ui::Text>(path).color(); }

// Both popups come from the same screen and are reused across Show calls within a test. The member
// order matters: ui is built first because simple and enhance bind to the popups its screen holds.
class ConfirmPopupTest : public ::testing::Test {
protected:
    testing_support::ScreenWorld ui;
    game::SimpleConfirmPopup& simple = *ui.screen.simpleConfirmPopup;
    game::EnhanceConfirmPopup& enhance = *ui.screen.enhanceConfirmPopup;
    std::vector<std::string> calls;

    // The action captures this and appends to calls, so it must not run after the fixture is gone.
    // The order of entries in calls is the order in which the popup ran its actions.
    game::CostConfirmPopup::Action Record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // The default cost of 1500 appears in the amount text as "1,500", which the warning tests look
    // for when the cost comes back.
    void ShowGold(std::int64_t cost = 1500) {
        simple.Show("Move to the field?", cost, "Move", "Cancel", Record("confirm"), Record("cancel"));
    }
};

TEST_F(ConfirmPopupTest, BothPopupsAreBuiltHiddenWithABackdropThatGotAButton) {
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_FALSE(UiDriver::IsShown(Paths::EnhancePopup));
    // The backdrop is looked up while its popup is still hidden. Without a Button on it, a tap
    // beside the panel would have nothing to trigger the cancel.
    EXPECT_NE(UiDriver::Find(Paths::SimplePopupBackground).GetComponent<engine::ui::Button>(), nullptr);
    EXPECT_NE(UiDriver::Find(Paths::EnhancePopupBackground).GetComponent<engine::ui::Button>(), nullptr);
}

TEST_F(ConfirmPopupTest, ConfirmRunsTheActionAndLeavesThePopupOpenUntilTheActionHidesIt) {
    int attempts = 0;
    // The lambda holds attempts by reference, so it is valid only within this test body. The
    // counter rises before the comparison: click one gives 1 and shows the warning, click two
    // gives 2 and hides the popup.
    simple.Show("Buy?", 2000, "Buy", "Cancel", [&] {
        if (++attempts == 1) {
            simple.ShowWarning(game::screen_texts::Show(game::screen_texts::NotEnoughGold));
        } else {
            simple.Hide();
        }
    });
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage), "Buy?");
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "2,000");
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupConfirm), "Buy");
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupCancel), "Cancel");

    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopup)) << "a failing action leaves the popup open";
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), game::screen_texts::Show(game::screen_texts::NotEnoughGold));
    EXPECT_EQ(ColorAt(Paths::SimplePopupAmount), game::CostConfirmPopup::kWarningColor);

    // This second click can land only because the popup stayed open, and it also shows that a
    // visible warning does not block the confirm button.
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_EQ(attempts, 2);
}

TEST_F(ConfirmPopupTest, CancelAndATapOnTheBackdropHideThePopupThenRunTheCancelAction) {
    for (const bool backdrop : {false, true}) {
        SCOPED_TRACE(backdrop ? "backdrop" : "cancel button");
        // Both passes share the fixture, so without clearing, the backdrop pass would find the
        // first pass's "cancel" as well and fail the comparison.
        calls.clear();
        // Starts as true so that the final check fails in two cases: the cancel action never ran,
        // or it ran while the popup was still showing.
        bool shownWhenCancelled = true;
        simple.Show("Sell?", 10, "Sell", "Cancel", Record("confirm"), [&] {
            shownWhenCancelled = UiDriver::IsShown(Paths::SimplePopup);
            calls.push_back("cancel");
        });
        if (backdrop) {
            // A corner of the backdrop, away from the panel.
            UiDriver::ClickAt(UiDriver::ScreenPointOf(Paths::SimplePopupBackground, {0.05f, 0.05f}));
        } else {
            UiDriver::Click(Paths::SimplePopupCancel);
        }
        EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopup));
        // Comparing the whole list proves that cancel ran exactly once and that confirm did not
        // run.
        EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
        EXPECT_FALSE(shownWhenCancelled);
    }
}

TEST_F(ConfirmPopupTest, ATapOnThePanelIsNoCancel) {
    ShowGold();
    // The message lies on the panel in front of the backdrop, so this tap must stop at the panel
    // and not fall through to the backdrop's button.
    UiDriver::ClickAt(UiDriver::ScreenPointOf(Paths::SimplePopupMessage));
    EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
    EXPECT_TRUE(calls.empty());
}

TEST_F(ConfirmPopupTest, TheSuccessRateIsColouredBySize) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The pairs sit on both sides of each limit: 80 is still high and 79.99 is middle, 50 is still
    // middle and 49.99 is low. NaN compares false with any limit, so its place among the low rates
    // is pinned here too.
    const struct {
        float rate;
        engine::Color color;
    } cases[] = {
        {100.0f, game::EnhanceConfirmPopup::kHighRateColor},   {80.0f, game::EnhanceConfirmPopup::kHighRateColor},
        {79.99f, game::EnhanceConfirmPopup::kMiddleRateColor}, {50.0f, game::EnhanceConfirmPopup::kMiddleRateColor},
        {49.99f, game::EnhanceConfirmPopup::kLowRateColor},    {nan, game::EnhanceConfirmPopup::kLowRateColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        enhance.Show(3, 4, c.rate, 1000, nullptr);
        EXPECT_EQ(ColorAt(Paths::EnhancePopupSuccessRate), c.color);
    }
    // Reads the line left by the last case of the loop, so NaN has to stay last in the table.
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupSuccessRate),
              game::screen_texts::FormatRateLine(game::screen_texts::Show(game::screen_texts::SuccessRateLabel), nan));
}

TEST_F(ConfirmPopupTest, TheEnhancementPopupShowsLevelsWarningAndCostInThePlayersLanguage) {
    platform::Localization::Current().SetSelectedLocale("en");
    // The rate is slightly above 60 to show that the text is cut to two decimals, giving 60.00%.
    // No warning is passed, which selects the default one.
    enhance.Show(3, 4, 60.000004f, 5488, nullptr);
    EXPECT_TRUE(UiDriver::IsShown(Paths::EnhancePopup));
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupCurrentLevel), "Lv.3");
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupTargetLevel), "Lv.4");
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupSuccessRate), "Success rate: 60.00%");
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupWarning), game::screen_texts::EnhanceDefaultWarning.english)
        << "an empty warning shows the default one";
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupAmount), "5,488");
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupConfirm), "Enhance");
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupCancel), "Cancel");

    // The locale changes while the popup is open, and the next Show has to fetch the button labels
    // again. A warning passed by the caller is shown word for word, whatever the language.
    platform::Localization::Current().SetSelectedLocale("ja");
    enhance.Show(9, 10, 8.0f, 0, nullptr, nullptr, "The item may break.");
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupWarning), "The item may break.");
    EXPECT_FALSE(UiDriver::IsShown(Paths::EnhancePopupCostItem)) << "a cost of 0 hides the cost row";
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupConfirm), "強化");
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupCancel), "キャンセル");

    // The previous Show hid the cost row for a cost of 0, so a positive cost has to switch it on
    // again.
    enhance.Show(0, 1, 65.0f, 8000, nullptr);
    EXPECT_TRUE(UiDriver::IsShown(Paths::EnhancePopupCostItem));
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupAmount), "8,000");
}

TEST_F(ConfirmPopupTest, ASecondWarningRestartsTheWaitSoTheCostComesBackTwoSecondsAfterIt) {
    ShowGold();
    simple.ShowWarning("first");  // at 0 s
    ui.StepTo(1.5);
    simple.ShowWarning("second");
    // The first warning's wait would have ended at 2 s. At 3.25 s the second text is still up, so
    // that wait was cancelled; the new one runs from 1.5 s to 3.5 s.
    ui.StepTo(3.25);
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "second");
    EXPECT_FALSE(UiDriver::IsShown(Paths::SimplePopupGoldIcon));
    ui.StepTo(3.5);
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "1,500");
    EXPECT_EQ(ColorAt(Paths::SimplePopupAmount), game::CostConfirmPopup::kCostColor);
    EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopupGoldIcon));
    EXPECT_FALSE(simple.IsWarningShown());
}

TEST_F(ConfirmPopupTest, ShowDuringAWarningShowsTheNewCostInTheNormalColourAtOnce) {
    ShowGold(1500);
    simple.ShowWarning("too poor");
    // Lets the warning run for a frame before the next Show. The enhancement popup below covers
    // the other case, a Show in the same frame as the warning.
    ui.Step();
    ShowGold(700);
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "700");
    EXPECT_EQ(ColorAt(Paths::SimplePopupAmount), game::CostConfirmPopup::kCostColor);
    EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopupGoldIcon));
    EXPECT_FALSE(simple.IsWarningShown());

    enhance.Show(1, 2, 45.0f, 54000, nullptr);
    enhance.ShowWarning("too poor");
    enhance.Show(1, 2, 45.0f, 60000, nullptr);
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupAmount), "60,000");
    EXPECT_EQ(ColorAt(Paths::EnhancePopupAmount), game::CostConfirmPopup::kCostColor);
    EXPECT_FALSE(enhance.IsWarningShown());
}

TEST_F(ConfirmPopupTest, HideEndsTheWarningAndLeavesItsTextForTheNextShow) {
    ShowGold();
    simple.ShowWarning("not now");
    simple.Hide();
    EXPECT_FALSE(simple.IsWarningShown());
    // 3 s is past the two-second wait, so a routine that survived Hide would have put "1,500" back
    // by now.
    ui.StepTo(3.0);
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "not now") << "no routine brought the cost back";
    ShowGold(42);
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "42");
}

TEST_F(ConfirmPopupTest, AWarningHidesTheIconOfTheCostShownAndBringsItBack) {
    // The gold pass follows the cash pass on the same popup, so it also checks that Show swaps the
    // icons back. Both costs read "300", which leaves the icon as the only sign of the currency.
    for (const bool cash : {true, false}) {
        SCOPED_TRACE(cash ? "cash" : "gold");
        if (cash) {
            simple.ShowCashPurchase("Buy with cash?", 300, "Buy", "Cancel", nullptr);
        } else {
            ShowGold(300);
        }
        const std::string_view shownIcon = cash ? Paths::SimplePopupCashIcon : Paths::SimplePopupGoldIcon;
        const std::string_view otherIcon = cash ? Paths::SimplePopupGoldIcon : Paths::SimplePopupCashIcon;
        EXPECT_TRUE(UiDriver::IsShown(shownIcon));
        EXPECT_FALSE(UiDriver::IsShown(otherIcon));
        simple.ShowWarning("no");
        EXPECT_FALSE(UiDriver::IsShown(shownIcon));
        // These steps carry the clock past the warning's two-second wait, after which only the
        // icon hidden by the warning may return.
        ui.Step(8);
        EXPECT_TRUE(UiDriver::IsShown(shownIcon));
        EXPECT_FALSE(UiDriver::IsShown(otherIcon));
        EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "300");
    }
    enhance.Show(1, 2, 45.0f, 54000, nullptr);
    enhance.ShowWarning("no");
    EXPECT_FALSE(UiDriver::IsShown(Paths::EnhancePopupGoldIcon));
    ui.Step(8);
    EXPECT_TRUE(UiDriver::IsShown(Paths::EnhancePopupGoldIcon));
    EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupAmount), "54,000");
}

TEST_F(ConfirmPopupTest, APopupWithoutItsAmountTextIgnoresWarningsAndStillConfirms) {
    // Clears only the popup's pointer. The text object stays in the scene, so its content can
    // still be read below.
    simple.goldAmountText = nullptr;
    ShowGold(500);
    // With no text to write to, the warning must leave the gold icon alone, or the row would lose
    // its icon and show no message in exchange.
    simple.ShowWarning("ignored");
    EXPECT_FALSE(simple.IsWarningShown());
    EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopupGoldIcon));
    EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), "") << "the row is left as built";
    UiDriver::Click(Paths::SimplePopupConfirm);
    EXPECT_EQ(calls, std::vector<std::string>{"confirm"});
    EXPECT_TRUE(UiDriver::IsShown(Paths::SimplePopup));
}

TEST_F(ConfirmPopupTest, ADestroyedPopupsButtonsCallNothing) {
    ShowGold();
    // The button is fetched before the popup is destroyed. Only the popup component goes away, so
    // this reference stays usable, while simple must not be touched afterwards.
    engine::ui::Button& confirm = UiDriver::Get<engine::ui::Button>(Paths::SimplePopupConfirm);
    engine::DestroyImmediate(simple);
    // Raising the event directly reaches the listeners without a simulated tap, so an empty list
    // means that no listener ran the recorded confirm action.
    confirm.onClick().Raise();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
