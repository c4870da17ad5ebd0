// Input fed between frames shows in the next frame; down and up edges last exactly one frame.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/world.h"

namespace {

using engine::Input;
using engine::KeyCode;

// What Update saw of the back key each frame: "d" down, "h" held, "u" up, "-" nothing.
class BackKeyWatcher final : public engine::Component {
public:
    std::vector<std::string> frames;
    std::string typed;

protected:
    void Update() override {
        std::string f;
        if (Input::GetKeyDown(KeyCode::Escape)) f += "d";
        if (Input::GetKey(KeyCode::Escape)) f += "h";
        if (Input::GetKeyUp(KeyCode::Escape)) f += "u";
        frames.push_back(f.empty() ? "-" : f);
        typed += Input::inputString();
        // Fed during a frame: shows in the next one.
        if (frames.size() == 4) Input::TapKey(KeyCode::Escape);
    }
};

TEST(Input, KeyEdgesLastOneFrameAndFedInputWaitsForTheNextFrame) {
    engine::World world;
    engine::WorldScope scope(world);
    auto& watcher = engine::GameObject::Create("watcher").AddComponent<BackKeyWatcher>();
    world.Step(0.1f);                 // frame 1: nothing
    Input::PressKey(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // not before the frame begins
    world.Step(0.1f);                 // frame 2: down and held
    world.Step(0.1f);                 // frame 3: held
    Input::ReleaseKey(KeyCode::Escape);
    Input::TypeText("a");
    world.Step(0.1f);                 // frame 4: up; taps during it
    world.Step(0.1f);                 // frame 5: the tap: down and up in one frame
    world.Step(0.1f);                 // frame 6: nothing
    EXPECT_EQ(watcher.frames, (std::vector<std::string>{"-", "dh", "h", "u", "du", "-"}));
    EXPECT_EQ(watcher.typed, "a");
    // Between frames the queries answer for the last frame begun.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST(Input, TypedTextAndPointerPerFrame) {
    engine::World world;
    engine::WorldScope scope(world);
    Input::TypeText("용\t사\x01!");
    Input::TapKey(KeyCode::Return);
    Input::TapKey(KeyCode::A);
    Input::PressPointer({10, 20});
    world.Step(0.1f);
    EXPECT_EQ(Input::inputString(), "용사!");  // control characters are keys, not text
    EXPECT_EQ(engine::InputState::Of(world).KeysDown(), (std::vector<KeyCode>{KeyCode::Return, KeyCode::A}));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector2(10, 20));
    Input::MovePointer({30, 40});
    world.Step(0.1f);
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector2(30, 40));
    Input::ReleasePointer({35, 45});
    world.Step(0.1f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(Input, EachWorldHasItsOwnInput) {
    engine::World a;
    engine::World b;
    {
        engine::WorldScope scope(a);
        Input::TapKey(KeyCode::Escape);
    }
    a.Step(0.1f);
    b.Step(0.1f);
    EXPECT_TRUE(engine::InputState::Of(a).GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(engine::InputState::Of(b).GetKeyDown(KeyCode::Escape));
}

}  // namespace
