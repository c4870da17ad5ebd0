// Stepped prices.
#include "rules/stepped_price.h"

#include "engine/mathf.h"

namespace game {

std::int64_t SteppedPrice(std::int64_t base, int steps, std::int64_t cap, std::span<const PriceBand> bands) {
    std::int64_t price = base;
    std::size_t band = 0;
    for (int i = 0; i < steps; ++i) {
        while (band + 1 < bands.size() && i >= bands[band + 1].firstStep) ++band;
        const float factor = bands.empty() ? 1.0f : bands[band].factor;
        // With base 100 and a factor of 1.5 the price runs 150, 225, 337: the fraction is cut in
        // each step, so the half lost at 337.5 never reaches the next one.
        price = engine::Mathf::TruncToInt64(static_cast<double>(static_cast<float>(price) * factor));
        if (price > cap) return cap;
    }
    return price;
}

}  // namespace game
