// Options, value and caption of a dropdown, and when it notifies.
#include "engine/ui/dropdown.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_driver.h"
#include "support/ui_world.h"

namespace {

using engine::ui::Dropdown;
using engine::ui::UiDriver;
using testing_support::UiWorld;

// Drives a dropdown through a table of actions and compares four results: the values its listener
// was told, the value, the selected text and the text shown on screen. Some actions call the
// dropdown directly, others go through UiDriver as a player would, by the path "Canvas/Language".
// A second test covers a dropdown that is not interactable and one without a caption.
struct Row {
    const char* name;
    std::function<void(Dropdown&)> act;
    // Values passed to the listener, in order; empty means that the action must stay silent.
    std::vector<int> notified;
    int value;
    std::string caption;
};

// Each row starts with the options Korean, English, Japanese and the first chosen.
TEST(Dropdown, NotifiesOnlyOnARealChangeAndNeverForOptionChanges) {
    // Out-of-range values are clamped before they are compared with the current one. With three
    // options 7 becomes 2, and -1 becomes 0, which counts as a change there because the value was
    // set to 1 just before.
    const std::vector<Row> rows = {
        {"the same value", [](Dropdown& d) { d.SetValue(0); }, {}, 0, "Korean"},
        {"a new value", [](Dropdown& d) { d.SetValue(2); }, {2}, 2, "Japanese"},
        {"out of range: the last option", [](Dropdown& d) { d.SetValue(7); }, {2}, 2, "Japanese"},
        {"negative: the first option", [](Dropdown& d) { d.SetValue(1); d.SetValue(-1); }, {1, 0}, 0, "Korean"},
        {"without notification", [](Dropdown& d) { d.SetValueWithoutNotify(1); }, {}, 1, "English"},
        {"clearing puts the value back to 0 silently",
         [](Dropdown& d) { d.SetValueWithoutNotify(2); d.ClearOptions(); }, {}, 0, ""},
        {"adding options keeps the value", [](Dropdown& d) { d.SetValueWithoutNotify(1); d.AddOptions({"French"}); }, {},
         1, "English"},
        {"a player's pick", [](Dropdown&) { UiDriver::ChooseOption("Canvas/Language", 1); }, {1}, 1, "English"},
        {"picking the chosen option again", [](Dropdown&) { UiDriver::ChooseOption("Canvas/Language", 0); }, {}, 0,
         "Korean"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world per row keeps the value and the listeners of one row out of the next.
        UiWorld ui;
        Dropdown& dropdown = engine::ui::CreateDropdown("Language", ui.root());
        dropdown.AddOptions(std::vector<std::string>{"Korean", "English", "Japanese"});
        std::vector<int> seen;
        // Subscribed after the options are in, so the list holds just what the row's action
        // causes.
        auto sub = dropdown.onValueChanged().Subscribe([&](int v) { seen.push_back(v); });
        row.act(dropdown);
        EXPECT_EQ(seen, row.notified);
        EXPECT_EQ(dropdown.value(), row.value);
        EXPECT_EQ(dropdown.selectedText(), row.caption);
        EXPECT_EQ(UiDriver::VisibleText("Canvas/Language"), row.caption);
        // Holds after a pick as well: choosing an option closes the list again.
        EXPECT_FALSE(dropdown.isExpanded());
    }
}

TEST(Dropdown, OpensOnlyWhileInteractableAndWorksWithoutACaption) {
    UiWorld ui;
    Dropdown& dropdown = engine::ui::CreateDropdown("Language", ui.root());
    dropdown.SetCaptionText(nullptr);
    dropdown.AddOptions(std::vector<std::string>{"Korean", "English"});
    dropdown.SetInteractable(false);
    // The driver reports a control it cannot operate by throwing, so a test cannot pass over it
    // unnoticed.
    EXPECT_THROW(UiDriver::ChooseOption("Canvas/Language", 1), engine::ui::UiDriverError);
    dropdown.Pick(1);  // the list is closed: no pick
    EXPECT_EQ(dropdown.value(), 0);
    dropdown.SetInteractable(true);
    UiDriver::ChooseOption("Canvas/Language", 1);
    EXPECT_EQ(dropdown.value(), 1);
}

}  // namespace
