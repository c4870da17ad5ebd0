// The generator behind one bot's draws: a draw in a half-open integer range and a draw of any
// non-negative int, as a seeded standard-library engine gives them. Bot generation makes one
// per nickname and one per record, each seeded from the device clock, and takes them through a
// factory so that a test can fix every draw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

namespace game {

class BotRandom {
public:
    virtual ~BotRandom() = default;
    // A value in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Next(int minInclusive, int maxExclusive) = 0;
    // A value in [0, 2^31 - 1).
    virtual int Next() = 0;
};

// The shipped generator: a Mersenne twister with the given seed.
class SeededBotRandom final : public BotRandom {
public:
    explicit SeededBotRandom(std::uint32_t seed) : engine(seed) {}

    int Next(int minInclusive, int maxExclusive) override;
    int Next() override;

private:
    std::mt19937 engine;
};

// Makes the generator of one seed.
using BotRandomFactory = std::function<std::unique_ptr<BotRandom>(std::uint32_t seed)>;

}  // namespace game
