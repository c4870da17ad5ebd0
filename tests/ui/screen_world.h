// A world made current with the field's canvas, an event system and the field screen built on
// it (the HUD, the menu bar and the shared popups), stepped in frames of 0.25 s (a binary
// fraction, so game times add up exactly). Without a user-data hub the HUD shows nothing of the
// player; AddFieldManager gives it the field session.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "combat/auto_object_pool_manager.h"
#include "engine/game_object.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "field/field_manager.h"
#include "ui/field_screen.h"

namespace testing_support {

inline constexpr float kScreenStep = 0.25f;

// Field 2 of the sample record: a default-language and a Japanese name, no English one.
inline game::BattleFieldInfo ForestField() {
    game::BattleFieldInfo forest;
    forest.fieldId = 2;
    forest.fieldName = "숲";
    forest.fieldNameJp = "森";
    return forest;
}

// The field scene's field manager over `catalogue`, with the object pool its entry needs, in the
// current world. Add it before the HUD starts: the HUD takes it then.
inline game::FieldManager& AddFieldManager(std::vector<game::BattleFieldInfo> catalogue = {ForestField()}) {
    engine::GameObject::Create("Pool").AddComponent<game::AutoObjectPoolManager>();
    engine::GameObject& object = engine::GameObject::Create("FieldManager");
    object.SetActive(false);
    auto& manager = object.AddComponent<game::FieldManager>();
    manager.fieldDatabase = std::move(catalogue);
    object.SetActive(true);
    return manager;
}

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
