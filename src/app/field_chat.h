// The field scene's chat as the headless program has it: the chat window (game::BasicChatUI) on
// the field's canvas and the chat client (game::ChatManager). ChatWatch prints a world's chat:
// the connection once it is made ("chat: connected, field 1, 1 user"), its loss ("chat:
// disconnected") and every line the window shows, as it reads ("chat: [시스템] ...",
// "chat: [Lv.3] Kim: hello"). ChatTyping types the player's lines into the window's input.
#pragma once

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace game {
class BasicChatUI;
}

namespace app {

// Adds the chat window under `canvas` (just above the HUD) and the chat client to the scene
// being built; the window, which the settings screen resizes.
game::BasicChatUI& BuildFieldChat(engine::GameObject& canvas);

class ChatWatch {
public:
    // `world` and `out` must outlive the watch.
    ChatWatch(engine::World& world, std::ostream& out);

    // Looks at the world's chat after a frame and prints what changed.
    void Check();

private:
    engine::World& world;
    std::ostream& out;
    bool connected = false;
    std::deque<std::string> shown;  // lines the window showed, not yet printed
    engine::Subscription lines;
};

// `--say`: lines typed into the chat input and sent, one every `interval` seconds of field time,
// the first one interval after the field was entered.
class ChatTyping {
public:
    static constexpr double kInterval = 3.0;

    ChatTyping(engine::World& world, std::vector<std::string> lines, std::ostream& out)
        : world(world), lines(std::move(lines)), out(out) {}

    // Called after each frame with the game time played on the field.
    void Check(double playedSeconds);

private:
    engine::World& world;
    std::vector<std::string> lines;
    std::ostream& out;
    std::size_t next = 0;
};

}  // namespace app
