// Names of the status effect kinds.
#include "combat/status_effect_type.h"

#include <array>

namespace game {

namespace {
constexpr std::array<std::string_view, 6> kStatusEffectTypeNames = {
    "None", "Stun", "DoT", "EvasionBuff", "DefenseReductionDebuff", "AttackSpeedBuff"};
}  // namespace

template <>
std::span<const std::string_view> NamesOf<StatusEffectType>() {
    return kStatusEffectTypeNames;
}

}  // namespace game
