#include "rules/stepped_price.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A band holds from its first step to the next band's; the price is cut toward zero after each
// single-precision product and stops at the cap as soon as it passes it.
TEST(SteppedPrice, BandsCutsAndTheCap) {
    static constexpr PriceBand kBands[] = {{0, 1.5f}, {2, 2.0f}};
    const struct {
        int steps;
        std::int64_t cap;
        std::int64_t price;
    } rows[] = {
        {-3, 1000, 101},  // no steps: the base
        {0, 1000, 101},
        {1, 1000, 151},   // 101 x 1.5 = 151.5, cut
        {2, 1000, 226},   // 151 x 1.5 = 226.5, cut
        {3, 1000, 452},   // the second band from step 2 on
        {4, 1000, 904},
        {5, 1000, 1000},  // 1808 passes the cap
        {5, 1808, 1808},  // reaching the cap is not passing it
        {9, 1808, 1808},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.steps);
        EXPECT_EQ(SteppedPrice(101, row.steps, row.cap, kBands), row.price);
    }
}

}  // namespace
}  // namespace game
