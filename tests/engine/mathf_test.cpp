/*
 * Pins down the edges of engine::Mathf: ties in rounding, casts beyond the target's range, the
 * precision of Pow and the arrival of the two functions that approach a target.
 */
#include "engine/mathf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using engine::Mathf;

TEST(Mathf, RoundToIntTiesGoToEven) {
    struct Row { float in; int out; };
    // 2.5 is halfway and goes to the even 2, while its close neighbours 2.4999998 and 2.5000002 go
    // to 2 and 3. 1e10 is past an int and is clamped.
    const Row rows[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                        {2.4999998f, 2}, {2.5000002f, 3}, {1e10f, std::numeric_limits<int>::max()},
                        {-1e10f, std::numeric_limits<int>::min()}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(Mathf::RoundToInt(r.in), r.out);
    }
}

TEST(Mathf, SaturatingCastNeverOverflows) {
    EXPECT_EQ(Mathf::SaturatingCast<int>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::SaturatingCast<int>(2147483648.0), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::SaturatingCast<int>(2147483647.0), 2147483647);
    EXPECT_EQ(Mathf::SaturatingCast<std::int64_t>(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Mathf::SaturatingCast<std::int64_t>(-9.3e18), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Mathf::TruncToInt(-2.9f), -2);
}

TEST(Mathf, PowIsDoubleRoundedOnce) {
    // 1.1^7 in double then one rounding to float.
    EXPECT_EQ(Mathf::Pow(1.1f, 7.0f), static_cast<float>(std::pow(double(1.1f), 7.0)));
}

TEST(Mathf, MoveTowardsAndSmoothDampReachTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    // The 0.1 that remains is less than the step of 0.25, so the result is the target itself.
    EXPECT_EQ(Mathf::MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
    float v = 0.0f, x = 0.0f;
    // Ten seconds of frames; v carries the speed from one call to the next.
    for (int i = 0; i < 600; ++i) x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_LE(x, 10.0f);  // never overshoots
}
