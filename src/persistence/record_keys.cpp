// Paths of the records' keys.
#include "persistence/record_keys.h"

namespace game {

std::string RecordPath(std::initializer_list<std::string_view> keys) {
    std::string path;
    for (std::string_view key : keys) {
        if (!path.empty()) path += '/';
        path += key;
    }
    return path;
}

}  // namespace game
