// When a toggle notifies, and what a click does to it.
#include "engine/ui/toggle.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/ui_driver.h"
#include "support/ui_world.h"

namespace {

using engine::ui::Toggle;
using engine::ui::UiDriver;
using testing_support::UiWorld;

// Runs a toggle, which the factory creates switched on, through a table of actions and compares
// what a subscriber was told, the final state and whether the check mark is enabled. Every row
// gets a world of its own, so no state carries over from one row to the next. A second test
// destroys the check mark and changes the state without it.
struct Row {
    const char* name;
    std::function<void(Toggle&)> act;
    std::vector<bool> notified;
    bool isOn;
};

TEST(Toggle, NotifiesOnlyOnARealChange) {
    const std::vector<Row> rows = {
        {"set to the same value", [](Toggle& t) { t.SetIsOn(true); }, {}, true},
        {"set to the other value", [](Toggle& t) { t.SetIsOn(false); }, {false}, false},
        {"set without notification", [](Toggle& t) { t.SetIsOnWithoutNotify(false); }, {}, false},
        {"off, then on again", [](Toggle& t) { t.SetIsOn(false); t.SetIsOn(false); t.SetIsOn(true); }, {false, true}, true},
        {"a click flips it", [](Toggle&) { UiDriver::Click("Canvas/Sound"); }, {false}, false},
        {"a click while not interactable does nothing",
         [](Toggle& t) { t.SetInteractable(false); UiDriver::Click("Canvas/Sound"); }, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiWorld ui;
        Toggle& toggle = engine::ui::CreateToggle("Sound", ui.root(), "Sound");
        std::vector<bool> seen;
        // Subscribing after creation and before the action leaves only the row's own changes in
        // seen. Off, off, on records false, true: the repeated off adds nothing.
        auto sub = toggle.onValueChanged().Subscribe([&](bool on) { seen.push_back(on); });
        row.act(toggle);
        EXPECT_EQ(seen, row.notified);
        EXPECT_EQ(toggle.isOn(), row.isOn);
        // The check mark shows exactly while on.
        EXPECT_EQ(toggle.graphic()->enabled(), row.isOn);
    }
}

TEST(Toggle, WorksWithoutACheckMark) {
    UiWorld ui;
    Toggle& toggle = engine::ui::CreateToggle("Sound", ui.root(), "Sound");
    // Plain Destroy waits until the end of the frame; the immediate form makes the graphic null
    // before SetIsOn runs.
    engine::DestroyImmediate(toggle.graphic()->gameObject());
    toggle.SetIsOn(false);
    EXPECT_EQ(toggle.graphic(), nullptr);
    EXPECT_FALSE(toggle.isOn());
}

}  // namespace
