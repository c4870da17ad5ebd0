// Finding elements by path, tapping them as a finger would, and reading what they show.
#include "engine/ui/ui_driver.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/ui_world.h"

namespace {

using engine::ui::Button;
using engine::ui::UiDriver;
using engine::ui::UiDriverError;
using testing_support::UiWorld;

// Builds a canvas with a panel, a button and a click counter, then addresses the elements by
// slash-separated paths that start at the canvas. The tests cover lookups, clicks that throw when
// the target is hidden or covered, and text read without its markup. Members are initialised in
// declaration order, so the panel exists before the button placed in it, and the button before the
// subscription to its clicks.
struct Login : UiWorld {
    engine::ui::Image& panel = engine::ui::CreateImage("LoginPanel", root(), engine::Color::white(), {600, 400});
    Button& google = engine::ui::CreateButton("GoogleButton", panel.gameObject().transform(), "Sign in");
    int clicks = 0;
    engine::Subscription counted = google.onClick().Subscribe([this] { ++clicks; });
};

TEST(UiDriver, FindsByPathIncludingHiddenElements) {
    Login ui;
    EXPECT_EQ(&UiDriver::Find("Canvas/LoginPanel/GoogleButton"), &ui.google.gameObject());
    EXPECT_EQ(&UiDriver::Get<Button>("Canvas/LoginPanel/GoogleButton"), &ui.google);
    EXPECT_EQ(UiDriver::PathOf(ui.google.gameObject()), "Canvas/LoginPanel/GoogleButton");
    ui.panel.gameObject().SetActive(false);
    // The panel is inactive here, yet the path still resolves down to the label that the factory
    // put under the button. Only IsShown takes the inactive parent into account.
    EXPECT_NE(UiDriver::TryFind("Canvas/LoginPanel/GoogleButton/Text"), nullptr);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/LoginPanel/GoogleButton"));
    EXPECT_EQ(UiDriver::TryFind("Canvas/LoginPanel/AppleButton"), nullptr);
    try {
        (void)UiDriver::Find("Canvas/LoginPanel/AppleButton");
        FAIL() << "no error";
    } catch (const UiDriverError& e) {
        EXPECT_EQ(std::string(e.what()), "UI element 'Canvas/LoginPanel/AppleButton' does not exist");
    }
    // The panel exists but carries no Text, and a missing component throws just as a missing
    // element does.
    EXPECT_THROW((void)UiDriver::Get<engine::ui::Text>("Canvas/LoginPanel"), UiDriverError);
}

TEST(UiDriver, ClickRefusesWhatAFingerCouldNotTap) {
    Login ui;
    UiDriver::Click("Canvas/LoginPanel/GoogleButton");
    EXPECT_EQ(ui.clicks, 1);

    // The blocker is fully transparent and still takes the tap: it spans the whole 1080 x 1920
    // canvas and is created after the panel, so it lies on top.
    engine::ui::CreateImage("Blocker", ui.root(), engine::Color::clear(), {1080, 1920});
    try {
        UiDriver::Click("Canvas/LoginPanel/GoogleButton");
        FAIL() << "no error";
    } catch (const UiDriverError& e) {
        EXPECT_EQ(std::string(e.what()), "UI element 'Canvas/LoginPanel/GoogleButton' is covered by 'Canvas/Blocker'");
    }
    EXPECT_FALSE(UiDriver::TryClick("Canvas/LoginPanel/GoogleButton"));
    EXPECT_EQ(ui.clicks, 1);

    // With the blocker hidden as well, the inactive panel is the reason left for the next click to
    // throw.
    UiDriver::Find("Canvas/Blocker").SetActive(false);
    ui.panel.gameObject().SetActive(false);
    EXPECT_THROW(UiDriver::Click("Canvas/LoginPanel/GoogleButton"), UiDriverError);
    EXPECT_EQ(ui.clicks, 1);
}

TEST(UiDriver, NeedsAnEventSystem) {
    engine::World world;
    engine::WorldScope scope(world);
    // The canvas is made without UiWorld, so the button exists but no event system is there to
    // carry the click.
    engine::GameObject& canvas = engine::ui::CreateCanvas();
    engine::ui::CreateButton("OK", canvas.transform(), "OK");
    EXPECT_THROW(UiDriver::Click("Canvas/OK"), UiDriverError);
}

TEST(UiDriver, ReadsVisibleTextAndColouredRuns) {
    Login ui;
    EXPECT_EQ(UiDriver::VisibleText("Canvas/LoginPanel/GoogleButton"), "Sign in");
    auto& label = UiDriver::Get<engine::ui::Text>("Canvas/LoginPanel/GoogleButton/Text");
    label.SetText("<color=#FFCC33>Lv.3</color> Hero");
    EXPECT_EQ(UiDriver::VisibleText("Canvas/LoginPanel/GoogleButton/Text"), "Lv.3 Hero");
    // The path names the button, and the runs come from the label below it. The markup splits the
    // text in two: "Lv.3" in its own colour and " Hero" in the label's.
    const auto runs = UiDriver::ColoredRuns("Canvas/LoginPanel/GoogleButton");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Lv.3");
    EXPECT_EQ(runs[0].color.ToHtmlStringRGB(), "FFCC33");
    EXPECT_EQ(runs[1].color, label.color());
    engine::ui::CreateElement("Empty", ui.root());
    // An element with no text is an error, not an empty string.
    EXPECT_THROW((void)UiDriver::VisibleText("Canvas/Empty"), UiDriverError);
}

}  // namespace
