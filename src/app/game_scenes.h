// The game's two scenes, as the editor would have authored them: build index 0 the intro, 1 the
// field. Each scene builds its objects and panels in code.
#pragma once

#include <memory>

#include "app/game_fonts.h"
#include "engine/world.h"

namespace app {

// Registers both scenes with `world` and asks for the intro to load on the first frame.
void AddGameScenes(engine::World& world, std::shared_ptr<const GameFonts> fonts);

}  // namespace app
