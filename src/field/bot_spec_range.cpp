// The bot table.
#include "field/bot_spec_range.h"

#include <algorithm>

namespace game {

// Holds the strength table of the bots and finds the row for a level. The rows are filled by
// position in the order of BotSpecRange's members; since the ranges share one type, reordering
// those members would swap their values without a compile error. The array is static, so
// references returned by ForLevel stay valid.
const std::array<BotSpecRange, BotSpecRange::kRowCount>& BotSpecRange::Table() {
    using R = HeroRarity;
    // level, hero enhancement, item enhancement, skills, skill level, items, rarity cap
    static constexpr std::array<BotSpecRange, kRowCount> kTable{{
        {1, {0, 2}, {0, 2}, {1, 1}, {1, 1}, {1, 3}, R::Common},
        {2, {0, 3}, {0, 3}, {1, 2}, {1, 2}, {2, 4}, R::Common},
        {3, {1, 4}, {1, 4}, {1, 2}, {1, 2}, {3, 5}, R::Rare},
        {4, {2, 5}, {2, 5}, {2, 3}, {1, 3}, {4, 7}, R::Rare},
        {5, {3, 6}, {3, 6}, {2, 3}, {2, 3}, {5, 8}, R::Rare},
        {6, {4, 7}, {4, 7}, {2, 4}, {2, 4}, {6, 9}, R::Legendary},
        {7, {5, 8}, {5, 8}, {3, 4}, {3, 4}, {7, 10}, R::Legendary},
        {8, {6, 9}, {6, 9}, {3, 5}, {3, 5}, {8, 11}, R::Legendary},
        {9, {7, 10}, {7, 10}, {3, 5}, {4, 5}, {9, 12}, R::Mythic},
        {10, {8, 10}, {8, 10}, {4, 6}, {4, 5}, {10, 13}, R::Mythic},
    }};
    return kTable;
}

const BotSpecRange& BotSpecRange::ForLevel(std::int32_t botLevel) {
    // Levels 0 and -3 take row 1 and level 14 takes row 10; level 4 is found at index 3.
    const std::int32_t row = std::clamp(botLevel, 1, kRowCount);
    return Table()[static_cast<std::size_t>(row - 1)];
}

}  // namespace game
