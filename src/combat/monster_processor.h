// The root component of a monster object, as the field's live-monster list holds it. The monster
// unit itself (stats, combat, death and rewards) is built on this class; until then a monster is
// only something the field can list.
#pragma once

#include "engine/component.h"

namespace game {

class MonsterProcessor : public engine::Component {
public:
    MonsterProcessor() = default;
};

}  // namespace game
