// Keys built from the shared texts.
#include "persistence/database_keys.h"

namespace game {

std::string KstKeyOf(std::string_view timeKey) {
    std::string key(timeKey);
    key += DatabaseKeys::KstSuffix;
    return key;
}

}  // namespace game
