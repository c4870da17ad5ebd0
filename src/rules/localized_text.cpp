// Display language of the rules' texts.
#include "rules/localized_text.h"

#include "engine/world.h"

namespace game {

platform::TextLanguage DisplayLanguage() {
    if (engine::World::CurrentOrNull() == nullptr) return platform::TextLanguage::Default;
    return platform::CurrentLanguage();
}

}  // namespace game
