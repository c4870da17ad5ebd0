// The five base attributes of a fighting unit. 10 is neutral: every formula uses the attribute
// minus 10.
#pragma once

#include <cstdint>

namespace game {

class Stats {
public:
    std::int32_t STR = 10;
    std::int32_t DEX = 10;
    std::int32_t CON = 10;
    std::int32_t INT = 10;
    std::int32_t WIS = 10;

    Stats() = default;
    Stats(std::int32_t str, std::int32_t dex, std::int32_t con, std::int32_t intelligence, std::int32_t wis)
        : STR(str), DEX(dex), CON(con), INT(intelligence), WIS(wis) {}

    // An independent copy.
    [[nodiscard]] Stats Clone() const { return *this; }

    friend bool operator==(const Stats&, const Stats&) = default;
};

}  // namespace game
