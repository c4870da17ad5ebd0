// A world's way to the chat service: the backend's server its chat clients connect to, and the
// test control of the way there. One per world, in its registry; every ChatClient made in the
// world goes through it.
#pragma once

namespace engine {
class World;
}

namespace platform::chat {

class ChatServer;

class ChatLink {
public:
    // `server` must outlive the link.
    explicit ChatLink(ChatServer& server) : server_(&server) {}

    // Creates the link of `world` in its registry (replacing an earlier one); found with
    // engine::Service<ChatLink>::Find(world), null when none is installed.
    static ChatLink& Install(engine::World& world, ChatServer& server);

    [[nodiscard]] ChatServer& server() const { return *server_; }

    // Test control: each request of the world's clients reaches the server at the given
    // number of Service() calls after it is issued (order kept), and its answer is delivered
    // at the Service() after that. 0 (the default): sent when issued, answered at the next
    // Service().
    void SetLatencyFrames(int frames) { latencyFrames_ = frames < 0 ? 0 : frames; }
    [[nodiscard]] int latencyFrames() const { return latencyFrames_; }

private:
    ChatServer* server_;
    int latencyFrames_ = 0;
};

}  // namespace platform::chat
