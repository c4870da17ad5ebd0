// The field scene's chat as the headless program has it: the chat client (game::ChatManager)
// and, standing in for the chat window that is not drawn here, a window that keeps the system
// lines the game posts until the run prints them. ChatWatch prints a world's chat: the
// connection once it is made ("chat: connected, field 1, 1 user"), its loss ("chat:
// disconnected") and every system line ("chat system: ...").
#pragma once

#include <deque>
#include <iosfwd>
#include <string>

#include "engine/component.h"
#include "engine/world.h"
#include "persistence/screen_hooks.h"

namespace app {

// The chat window of the headless program: the system lines not yet printed, and whether its
// log shows (the chat-size preference, taken at start and on each resize).
class HeadlessChatWindow final : public engine::Component, public game::IChatWindow {
public:
    void AddSystemMessage(const std::string& message) override { lines.push_back(message); }
    void ApplyChatSize() override;
    [[nodiscard]] bool IsLogShown() const { return logShown; }
    [[nodiscard]] int Height() const { return height; }  // the size in force, 1 to 10; 0 hidden
    std::deque<std::string> lines;

protected:
    void Start() override { ApplyChatSize(); }

private:
    bool logShown = true;
    int height = 0;
};

// Adds the chat window and the chat client to the scene being built; the window, which the
// settings screen resizes.
HeadlessChatWindow& BuildFieldChat();

class ChatWatch {
public:
    // `world` and `out` must outlive the watch.
    ChatWatch(engine::World& world, std::ostream& out) : world(world), out(out) {}

    // Looks at the world's chat after a frame and prints what changed.
    void Check();

private:
    engine::World& world;
    std::ostream& out;
    bool connected = false;
};

}  // namespace app
