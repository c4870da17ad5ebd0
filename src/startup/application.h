// What the game asks of the program that runs it: to end the run, and how to set up the
// display. The program reads both after each frame; headless, the display settings are only
// kept.
#pragma once

#include "engine/event.h"

namespace game {

struct DisplaySettings {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    int targetFrameRate = -1;  // -1: the platform's default
    int vSyncCount = 1;
    bool screenNeverSleeps = false;
};

class Application {
public:
    // The application of the current world (created on first use).
    static Application& Current();

    // Asks the program to end the run once this frame is over. Raises OnQuitRequested the
    // first time only.
    void Quit();
    [[nodiscard]] bool IsQuitRequested() const { return quitRequested; }
    engine::Listenable<>& OnQuitRequested() { return quitRequestedEvent; }

    DisplaySettings display;

private:
    bool quitRequested = false;
    engine::Event<> quitRequestedEvent;
};

}  // namespace game
