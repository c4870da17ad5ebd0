/*
 * Runs whole chat clients against one backend and checks which callbacks reach each player's
 * listener, in which frame and in what order. A request made on a client passes through its link,
 * which can hold it for a number of frames, to the shared chat server. What the server sends back
 * waits until the client's Service() hands it to the listener as a recorded text. Tests advance
 * this with Frame(), then compare the recorded texts and empty the list. Players are served in the
 * order they were added, so that order can decide the frame in which a notice is heard.
 */
#include "platform/chat/chat_client.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/service.h"
#include "platform/chat/chat_link.h"
#include "platform/network_monitor.h"
#include "support/backend_fixture.h"
#include "support/log_capture.h"

namespace platform::chat {
namespace {

using Events = std::vector<std::string>;

// Players, each a world signed in on one backend with one chat client, stepped together: a
// frame is one round of the backend, then each client's Service() in turn, as the game calls it
// once a frame. Listeners record callbacks as short texts naming users by their subject.
class ChatClientTest : public ::testing::Test {
public:  // the table rows below act on the fixture
    struct Player;
    struct Recorder final : IChatClientListener {
        // AddPlayer() sets this before the player has a client, because callbacks that carry a
        // user id look up its subject through it.
        ChatClientTest* test = nullptr;
        Events events;
        // Kept apart from the events: a state change does not run afterEach and is not removed by
        // Take() or TakeAll(), so this holds the player's whole history of states.
        std::vector<ChatState> states;
        std::function<void()> afterEach;  // runs after each recorded callback

        void Record(std::string text) {
            // The text is stored before afterEach runs, so a callback that disconnects or destroys
            // the client still leaves its own entry in the list.
            events.push_back(std::move(text));
            if (afterEach) afterEach();
        }
        void OnConnected() override { Record("connected"); }
        void OnDisconnected(ChatDisconnectCause cause) override { Record(fmt::format("disconnected {}", ToString(cause))); }
        void OnMessagesReceived(const std::string& channel, const std::vector<std::string>& senders,
                                const std::vector<std::string>& messages) override {
            // Senders and messages are parallel lists, matched by index. Two messages "a" and "b"
            // from bob on "global" give the one text "messages global bob:a bob:b", so a test can
            // tell one call with two messages from two calls with one each.
            std::string text = "messages " + channel;
            for (std::size_t i = 0; i < senders.size(); ++i) text += fmt::format(" {}:{}", test->Name(senders[i]), messages[i]);
            Record(text);
        }
        void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override {
            // The results match the channels by index. An empty channel name leaves nothing before
            // the colon, so its failure reads "subscribed :failed".
            std::string text = "subscribed";
            for (std::size_t i = 0; i < channels.size(); ++i) text += fmt::format(" {}:{}", channels[i], results[i] ? "ok" : "failed");
            Record(text);
        }
        void OnUnsubscribed(const std::vector<std::string>& channels) override {
            Record(fmt::format("unsubscribed {}", fmt::join(channels, " ")));
        }
        void OnUserSubscribed(const std::string& channel, const std::string& userId) override {
            Record(fmt::format("joined {} {}", channel, test->Name(userId)));
        }
        void OnUserUnsubscribed(const std::string& channel, const std::string& userId) override {
            Record(fmt::format("left {} {}", channel, test->Name(userId)));
        }
        void OnStateChanged(ChatState state) override { states.push_back(state); }
        // The level is dropped here; tests that care about severity count warnings in the world's
        // log through LogCapture.
        void OnDebugOutput(engine::LogLevel, const std::string& message) override { Record("debug " + message); }
        // Hands over the recorded texts and leaves the list empty, so the next comparison sees
        // only what was called back after this one.
        Events Take() { return std::exchange(events, {}); }
    };
    struct Player {
        std::string name;
        std::string userId;
        std::unique_ptr<engine::World> world;
        Recorder listener;
        // Declared last, so it is destroyed first, while the world and the listener it was made
        // with still exist. It is null before Connect() and after a test resets it: Frame() then
        // skips the player, but chat() must not be used.
        std::unique_ptr<ChatClient> client;

        ChatClient& chat() { return *client; }
        ChatLink& link() { return *engine::Service<ChatLink>::Find(*world); }
        // A new client that connects as `claim` (the player's own id when empty).
        void Connect(const std::string& claim = {}) {
            // The client is not handed a world, so the scope makes this player's world the current
            // one while the client is built and starts to connect.
            engine::WorldScope scope(*world);
            client = std::make_unique<ChatClient>(listener);
            // True means only that the attempt has begun. A claim that does not match the
            // signed-in user is accepted here too and shows up later as a disconnect.
            EXPECT_TRUE(client->Connect("herofield", "1.0", AuthenticationValues(claim.empty() ? userId : claim)));
        }
        void SetOffline(bool offline) {
            engine::WorldScope scope(*world);
            // Because of the scope this is the monitor of the player's own world, so one player
            // can go offline while the others stay connected.
            NetworkMonitor::Current().SetOffline(offline);
        }
    };

    // A player signed in as `name` (not signed in when `signIn` is false).
    Player& AddPlayer(const std::string& name, bool signIn = true) {
        // Held by pointer so that references to players stay valid when the vector grows. One test
        // relies on this: it adds "mallory" while it still holds a reference to another player.
        auto player = std::make_unique<Player>();
        player->name = name;
        player->listener.test = this;
        player->world = backend.NewWorld(name, false);
        if (signIn) {
            player->userId = backend.SignIn(*player->world, name);
            // Without a sign-in there is no entry here and userId stays empty, so such a player
            // has to pass a claim to Connect() if it is to name anybody.
            names[player->userId] = name;
        }
        players.push_back(std::move(player));
        return *players.back();
    }
    // A signed-in player connected and subscribed to `channels`, with what that brought taken.
    Player& Joined(const std::string& name, const std::vector<std::string>& channels) {
        Player& p = AddPlayer(name);
        p.Connect();
        // This frame has to complete the connection before Subscribe(), which returns false on a
        // client that is not yet connected. The frame after it brings the answer to the
        // subscription.
        Frame();
        EXPECT_EQ(p.chat().State(), ChatState::Connected);
        EXPECT_TRUE(p.chat().Subscribe(channels));
        Frame();
        // Empties the lists of the other players too, and with them the "joined" notice that this
        // player's arrival gave to those already on the channels.
        TakeAll();
        return p;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            backend.clock.AdvanceSeconds(kStep);
            // All worlds are stepped before the first client is served, so what one world's step
            // brings about at the server is there for every client in the second loop. Merging the
            // loops would make that depend on the order of the players.
            for (auto& p : players) p->world->Step(kStep);
            for (auto& p : players) {
                if (p->client) p->client->Service();
            }
        }
    }
    void TakeAll() {
        for (auto& p : players) p->listener.Take();
    }
    std::string Name(const std::string& userId) const {
        // An id without a recorded sign-in is shown as "?" and the raw id, so an unexpected user
        // stands out in a failed comparison.
        auto found = names.find(userId);
        return found == names.end() ? "?" + userId : found->second;
    }

    static constexpr float kStep = 0.05f;
    testing_support::Backend backend;
    std::map<std::string, std::string> names;  // user id to subject
    // Declared after the backend, so the players and their worlds are destroyed before the backend
    // that created them.
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(ChatClientTest, ConnectsAsTheSignedInUserAndCallsBackOnlyFromService) {
    Player& alice = AddPlayer("alice");
    alice.Connect();
    EXPECT_EQ(alice.chat().State(), ChatState::Connecting);
    EXPECT_FALSE(alice.chat().Subscribe({"global"})) << "only a connected client subscribes";
    EXPECT_FALSE(alice.chat().PublishMessage("global", "hi"));
    // Stepping the world without calling Service() separates the two halves of connecting: the
    // server already counts the connection, while the listener has heard nothing.
    alice.world->Step(kStep);  // the sign-in token arrives and the connection is made
    EXPECT_TRUE(backend.chat.IsConnected(alice.userId));
    EXPECT_TRUE(alice.listener.events.empty()) << "nothing is called back outside Service()";
    alice.chat().Service();
    EXPECT_EQ(alice.listener.Take(), Events{"connected"});
    EXPECT_EQ(alice.listener.states, (std::vector<ChatState>{ChatState::Connecting, ChatState::Connected}));
    EXPECT_EQ(alice.chat().UserId(), alice.userId);
    EXPECT_TRUE(alice.chat().CanChat());
    EXPECT_FALSE(alice.chat().Connect("herofield", "1.0", AuthenticationValues(alice.userId))) << "a client connects once";

    EXPECT_TRUE(alice.chat().Subscribe({"global", "field_1"}));
    EXPECT_TRUE(alice.chat().PublishMessage("global", "hello|there"));
    EXPECT_TRUE(alice.listener.events.empty());
    // One call delivers both answers in the order of the requests. The subscription was asked for
    // first, so alice is on "global" when her message is handled and gets her own copy.
    alice.chat().Service();
    EXPECT_EQ(alice.listener.Take(), (Events{"subscribed global:ok field_1:ok", "messages global alice:hello|there"}));
}

TEST_F(ChatClientTest, AConnectionThatCannotBeMadeEndsWithItsCause) {
    struct Case {
        const char* name;
        bool signedIn;
        std::function<void(ChatClientTest&, Player&)> before;  // before Connect
        // A null function or an empty result makes Connect() claim the player's own id. The row
        // with nobody signed in has to supply one, since that player has no id to fall back on.
        std::function<std::string(ChatClientTest&, Player&)> claim;
        std::function<void(Player&)> after;                    // after Connect, before the first frame
        const char* cause;
        const char* logged;  // part of the warning in the world's log, or null for none
    };
    // The rows fail at different points. Two fail on identity and one on a network that is down
    // from the start. The fourth sets a latency of two frames so that the network can go down
    // while the attempt is still pending. The last is an end the player asked for, so it expects
    // no warning.
    const Case cases[] = {
        {"claims another user's id", true, nullptr,
         [](ChatClientTest& t, Player&) { return t.AddPlayer("mallory").userId; }, nullptr, "AuthenticationFailed",
         "its sign-in token is for another user"},
        {"nobody is signed in", false, nullptr, [](ChatClientTest&, Player&) { return std::string("someone"); },
         nullptr, "AuthenticationFailed", "nobody is signed in"},
        {"offline", true, [](ChatClientTest&, Player& p) { p.SetOffline(true); }, nullptr, nullptr,
         "NetworkUnavailable", "the network is not available"},
        {"the network goes down before the answer", true,
         [](ChatClientTest&, Player& p) { p.link().SetLatencyFrames(2); }, nullptr,
         [](Player& p) { p.SetOffline(true); }, "NetworkUnavailable", "the network is not available"},
        {"disconnected while connecting", true, nullptr, nullptr,
         [](Player& p) { p.chat().Disconnect(); }, "ClientRequested", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = AddPlayer(std::string("player-") + c.name, c.signedIn);
        // Created before the row's first step, so a warning logged at any point of the attempt is
        // counted.
        testing_support::LogCapture log(*p.world);
        if (c.before) c.before(*this, p);
        p.Connect(c.claim ? c.claim(*this, p) : std::string());
        if (c.after) c.after(p);
        // Stops at the first frame that ends the attempt. The limit of five leaves room for the
        // row with two frames of latency, and makes a client that never ends fail the check below
        // instead of looping forever.
        for (int i = 0; i < 5 && p.chat().State() != ChatState::Disconnected; ++i) Frame();
        EXPECT_EQ(p.chat().State(), ChatState::Disconnected);
        EXPECT_EQ(p.listener.events.back(), fmt::format("disconnected {}", c.cause));
        EXPECT_EQ(std::count(p.listener.events.begin(), p.listener.events.end(), "connected"), 0);
        // With no expected text the check turns round: no warning that contains "chat:" may have
        // been logged.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.logged ? c.logged : "chat:"), c.logged ? 1 : 0);
        EXPECT_FALSE(backend.chat.IsConnected(p.userId));
        EXPECT_FALSE(p.chat().Subscribe({"global"}));
        // The player stays in the list for the later rows, but without a client Frame() no longer
        // serves it.
        p.client.reset();
    }
    EXPECT_EQ(backend.chat.ConnectionCount(), 0u);
}

TEST_F(ChatClientTest, PlayersOnOneChannelHearEachOtherStampedAndTheirOwnCopy) {
    Player& alice = Joined("alice", {"global", "field_1"});
    Player& bob = Joined("bob", {"field_1"});
    EXPECT_TRUE(alice.listener.events.empty()) << "taken by Joined";
    Frame();
    ASSERT_TRUE(bob.chat().PublishMessage("field_1", "presence|Bob|3"));
    ASSERT_TRUE(bob.chat().PublishMessage("field_1", "presence|Bob|4"));
    ASSERT_TRUE(alice.chat().PublishMessage("global", "chat|Alice|1|hi"));
    Frame();
    // Messages of one channel that arrive together come in one call.
    EXPECT_EQ(alice.listener.Take(),
              (Events{"messages field_1 bob:presence|Bob|3 bob:presence|Bob|4", "messages global alice:chat|Alice|1|hi"}));
    // Bob hears his own two messages as any subscriber does. The message on "global" is missing
    // because he is only on "field_1".
    EXPECT_EQ(bob.listener.Take(), Events{"messages field_1 bob:presence|Bob|3 bob:presence|Bob|4"});
}

TEST_F(ChatClientTest, MembersHearOfJoinsAndLeavesButNotOfThemselves) {
    Player& alice = Joined("alice", {"field_1"});
    Player& bob = Joined("bob", {"field_1"});
    // The members are listed in the order in which they subscribed, alice before bob.
    EXPECT_EQ(backend.chat.Members("field_1"), (std::vector<std::string>{alice.userId, bob.userId}));
    // Joined took alice's notice of bob: ask again by leaving and coming back.
    ASSERT_TRUE(bob.chat().Unsubscribe({"field_1"}));
    Frame();
    EXPECT_EQ(alice.listener.Take(), Events{"left field_1 bob"});
    EXPECT_EQ(bob.listener.Take(), Events{"unsubscribed field_1"});
    ASSERT_TRUE(bob.chat().Subscribe({"field_1"}));
    Frame();
    EXPECT_EQ(alice.listener.Take(), Events{"joined field_1 bob"});
    EXPECT_EQ(bob.listener.Take(), Events{"subscribed field_1:ok"});
    // Bob is on "field_1" again, so to alice his disconnect looks just like an unsubscribe. Bob
    // himself hears only of the disconnect, with no "unsubscribed" before it.
    bob.chat().Disconnect();
    Frame();
    EXPECT_EQ(alice.listener.Take(), Events{"left field_1 bob"});
    EXPECT_EQ(bob.listener.Take(), Events{"disconnected ClientRequested"});
    EXPECT_EQ(bob.chat().DisconnectedCause(), ChatDisconnectCause::ClientRequested);
}

// A client keeps the slots of what it delivered for what comes next: rounds of different
// shapes, one after another through the same two clients, each delivered as it was sent.
TEST_F(ChatClientTest, RoundsOfDifferentShapesAreEachDeliveredAsSent) {
    Player& alice = Joined("alice", {"field_1", "global"});
    Player& bob = Joined("bob", {"field_1", "global"});
    struct Publish {
        Player* from;
        const char* channel;
        std::string text;
    };
    struct Round {
        const char* name;
        std::vector<Publish> sent;
        std::function<void()> also;  // another request of bob's, after the messages
        Events toBob;
    };
    const std::string longText(400, 'x');
    // The order of the rows matters, since each follows one of another shape: after 400 characters
    // comes a single one, and after three messages just one, where anything left over would show.
    // Only neighbouring messages of one channel share a call, so "f1", "g", "f2" give three;
    // putting "f2" into the call of "f1" would move it ahead of "g".
    const Round rounds[] = {
        {"one message", {{&alice, "field_1", "PRESENCE|Alice|3"}}, nullptr, {"messages field_1 alice:PRESENCE|Alice|3"}},
        {"a long text", {{&alice, "field_1", longText}}, nullptr, {"messages field_1 alice:" + longText}},
        {"a short one in its slot", {{&alice, "field_1", "a"}}, nullptr, {"messages field_1 alice:a"}},
        {"nothing", {}, nullptr, {}},
        {"three of one channel",
         {{&alice, "field_1", "1"}, {&bob, "field_1", "2"}, {&alice, "field_1", "3"}},
         nullptr,
         {"messages field_1 alice:1 bob:2 alice:3"}},
        {"then one", {{&bob, "field_1", "only"}}, nullptr, {"messages field_1 bob:only"}},
        {"channels taking turns",
         {{&alice, "field_1", "f1"}, {&alice, "global", "g"}, {&bob, "field_1", "f2"}},
         nullptr,
         {"messages field_1 alice:f1", "messages global alice:g", "messages field_1 bob:f2"}},
        {"an answer where a message was",
         {},
         [&bob] { ASSERT_TRUE(bob.chat().Subscribe({"field_2"})); },
         {"subscribed field_2:ok"}},
        {"a message where the answer was",
         {{&alice, "global", "after"}, {&alice, "global", "the answer"}},
         nullptr,
         {"messages global alice:after alice:the answer"}},
        {"messages around a refusal",
         {{&alice, "field_1", "before"}},
         [&bob] { ASSERT_TRUE(bob.chat().PublishMessage("field_1", "")); },
         {"messages field_1 alice:before", "debug chat: publishing refused: the message is empty"}},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        // The messages go out one by one from whichever client the row names, so the order of the
        // list is the order in which the server takes them.
        for (const Publish& p : round.sent) ASSERT_TRUE(p.from->chat().PublishMessage(p.channel, p.text));
        // In the last row PublishMessage() returns true even for an empty text. The refusal comes
        // back through Service() as debug output, in its place after the message sent before it.
        if (round.also) round.also();
        Frame();
        EXPECT_EQ(bob.listener.Take(), round.toBob);
        alice.listener.Take();
    }
}

// A callback may serve the client again: what that delivers comes inside it, and the delivery
// under way goes on after it with what it had.
TEST_F(ChatClientTest, AServiceCalledFromACallbackDeliversWhatCameMeanwhile) {
    Player& alice = Joined("alice", {"field_1", "global"});
    Player& bob = Joined("bob", {"field_1", "global"});
    alice.listener.afterEach = [&alice] {
        alice.listener.afterEach = nullptr;
        ASSERT_TRUE(alice.chat().PublishMessage("field_1", "three"));
        alice.chat().Service();
    };
    ASSERT_TRUE(bob.chat().PublishMessage("field_1", "one"));
    ASSERT_TRUE(bob.chat().PublishMessage("global", "two"));
    Frame();
    // The callback for "one" publishes "three" and serves again, so "three" is delivered inside
    // it, before the outer call goes on to "two". Alice therefore hears one, three, two, while bob
    // hears the server's order: one, two, three.
    EXPECT_EQ(alice.listener.Take(),
              (Events{"messages field_1 bob:one", "messages field_1 alice:three", "messages global bob:two"}));
    Frame();
    EXPECT_EQ(bob.listener.Take(), (Events{"messages field_1 bob:one", "messages global bob:two", "messages field_1 alice:three"}));
    // What the inner Service() delivered must not come a second time.
    EXPECT_TRUE(alice.listener.events.empty());
}

TEST_F(ChatClientTest, LatencyHoldsRequestsForFramesAndKeepsTheirOrder) {
    Player& bob = Joined("bob", {"field_1"});
    Player& alice = AddPlayer("alice");
    alice.Connect();
    Frame();
    // Set once she is connected, so that the latency applies to the subscription and not to the
    // connection.
    alice.link().SetLatencyFrames(3);
    ASSERT_TRUE(alice.chat().Subscribe({"field_1"}));
    Frame(2);
    EXPECT_EQ(backend.chat.Members("field_1"), std::vector<std::string>{bob.userId}) << "held for 3 frames";
    Frame();  // the third: it reaches the server
    EXPECT_EQ(backend.chat.Members("field_1"), (std::vector<std::string>{bob.userId, alice.userId}));
    // This "connected" dates from her first frame. That nothing follows it shows that the answer
    // is still to come, although the server already lists her as a member.
    EXPECT_EQ(alice.listener.Take(), Events{"connected"});
    Frame();  // the answer, and bob's notice at his next Service()
    EXPECT_EQ(alice.listener.Take(), Events{"subscribed field_1:ok"});
    EXPECT_EQ(bob.listener.Take(), Events{"joined field_1 alice"});

    // A later request with less latency never overtakes an earlier one.
    ASSERT_TRUE(alice.chat().PublishMessage("field_1", "first"));
    alice.link().SetLatencyFrames(0);
    ASSERT_TRUE(alice.chat().PublishMessage("field_1", "second"));
    // "first" was requested with a latency of 3 frames and "second" with 0, yet "second" waits
    // behind it. Both reach the server in the third frame and arrive in the fourth, in one call.
    Frame(3);  // both sent at the third
    EXPECT_TRUE(bob.listener.events.empty());
    EXPECT_TRUE(alice.listener.events.empty());
    Frame();
    EXPECT_EQ(bob.listener.Take(), Events{"messages field_1 alice:first alice:second"});
    EXPECT_EQ(alice.listener.Take(), Events{"messages field_1 alice:first alice:second"});
}

TEST_F(ChatClientTest, ALostNetworkOrADropEndsTheConnectionAndTheOthersHear) {
    struct Case {
        const char* name;
        std::function<void(ChatClientTest&, Player&)> cut;
        const char* cause;
    };
    // Losing the network on an established connection gives "ConnectionLost", whereas losing it
    // while still connecting gives "NetworkUnavailable". DropUser() returns the number of
    // connections it ended, here bob's only one.
    const Case cases[] = {
        {"network down", [](ChatClientTest&, Player& p) { p.SetOffline(true); }, "ConnectionLost"},
        {"dropped by the service", [](ChatClientTest& t, Player& p) { EXPECT_EQ(t.backend.chat.DropUser(p.userId), 1); },
         "DroppedByServer"},
    };
    Player& alice = Joined("alice", {"global", "field_1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has a bob of its own, on "field_1" alone, so alice hears exactly one "left"
        // although she is on two channels.
        Player& bob = Joined(std::string("bob-") + c.name, {"field_1"});
        testing_support::LogCapture log(*bob.world);
        c.cut(*this, bob);
        Frame(2);  // alice's Service() may come before bob's in a frame
        EXPECT_EQ(bob.listener.Take().back(), fmt::format("disconnected {}", c.cause));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.cause), 1);
        EXPECT_EQ(alice.listener.Take(), Events{"left field_1 " + bob.name});
        EXPECT_FALSE(backend.chat.IsConnected(bob.userId));
        EXPECT_FALSE(bob.chat().PublishMessage("field_1", "anyone?"));
        bob.client.reset();
    }
}

TEST_F(ChatClientTest, AFailedSubscriptionIsReportedAndPublishingGoesOn) {
    Player& alice = Joined("alice", {"field_1"});
    Player& bob = AddPlayer("bob");
    bob.Connect();
    Frame();
    bob.listener.Take();
    // Armed for one subscription of this channel by this user. "global" in the same request is not
    // affected, so a single answer carries both outcomes.
    backend.chat.FailNextSubscriptions("field_1", 1, bob.userId);
    ASSERT_TRUE(bob.chat().Subscribe({"global", "field_1"}));
    Frame();
    EXPECT_EQ(bob.listener.Take(), (Events{"debug chat: the subscription to channel \"field_1\" failed",
                                          "subscribed global:ok field_1:failed"}));
    EXPECT_TRUE(alice.listener.events.empty()) << "nobody hears of a failed subscription";
    // Publishing does not need a subscription: alice receives the message, and bob merely gets no
    // copy.
    ASSERT_TRUE(bob.chat().PublishMessage("field_1", "presence|Bob|2"));
    Frame();
    EXPECT_EQ(alice.listener.Take(), Events{"messages field_1 bob:presence|Bob|2"});
    EXPECT_TRUE(bob.listener.events.empty()) << "not subscribed: no copy";
}

TEST_F(ChatClientTest, ARefusedMessageComesBackAsDebugOutputAndInTheLog) {
    Player& alice = Joined("alice", {"global"});
    Player& bob = Joined("bob", {"global"});
    testing_support::LogCapture log(*alice.world);
    // One byte over the limit. The call still returns true, because the refusal is reported later,
    // through Service().
    ASSERT_TRUE(alice.chat().PublishMessage("global", std::string(ChatServer::kMaxMessageBytes + 1, 'x')));
    ASSERT_TRUE(alice.chat().Subscribe({""}));
    Frame();
    // Each bad request gives one debug text. The subscription also gets its usual answer, in which
    // the empty name is marked as failed.
    EXPECT_EQ(alice.listener.Take(),
              (Events{"debug chat: publishing refused: the message is 1001 bytes long, more than the 1000 allowed",
                      "debug chat: subscribing refused: the channel name is empty", "subscribed :failed"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "refused"), 2);
    EXPECT_TRUE(bob.listener.events.empty());
}

TEST_F(ChatClientTest, AfterDisconnectOnlyTheEndIsDelivered) {
    Player& alice = Joined("alice", {"field_1"});
    Player& bob = Joined("bob", {"field_1"});
    // Keeps the disconnect request on its way for two frames, during which the server still counts
    // alice as a member of "field_1".
    alice.link().SetLatencyFrames(2);
    ASSERT_TRUE(bob.chat().PublishMessage("field_1", "already on its way"));
    alice.chat().Disconnect();
    EXPECT_EQ(alice.chat().State(), ChatState::Disconnecting);
    EXPECT_FALSE(alice.chat().PublishMessage("field_1", "too late"));
    Frame();
    ASSERT_TRUE(bob.chat().PublishMessage("field_1", "while she leaves"));
    Frame();  // the second: her request reaches the server
    EXPECT_EQ(bob.listener.Take(),
              (Events{"messages field_1 bob:already on its way", "messages field_1 bob:while she leaves", "left field_1 alice"}));
    // Bob hears "left" after both messages, so alice was still subscribed when the server took
    // them. Her client holds them back once Disconnect() has been called.
    EXPECT_TRUE(alice.listener.events.empty());
    Frame();
    EXPECT_EQ(alice.listener.Take(), Events{"disconnected ClientRequested"});
    EXPECT_EQ(alice.listener.states.back(), ChatState::Disconnected);
    // Further frames check that the end is reported once and that nothing follows it.
    Frame(3);
    EXPECT_TRUE(alice.listener.events.empty());
}

TEST_F(ChatClientTest, ACallbackThatEndsTheClientStopsTheRestOfItsDelivery) {
    struct Case {
        const char* name;
        std::function<void(Player&)> end;
        bool toldOfTheEnd;
    };
    const Case cases[] = {
        {"destroys it", [](Player& p) { p.client.reset(); }, false},
        {"disconnects it", [](Player& p) { p.chat().Disconnect(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& alice = Joined(std::string("alice-") + c.name, {"field_1", "global"});
        Player& bob = Joined(std::string("bob-") + c.name, {"field_1", "global"});
        alice.listener.afterEach = [&alice, &c] {
            alice.listener.afterEach = nullptr;
            c.end(alice);
        };
        ASSERT_TRUE(bob.chat().PublishMessage("field_1", "one"));
        ASSERT_TRUE(bob.chat().PublishMessage("global", "two"));
        // Puts a third event, bob's leaving, behind the two messages waiting for alice. It is also
        // why bob later hears her leave "global" but not "field_1", which he is no longer on.
        ASSERT_TRUE(bob.chat().Unsubscribe({"field_1"}));
        Frame(2);
        Events toAlice{"messages field_1 " + bob.name + ":one"};  // and nothing of what came with it
        // A destroyed client calls nothing back, while a disconnected one still reports its end on
        // a later Service().
        if (c.toldOfTheEnd) toAlice.push_back("disconnected ClientRequested");
        EXPECT_EQ(alice.listener.Take(), toAlice);
        EXPECT_FALSE(backend.chat.IsConnected(alice.userId));
        EXPECT_EQ(bob.listener.Take(), (Events{"messages field_1 " + bob.name + ":one", "messages global " + bob.name + ":two",
                                              "unsubscribed field_1", "left global " + alice.name}));
        alice.client.reset();
        bob.client.reset();
    }
}

}  // namespace
}  // namespace platform::chat
