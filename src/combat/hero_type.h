// The kind of a hero on the field, and the predicates the combat runtime decides by: whose
// numbers show, who answers whom, who pays rewards.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "rules/enum_names.h"

namespace game {

enum class HeroType : std::int32_t {
    LocalPlayer = 0,
    LocalPartyMember = 1,
    OtherPlayer = 2,
    OtherPartyMember = 3,
    Bot = 4,
};

[[nodiscard]] constexpr bool IsLocalPlayer(HeroType type) { return type == HeroType::LocalPlayer; }
// The local player's hero or a member of its party.
[[nodiscard]] constexpr bool IsLocalTeam(HeroType type) {
    return type == HeroType::LocalPlayer || type == HeroType::LocalPartyMember;
}
[[nodiscard]] constexpr bool IsLocalPartyMember(HeroType type) { return type == HeroType::LocalPartyMember; }
[[nodiscard]] constexpr bool IsOtherPartyMember(HeroType type) { return type == HeroType::OtherPartyMember; }
[[nodiscard]] constexpr bool IsAnyPartyMember(HeroType type) {
    return type == HeroType::LocalPartyMember || type == HeroType::OtherPartyMember;
}
[[nodiscard]] constexpr bool IsBot(HeroType type) { return type == HeroType::Bot; }

template <>
std::span<const std::string_view> NamesOf<HeroType>();

}  // namespace game
