// Vector lengths, steps and tolerances.
#include "engine/vector3.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

TEST(Vector3, LengthsAndSteps) {
    EXPECT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector3(0.000009f, 0, 0).normalized(), Vector3::zero());  // too short to have a direction
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3.0f), Vector3(10, 0, 0));
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately({0, 0, 0}, {0.000009f, 0, 0}));
    EXPECT_FALSE(Vector3::Approximately({0, 0, 0}, {0.00002f, 0, 0}));
}

}  // namespace
