// A world made current with the field's canvas, an event system and the field screen built on
// it (the HUD, the menu bar and the shared popups), stepped in frames of 0.25 s (a binary
// fraction, so game times add up exactly). Without a user-data hub the HUD shows nothing of the
// player.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "ui/field_screen.h"

namespace testing_support {

inline constexpr float kScreenStep = 0.25f;

struct ScreenWorld {
    engine::World world;
    engine::WorldScope scope{world};
    engine::GameObject& events = engine::ui::CreateEventSystem();
    engine::GameObject& canvas = engine::ui::CreateCanvas(std::string(game::FieldScreenPaths::Canvas));
    game::FieldScreen& screen = game::FieldScreen::Build(canvas);

    void Step(int frames = 1) { world.RunFrames(frames, kScreenStep); }
    // Steps until `seconds` of game time have passed since the world began.
    void StepTo(double seconds) {
        while (world.time().timeAsDouble < seconds) world.Step(kScreenStep);
    }
};

}  // namespace testing_support
