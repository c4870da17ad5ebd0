// One row of the bot table: how strong a bot of a field's bot level is. Every range is a pair of
// ints, both ends included; row n is used for bot level n (1 to 10).
#pragma once

#include <array>
#include <cstdint>

#include "rules/fwd.h"

namespace game {

struct BotRange {
    std::int32_t min = 0;
    std::int32_t max = 0;
};

struct BotSpecRange {
    static constexpr std::int32_t kRowCount = 10;

    std::int32_t level = 1;
    BotRange heroEnhance;   // the hero's enhancement level
    BotRange equipEnhance;  // each equipped item's enhancement level
    BotRange skillCount;    // learned skills
    BotRange skillLevel;    // each learned skill's level
    BotRange equipCount;    // filled equipment slots
    HeroRarity maxAllowedRarity{};

    // The ten rows, row n at index n - 1.
    [[nodiscard]] static const std::array<BotSpecRange, kRowCount>& Table();
    // The row of a bot level, held to 1..10.
    [[nodiscard]] static const BotSpecRange& ForLevel(std::int32_t botLevel);
};

}  // namespace game
