// The kinds of timed effect a unit can carry, at most one of each: a stun stops it acting,
// damage over time hurts it at intervals, the two buffs raise a hero's evasion and attack speed,
// and the defence reduction raises a hero's armour class (which weakens its defence).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "rules/enum_names.h"

namespace game {

enum class StatusEffectType : std::int32_t {
    None = 0,
    Stun = 1,
    DoT = 2,
    EvasionBuff = 3,
    DefenseReductionDebuff = 4,
    AttackSpeedBuff = 5,
};

// The three kinds that change a hero's buffed stats; the others change nothing the stats read.
[[nodiscard]] constexpr bool ChangesBuffedStats(StatusEffectType type) {
    return type == StatusEffectType::EvasionBuff || type == StatusEffectType::DefenseReductionDebuff ||
           type == StatusEffectType::AttackSpeedBuff;
}

template <>
std::span<const std::string_view> NamesOf<StatusEffectType>();

}  // namespace game
