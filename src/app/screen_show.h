// `herofield run --show NAMES`: before the run quits, the headless player reads the named screens
// through the UI driver and prints one line each. Screens add their names here.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/world.h"

namespace app {

// The names `--show` takes.
[[nodiscard]] const std::vector<std::string>& ShowableScreens();

// One line per name, in the order given, read from `world`'s screens as they stand now.
void PrintScreens(engine::World& world, const std::vector<std::string>& names, std::ostream& out);

// `--idle`: the sub-menu's idle-mode button, as the player taps it; false while the sub-menu
// cannot be used yet (not on screen, not started).
bool EnterIdleModeFromSubMenu(engine::World& world);
// The idle overlay refreshed and read: "idle: 1m 5s | gold +1,234 | Normal 3 | Rare 1 |
// Legendary 0 | Mythic 0 | field Meadow | Lv.2 (50.00%)", or why it cannot be read.
void PrintIdleOverlay(engine::World& world, std::ostream& out);

}  // namespace app
