// Time of a world. Game time is the scaled sum of the frame steps; unscaled time the plain sum;
// realtimeSinceStartup follows the steps under a manual clock and the wall clock otherwise.
// `Time` reads the current world; values stay those of the last frame between frames.
#pragma once

#include <cstdint>

namespace engine {

struct FrameTime {
    double timeAsDouble = 0.0;          // scaled game time, seconds
    double unscaledTimeAsDouble = 0.0;  // unscaled time, seconds
    double realtimeSinceStartup = 0.0;
    float deltaTime = 0.0f;          // this frame's scaled step
    float unscaledDeltaTime = 0.0f;  // this frame's step
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;  // frames begun so far; the first frame is 1
};

struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static std::int64_t frameCount();
    static float timeScale();
    // Scales game time from the next frame on; 0 pauses it (routines waiting on game time
    // then wait too). Negative values are taken as 0.
    static void SetTimeScale(float scale);
};

}  // namespace engine
