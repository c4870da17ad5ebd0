// Vector lengths, steps and tolerances.
#include "engine/vector3.h"

#include <gtest/gtest.h>

#include "engine/mathf.h"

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

// Along one axis the whole-vector spring is the float one and never passes the target; the speed
// limit holds the step's length, not each axis.
TEST(Vector3, SmoothDampFollowsLikeTheFloatSpringWithoutPassingTheTarget) {
    Vector3 at{0, 2, 0};
    Vector3 velocity;
    float x = 0.0f;
    float v = 0.0f;
    for (int i = 0; i < 300; ++i) {
        at = Vector3::SmoothDamp(at, {10, 2, 0}, velocity, 0.2f, 1.0f / 60.0f, engine::Mathf::Infinity);
        x = engine::Mathf::SmoothDamp(x, 10.0f, v, 0.2f, 1.0f / 60.0f);
        ASSERT_EQ(at, Vector3(x, 2, 0)) << "frame " << i;
        ASSERT_EQ(velocity.x, v);
        ASSERT_LE(at.x, 10.0f);
    }
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);

    Vector3 slow;
    const Vector3 step = Vector3::SmoothDamp({0, 0, 0}, {30, 0, 40}, slow, 1.0f, 1.0f, 5.0f);
    EXPECT_NEAR(step.x / step.z, 0.75f, 1e-5f) << "the direction is kept";
    EXPECT_LE(step.magnitude(), 5.0f) << "at most the speed times the smoothing time";
}

}  // namespace
