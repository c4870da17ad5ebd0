// The default data directory under the XDG base directories.
#include "app/data_directory.h"

#include <cstdlib>

namespace app {

std::filesystem::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "herofield";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "herofield";
    }
    return std::filesystem::path("herofield-data");
}

}  // namespace app
