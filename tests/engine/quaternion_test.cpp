// Rotations in the field's frame: left-handed, y up, z forward.
#include "engine/quaternion.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Quaternion, EulerRotatesVectorsAboutEachAxis) {
    struct Row {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Row rows[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},   // yaw turns forward to the right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},    // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},        // roll
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},   // x is applied before y
        {{0, 90, 90}, Vector3::right(), Vector3::up()},       // z is applied before y
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(fmt::format("{} * {}", r.euler, r.in));
        ExpectNear(Quaternion::Euler(r.euler) * r.in, r.out);
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {0, 0, 0}, {89, 10, 0}};
    for (const Vector3& a : angles) {
        SCOPED_TRACE(fmt::format("{}", a));
        ExpectNear(Quaternion::Euler(a).eulerAngles(), a, 2e-3f);
    }
}

TEST(Quaternion, LookRotationFacesTheDirection) {
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {3, 0, 4}, {1, 1, 0}, {0, 1, 0}};
    for (const Vector3& d : directions) {
        SCOPED_TRACE(fmt::format("{}", d));
        ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized());
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Keeps the up axis as close to world up as it can.
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::up(), Vector3::up());
}

TEST(Quaternion, SlerpAndRotateTowards) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), Quaternion::Slerp(a, b, 1.0f));  // t is clamped
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 200.0f), b), 0.0f, 1e-3f);
    // The shorter arc: 350 degrees of yaw is 10 degrees the other way.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, Quaternion::Euler(0, 350, 0), 0.5f)), 5.0f, 1e-3f);
    ExpectNear((Quaternion::Inverse(b) * b) * Vector3::forward(), Vector3::forward());
}

}  // namespace
