// The current world's display state.
#include "engine/screen.h"

#include "engine/world.h"

namespace engine {

// Keeps the display settings in the world's registry and serves the static getters and setters
// from the current world; the entry is created on first use, so even a getter can add it, with the
// default values.
ScreenState& ScreenState::Of(World& world) { return world.registry().GetOrCreate<ScreenState>(); }

namespace {
ScreenState& Current() { return ScreenState::Of(World::Current()); }
}  // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }
bool Screen::fullScreen() { return Current().fullScreen; }
void Screen::SetResolution(int width, int height, bool fullScreen) {
    ScreenState& s = Current();
    // SetResolution(0, 720, false) stores 1 x 720.
    s.width = width < 1 ? 1 : width;
    s.height = height < 1 ? 1 : height;
    s.fullScreen = fullScreen;
}
int Screen::sleepTimeout() { return Current().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { Current().sleepTimeout = timeout; }

}  // namespace engine
