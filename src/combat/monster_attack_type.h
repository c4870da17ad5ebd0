// How a monster's basic attack is resolved: as a physical or as a magical attack.
#pragma once

#include <span>
#include <string_view>

#include "rules/enum_names.h"

namespace game {

enum class MonsterAttackType { Physical = 0, Magical = 1 };

template <>
std::span<const std::string_view> NamesOf<MonsterAttackType>();

}  // namespace game
