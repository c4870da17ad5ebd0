// The program's data directory.
#pragma once

#include <filesystem>

namespace app {

// $XDG_DATA_HOME/herofield, else $HOME/.local/share/herofield, else ./herofield-data.
std::filesystem::path DefaultDataDirectory();

}  // namespace app
