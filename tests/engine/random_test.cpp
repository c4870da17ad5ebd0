/*
 * Samples the generator many times to check its ranges, runs equal and unequal seeds side by side
 * to check repeatability, and queues scripted numbers that value and both Range overloads use up
 * before generated ones resume.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

TEST(Random, BoundsHold) {
    engine::Random r(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const int n = r.Range(5, 15);
        ASSERT_GE(n, 5);
        ASSERT_LT(n, 15);
        sawLow |= n == 5;
        sawHigh |= n == 14;
        const float f = r.Range(0.9f, 1.1f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.1f);
    }
    // Both ends of ten values must turn up in 20000 draws; the fixed seed keeps the outcome
    // repeatable.
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.Range(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        const int n = r.Range(10, 5);  // reversed: in (5, 10]
        ASSERT_GT(n, 5);
        ASSERT_LE(n, 10);
    }
}

TEST(Random, SameSeedSameSequence) {
    engine::Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float va = a.value();
        EXPECT_EQ(va, b.value());
        differs |= va != c.value();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, ScriptedDrawsComeFirstInOrder) {
    engine::Random r(1);
    // Scripted numbers are the results themselves, not fractions of a range: 1.0 comes back from
    // Range(0.9f, 1.1f) as 1.0, not 1.1.
    r.Script({0.25, 1.0, 7});
    EXPECT_EQ(r.value(), 0.25f);
    EXPECT_EQ(r.Range(0.9f, 1.1f), 1.0f);
    EXPECT_EQ(r.Range(5, 15), 7);
    EXPECT_EQ(r.ScriptRemaining(), 0u);
    const float next = r.value();  // back to the generator
    EXPECT_GE(next, 0.0f);
    EXPECT_LE(next, 1.0f);
}
