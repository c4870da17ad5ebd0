// Two clients made as the program makes them reach the backend's one chat server, each as the
// player its sign-in proves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/auth/auth_client.h"
#include "platform/chat/chat_client.h"
#include "support/game_client.h"

namespace {

using platform::chat::ChatClient;
using platform::chat::ChatState;

// Records what a chat client delivers; the other callbacks are empty because the interface asks
// for them.
struct Heard final : platform::chat::IChatClientListener {
    std::vector<std::string> lines;  // "sender: message"
    void OnConnected() override {}
    void OnDisconnected(platform::chat::ChatDisconnectCause) override {}
    void OnMessagesReceived(const std::string&, const std::vector<std::string>& senders,
                            const std::vector<std::string>& messages) override {
        // The two lists run in parallel: the sender at an index wrote the message at the same
        // index.
        for (std::size_t i = 0; i < senders.size(); ++i) lines.push_back(senders[i] + ": " + messages[i]);
    }
    void OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) override {}
    void OnUserSubscribed(const std::string&, const std::string&) override {}
    void OnUserUnsubscribed(const std::string&, const std::string&) override {}
};

// Member order matters. Members are destroyed in reverse, so `chat` goes before the `heard` it
// reports to and before the world.
struct Player {
    std::unique_ptr<engine::World> world;
    std::string userId;
    Heard heard;
    std::unique_ptr<ChatClient> chat;
};

TEST(ChatLinkTest, TheProgramsClientsMeetOnTheBackendsChatServerAsTheirSignedInPlayers) {
    // Declared before the players, so the backend outlives their worlds and chat clients.
    testing_support::GameBackend game;
    Player players[2];
    const char* names[] = {"alice", "bob"};
    for (int i = 0; i < 2; ++i) {
        Player& p = players[i];
        p.world = game.NewClient({.name = names[i], .account = names[i], .ownsClock = false});
        ASSERT_TRUE(testing_support::PlayNewAccountToField(*p.world, names[i]));
        // Makes this player's world the current one, so that AuthClient::Current() yields the id
        // of this sign-in and not the other player's.
        engine::WorldScope scope(*p.world);
        p.userId = platform::AuthClient::Current().CurrentUserId();
        p.chat = std::make_unique<ChatClient>(p.heard);
        ASSERT_TRUE(p.chat->Connect("herofield", "1.0", platform::chat::AuthenticationValues(p.userId)));
    }
    // One round steps both worlds, then the two extra chat clients are serviced by hand, since the
    // test made them outside the worlds.
    auto frame = [&] {
        game.StepRound({players[0].world.get(), players[1].world.get()});
        for (Player& p : players) p.chat->Service();
    };
    // Waits at most 10 frames for the second player, who connected last. If the connection never
    // comes, the loop still ends and the assertions that follow report it.
    for (int i = 0; i < 10 && players[1].chat->State() != ChatState::Connected; ++i) frame();
    for (Player& p : players) ASSERT_TRUE(p.chat->Subscribe({"global"}));
    // Both subscriptions get a frame to take effect before anything is published; otherwise the
    // second player could miss the message.
    frame();
    ASSERT_TRUE(players[0].chat->PublishMessage("global", "hello"));
    frame();
    // The publisher hears its own message too, and the sender is given as the user id, not as the
    // account name.
    for (Player& p : players) EXPECT_EQ(p.heard.lines, std::vector<std::string>{players[0].userId + ": hello"});
    EXPECT_EQ(game.backend.chat().Members("global"), (std::vector<std::string>{players[0].userId, players[1].userId}));
    // Destroying a client ends its session; the field scenes' own chat clients stay.
    const std::size_t connections = game.backend.chat().ConnectionCount();
    for (Player& p : players) p.chat.reset();
    // No frame runs in between, so destruction alone has to close the sessions. The count is
    // compared with the earlier one because other connections are still open.
    EXPECT_EQ(game.backend.chat().ConnectionCount(), connections - 2);
}

}  // namespace
