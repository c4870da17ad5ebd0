// A slider's clamping, rounding and notification, its fill and handle, and pointer input.
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_driver.h"
#include "support/ui_world.h"

namespace {

using engine::ui::Slider;
using engine::ui::UiDriver;
using testing_support::UiWorld;

// Checks a slider's value through its setters, its visuals and simulated pointer input. A row
// holds one action, the notifications it must cause in order and the value it must leave. Every
// row gets a new world and slider, so none depends on an earlier one. The later tests read the
// anchors of the fill and handle, and drive the slider through the UI by its path.
struct Row {
    const char* name;
    std::function<void(Slider&)> act;
    std::vector<float> notified;
    float value;
};

// Each row starts from a 0..100 whole-number slider at 50.
TEST(Slider, ClampsRoundsAndNotifiesOnlyOnARealChange) {
    // What counts as a change is the value after rounding and clamping: 50.4 rounds back to 50 and
    // reports nothing, while 150 reports 100. Ties go to the even number, so 62.5 becomes 62 and
    // 63.5 becomes 64.
    const std::vector<Row> rows = {
        {"the same value", [](Slider& s) { s.SetValue(50); }, {}, 50},
        {"a new value", [](Slider& s) { s.SetValue(70); }, {70}, 70},
        {"rounded half to even", [](Slider& s) { s.SetValue(62.5f); s.SetValue(63.5f); }, {62, 64}, 64},
        {"rounding back to the same value", [](Slider& s) { s.SetValue(50.4f); }, {}, 50},
        {"above the maximum", [](Slider& s) { s.SetValue(150); }, {100}, 100},
        {"below the minimum", [](Slider& s) { s.SetValue(-5); }, {0}, 0},
        {"without notification", [](Slider& s) { s.SetValueWithoutNotify(10); }, {}, 10},
        {"a range that moves the value notifies", [](Slider& s) { s.SetMaxValue(10); }, {10}, 10},
        {"a range that keeps it does not", [](Slider& s) { s.SetMinValue(20); }, {}, 50},
        {"fractions allowed again", [](Slider& s) { s.SetWholeNumbers(false); s.SetValue(50.25f); }, {50.25f}, 50.25f},
        {"by normalized value", [](Slider& s) { s.SetNormalizedValue(0.25f); }, {25}, 25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiWorld ui;
        Slider& slider = engine::ui::CreateSlider("Volume", ui.root());
        // The range is widened first, so that the starting value of 50 lies inside it.
        slider.SetMaxValue(100);
        slider.SetWholeNumbers(true);
        slider.SetValueWithoutNotify(50);
        std::vector<float> seen;
        // Subscribed only after the setup, so the list holds nothing but what the row's action
        // reports. The returned subscription is kept for the whole pass.
        auto sub = slider.onValueChanged().Subscribe([&](float v) { seen.push_back(v); });
        row.act(slider);
        EXPECT_EQ(seen, row.notified);
        EXPECT_EQ(slider.value(), row.value);
    }
}

TEST(Slider, FillAndHandleFollowTheValue) {
    UiWorld ui;
    Slider& slider = engine::ui::CreateSlider("Exp", ui.root(), {200, 20});
    slider.SetMaxValue(100);
    slider.SetValue(50);
    EXPECT_EQ(slider.fillRect()->anchorMax().x, 0.5f);
    // Half of the slider's 200 width.
    EXPECT_EQ(slider.fillRect()->rect().width, 100.0f);
    EXPECT_EQ(slider.handleRect()->anchorMin().x, 0.5f);
    slider.SetDirection(Slider::Direction::RightToLeft);
    // The fill now grows from the right: at half value it covers 0.5 to 1 instead of 0 to 0.5.
    EXPECT_EQ(slider.fillRect()->anchorMin().x, 0.5f);
    EXPECT_EQ(slider.fillRect()->anchorMax().x, 1.0f);
}

TEST(Slider, APressOrDragSetsTheValueUnderThePointer) {
    UiWorld ui;
    Slider& slider = engine::ui::CreateSlider("Chat", ui.root(), {200, 20});
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    std::vector<float> seen;
    auto sub = slider.onValueChanged().Subscribe([&](float v) { seen.push_back(v); });
    UiDriver::ClickAt(UiDriver::ScreenPointOf("Canvas/Chat", {0.3f, 0.5f}));
    EXPECT_EQ(slider.value(), 3.0f);
    // The drag ends 50 pixels above the slider's middle, well outside its height of 20. Only the
    // position along the slider counts, so 0.9 of the range 0 to 10 still gives 9.
    UiDriver::Drag("Canvas/Chat", UiDriver::ScreenPointOf("Canvas/Chat", {0.9f, 0.5f}) + engine::Vector2(0, 50));
    EXPECT_EQ(slider.value(), 9.0f);
    // Only the first and last reports are checked, which leaves open how many values the drag
    // passes through.
    EXPECT_EQ(seen.front(), 3.0f);
    EXPECT_EQ(seen.back(), 9.0f);
    slider.SetInteractable(false);
    // On an interactable slider this click would set 1.
    UiDriver::ClickAt(UiDriver::ScreenPointOf("Canvas/Chat", {0.1f, 0.5f}));
    EXPECT_EQ(slider.value(), 9.0f);
}

}  // namespace
