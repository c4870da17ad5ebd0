// The on-screen keyboard as the desktop plays it: key input edits the open keyboard.
#include "engine/ui/touch_screen_keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input.h"
#include "engine/world.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::ui::TouchKeyboardOptions;
using engine::ui::TouchScreenKeyboard;

// Plays typed text and key taps into an open on-screen keyboard and checks the text and status
// that follow. On the desktop path each input needs a world step before the keyboard shows its
// effect. The last test puts another host into the world, which receives the opened keyboard and
// edits it directly, with no key input and no step.
TEST(TouchScreenKeyboard, TheDesktopMapsKeysOntoTheOpenKeyboard) {
    engine::World world;
    engine::WorldScope scope(world);
    TouchKeyboardOptions options;
    options.characterLimit = 5;
    auto keyboard = TouchScreenKeyboard::Open(options);
    EXPECT_EQ(keyboard->status(), TouchScreenKeyboard::Status::Visible);
    Input::TypeText("hello world");
    world.Step(0.1f);
    EXPECT_EQ(keyboard->text(), "hello");  // the limit
    Input::TapKey(KeyCode::Backspace);
    world.Step(0.1f);
    EXPECT_EQ(keyboard->text(), "hell");
    Input::TapKey(KeyCode::Return);
    world.Step(0.1f);
    EXPECT_EQ(keyboard->status(), TouchScreenKeyboard::Status::Done);
    Input::TypeText("x");
    world.Step(0.1f);
    EXPECT_EQ(keyboard->text(), "hell");  // ended: no more editing

    auto second = TouchScreenKeyboard::Open({});
    auto third = TouchScreenKeyboard::Open({});
    // Opening the third keyboard takes the focus from the second at once, without a step, so the
    // Escape below goes to the third.
    EXPECT_EQ(second->status(), TouchScreenKeyboard::Status::LostFocus);
    Input::TapKey(KeyCode::Escape);
    world.Step(0.1f);
    EXPECT_EQ(third->status(), TouchScreenKeyboard::Status::Canceled);
}

class ScriptedHost final : public engine::ui::ITouchKeyboardHost {
public:
    std::vector<std::shared_ptr<TouchScreenKeyboard>> opened;
    void Opened(const std::shared_ptr<TouchScreenKeyboard>& keyboard) override { opened.push_back(keyboard); }
};

TEST(TouchScreenKeyboard, AnotherHostCanTakeOver) {
    engine::World world;
    engine::WorldScope scope(world);
    auto host = std::make_shared<ScriptedHost>();
    // The host has to be in place before Open, which hands it the new keyboard.
    engine::ui::TouchKeyboardHosts::Set(world, host);
    TouchKeyboardOptions options;
    options.text = "hi";
    auto keyboard = TouchScreenKeyboard::Open(options);
    ASSERT_EQ(host->opened.size(), 1u);
    host->opened[0]->Type(" there");
    host->opened[0]->Finish(TouchScreenKeyboard::Status::Done);
    // The host holds the same keyboard that Open returned, so its typing is appended to the
    // initial "hi" and shows here.
    EXPECT_EQ(keyboard->text(), "hi there");
    EXPECT_FALSE(keyboard->active());
}

}  // namespace
