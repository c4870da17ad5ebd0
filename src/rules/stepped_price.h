// Prices that grow step by step, the n-th purchase costing more than the one before: a hero
// slot, an inventory slot. The growth factor changes in bands of steps and the price is capped.
#pragma once

#include <cstdint>
#include <span>

namespace game {

// A band of steps sharing one growth factor, from its first step up to the next band's.
struct PriceBand {
    int firstStep = 0;
    float factor = 1.0f;
};

// The price after `steps` steps: it starts at `base`; each step i = 0 .. steps - 1 multiplies it
// by the factor of the band holding i, in single precision (the price as a float times the
// factor), cut toward zero; as soon as it passes `cap` the result is `cap`. No steps (or a
// negative count) give `base`. REQUIRES: `bands` starts at step 0 and rises.
[[nodiscard]] std::int64_t SteppedPrice(std::int64_t base, int steps, std::int64_t cap, std::span<const PriceBand> bands);

}  // namespace game
