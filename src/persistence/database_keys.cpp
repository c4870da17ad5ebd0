// Paths built from the shared key texts.
#include "persistence/database_keys.h"

namespace game {

std::string JoinPath(std::initializer_list<std::string_view> keys) {
    std::string path;
    for (std::string_view key : keys) {
        if (!path.empty()) path += '/';
        path += key;
    }
    return path;
}

std::string HeroPath(int heroIndex, std::string_view key) {
    return JoinPath({DatabaseKeys::Heroes, std::to_string(heroIndex), key});
}

std::string ItemPath(int itemIndex, std::string_view key) {
    return JoinPath({DatabaseKeys::Inventory, DatabaseKeys::Items, std::to_string(itemIndex), key});
}

std::string KstKeyOf(std::string_view timeKey) {
    std::string key(timeKey);
    key += DatabaseKeys::KstSuffix;
    return key;
}

}  // namespace game
