// What the game asks of the program that runs it beyond the engine's screen: to end the run, the
// frame pacing, and what it tells the player in notices (a headless program prints them, a
// windowed one draws the panels).
#pragma once

#include <string>

#include "engine/event.h"

namespace game {

class Application {
public:
    // The application of the current world (created on first use).
    static Application& Current();

    // Asks the program to end the run once this frame is over. Raises OnQuitRequested the
    // first time only.
    void Quit();
    [[nodiscard]] bool IsQuitRequested() const { return quitRequested; }
    engine::Listenable<>& OnQuitRequested() { return quitRequestedEvent; }

    // Raised whenever a notice panel shows a message.
    void ReportNotice(const std::string& message) { noticeShown.Raise(message); }
    engine::Listenable<const std::string&>& OnNoticeShown() { return noticeShown; }

    int targetFrameRate = -1;  // -1: the platform's default
    int vSyncCount = 1;

private:
    bool quitRequested = false;
    engine::Event<> quitRequestedEvent;
    engine::Event<const std::string&> noticeShown;
};

}  // namespace game
