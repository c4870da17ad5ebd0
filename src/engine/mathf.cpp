// Out-of-line Mathf helpers.
#include "engine/mathf.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp: at x = 1 it is 1 / 2.715, about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The working target follows the clamped change; originalTo keeps the real one for the
    // overshoot test.
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

// The shortest signed turn, above -180 and up to 180: from 350 to 10, -340 wraps to 20; from 10 to
// 350, 340 becomes -20.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

}  // namespace engine
