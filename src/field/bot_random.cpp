// The shipped bot generator.
#include "field/bot_random.h"

#include <limits>

namespace game {

// Draws from the seeded engine through an inclusive distribution, hence maxExclusive - 1; an empty
// range leaves the engine untouched.
int SeededBotRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine);
}

int SeededBotRandom::Next() { return Next(0, std::numeric_limits<int>::max()); }

}  // namespace game
