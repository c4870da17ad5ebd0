// Typing into a field: notifications, the character limit, submit and focus.
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/ui_driver.h"
#include "support/ui_world.h"

namespace {

using engine::KeyCode;
using engine::ui::InputField;
using engine::ui::UiDriver;
using testing_support::UiWorld;

// Runs actions on an input field and compares the texts its listener received, in order, with the
// text left at the end. Typing goes through UiDriver and the event system, while other actions set
// the text or the limit directly. Two further tests follow the order of events on submit and the
// display of typed markup.
struct Row {
    const char* name;
    std::function<void(InputField&)> act;
    // One entry per notification, each with the full text after that change; an empty list means
    // silence.
    std::vector<std::string> changes;
    std::string text;
};

// Has to match the name given to the field in the loop below.
constexpr const char* kPath = "Canvas/Nickname";

// Each row starts with an empty field limited to 8 UTF-16 units.
TEST(InputField, NotifiesEveryRealChangeTypedOrSet) {
    // After "abcdefg" 7 of the 8 units are used. A character of two units would make 9, so it is
    // refused whole rather than cut in half, and without a notification.
    const std::vector<Row> rows = {
        {"typing notifies per character", [](InputField&) { UiDriver::Type(kPath, "ab"); }, {"a", "ab"}, "ab"},
        {"typing stops at the limit", [](InputField&) { UiDriver::Type(kPath, "abcdefghij"); },
         {"a", "ab", "abc", "abcd", "abcde", "abcdef", "abcdefg", "abcdefgh"}, "abcdefgh"},
        {"a character above U+FFFF counts two units",
         [](InputField&) { UiDriver::Type(kPath, "abcdefg\U0001F600"); },
         {"a", "ab", "abc", "abcd", "abcde", "abcdef", "abcdefg"}, "abcdefg"},
        {"backspace removes the last character", [](InputField&) {
             UiDriver::Type(kPath, "용사");
             UiDriver::SendKey(KeyCode::Backspace);
             UiDriver::SendKey(KeyCode::Backspace);
             // The third backspace meets an empty text; nothing changes, so no fourth entry
             // follows.
             UiDriver::SendKey(KeyCode::Backspace);
         }, {"용", "용사", "용", ""}, ""},
        {"control characters are not typed", [](InputField&) { UiDriver::Type(kPath, "a\tb\n"); }, {"a", "ab"}, "ab"},
        {"setting the same text", [](InputField& f) { f.SetText(""); }, {}, ""},
        {"setting a text cuts it to the limit", [](InputField& f) { f.SetText("0123456789"); }, {"01234567"}, "01234567"},
        {"setting without notification", [](InputField& f) { f.SetTextWithoutNotify("hero"); }, {}, "hero"},
        {"a lower limit cuts the text", [](InputField& f) { f.SetTextWithoutNotify("heroes"); f.SetCharacterLimit(4); },
         {"hero"}, "hero"},
        {"nothing is typed while not interactable", [](InputField& f) {
             f.SetInteractable(false);
             EXPECT_THROW(UiDriver::Type(kPath, "x"), engine::ui::UiDriverError);
         }, {}, ""},
        {"nothing is typed into a field that lost the focus", [](InputField& f) {
             UiDriver::Type(kPath, "a");
             f.DeactivateInputField();
             // Goes straight to the event system, which has no focused field to pass the text to.
             engine::ui::EventSystem::current()->SendText("b");
         }, {"a"}, "a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiWorld ui;
        InputField& field = engine::ui::CreateInputField("Nickname", ui.root(), "nickname");
        // Set before subscribing, like the rest of the set-up, so that the list starts empty.
        field.SetCharacterLimit(8);
        std::vector<std::string> seen;
        auto sub = field.onValueChanged().Subscribe([&](const std::string& t) { seen.push_back(t); });
        row.act(field);
        EXPECT_EQ(seen, row.changes);
        EXPECT_EQ(field.text(), row.text);
    }
}

TEST(InputField, SubmitDeactivatesFirstSoAListenerCanActivateAgain) {
    UiWorld ui;
    InputField& field = engine::ui::CreateInputField("Chat", ui.root(), "say something");
    std::vector<std::string> events;
    // Both listeners write to one list, which shows the order of the two notifications.
    auto a = field.onEndEdit().Subscribe([&](const std::string& t) { events.push_back("end:" + t); });
    auto b = field.onSubmit().Subscribe([&](const std::string& t) {
        events.push_back("submit:" + t);
        field.SetText("");
        // Works because the field has already given up the focus by now. If it did so after
        // calling the listeners, it would undo this call and the focus check below would fail.
        field.ActivateInputField();
    });
    UiDriver::Type("Canvas/Chat", "hello");
    EXPECT_EQ(UiDriver::VisibleText("Canvas/Chat/Text"), "hello");
    // The placeholder gives way as soon as there is text.
    EXPECT_FALSE(field.placeholder()->enabled());
    UiDriver::Submit("Canvas/Chat");
    EXPECT_EQ(events, (std::vector<std::string>{"end:hello", "submit:hello"}));
    EXPECT_TRUE(field.isFocused());
    // Depends on the text, not on the focus: the listener emptied the field, so the placeholder is
    // back although the field is active.
    EXPECT_TRUE(field.placeholder()->enabled());

    UiDriver::Type("Canvas/Chat", "bye");
    UiDriver::SendKey(KeyCode::Escape);
    EXPECT_FALSE(field.isFocused());
    // Escape ends the editing but does not submit, so no "submit:bye" follows, and the text is
    // kept.
    EXPECT_EQ(events.back(), "end:bye");
    EXPECT_EQ(field.text(), "bye");
}

TEST(InputField, TypedMarkupIsShownAsTyped) {
    UiWorld ui;
    engine::ui::CreateInputField("Chat", ui.root());
    UiDriver::Type("Canvas/Chat", "<b>x</b>");
    // Tags typed by a player must not be taken as formatting, or they would vanish from the
    // visible text.
    EXPECT_EQ(UiDriver::VisibleText("Canvas/Chat/Text"), "<b>x</b>");
}

}  // namespace
