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

}  // namespace app
