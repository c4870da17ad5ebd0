// The display of a world: its size in pixels (what screen-space canvases cover), full-screen
// mode and sleep setting. Headless it is only state; the windowed front end follows it. The
// default is the game's portrait resolution, 1080 x 1920.
#pragma once

namespace engine {

class World;

struct ScreenState {
    int width = 1080;
    int height = 1920;
    bool fullScreen = true;
    int sleepTimeout = -2;  // SleepTimeout::SystemSetting

    static ScreenState& Of(World& world);
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The current world's screen.
struct Screen {
    static int width();
    static int height();
    static bool fullScreen();
    // A width or height below 1 is taken as 1.
    static void SetResolution(int width, int height, bool fullScreen);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace engine
