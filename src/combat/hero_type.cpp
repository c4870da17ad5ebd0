// Names of the hero kinds.
#include "combat/hero_type.h"

#include <array>

namespace game {

namespace {
constexpr std::array<std::string_view, 5> kHeroTypeNames = {"LocalPlayer", "LocalPartyMember", "OtherPlayer",
                                                            "OtherPartyMember", "Bot"};
}  // namespace

template <>
std::span<const std::string_view> NamesOf<HeroType>() {
    return kHeroTypeNames;
}

}  // namespace game
