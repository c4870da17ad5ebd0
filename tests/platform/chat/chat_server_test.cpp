/*
 * Tests the chat server by calling it directly, with no clients, links or frames between. Users
 * sign in at an AuthServer and connect with the token they received. The server hands events to a
 * connection's peer during the request itself, so the recorded texts can be compared right after
 * the call. Connect() and Subscribed() empty only the new connection's texts; tests with several
 * subscribers therefore call TakeAll() to drop the notices the earlier ones received. Some tables
 * have independent rows, while others run as one sequence on shared connections.
 */
#include "platform/chat/chat_server.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "platform/auth/auth_server.h"

namespace platform::chat {
namespace {

using Events = std::vector<std::string>;

// In milliseconds, 3,600,000 of them, as AdvanceMillis() takes it.
constexpr std::int64_t kHour = 60 * 60 * 1000;

// Server tests: users signed in at the sign-in service, and connections whose peers record what
// the server sends them as short texts naming users by their subject ("message global bob: hi").
class ChatServerTest : public ::testing::Test {
protected:
    struct Peer final : ChatPeer {
        // Set by NewConnection() before the server gets the peer, since Receive() already runs
        // during server.Connect().
        ChatServerTest* test = nullptr;
        Events events;
        void Receive(ChatEvent event) override { events.push_back(test->Describe(event)); }
        // What arrived since the last call.
        Events Take() { return std::exchange(events, {}); }
    };
    struct Connection {
        Peer peer;
        // Zero stands for no connection: it is also what server.Connect() returns when it refuses.
        ConnectionId id = 0;
    };

    // Signs `name` in (once) and returns its session.
    const AuthSession& User(const std::string& name) {
        // Keeping the session gives a second connection of the same user the same id and token.
        // The returned reference points into a std::map, so it stays valid when further users are
        // added.
        auto found = sessions.find(name);
        if (found != sessions.end()) return found->second;
        // The identity provider first issues a token for the subject, which the sign-in below
        // exchanges for a session with a user id of the service's own.
        const std::string token =
            auth.IssueProviderToken({IdentityProvider::Google, name, name + "@local", name}).value().idToken;
        AuthResult<AuthSession> session = auth.SignInWithCredential(AuthCredential::Google(token));
        EXPECT_TRUE(session.ok());
        // Recorded at sign-in, before the user can connect, so that events about the user can be
        // described by subject.
        names[session.value().account.userId] = name;
        return sessions.emplace(name, session.value()).first->second;
    }
    std::string IdOf(const std::string& name) { return User(name).account.userId; }

    // A connection of `name` with its own token and claim; the connected event is taken.
    Connection& Connect(const std::string& name) {
        Connection& c = NewConnection();
        c.id = server.Connect({"app", "1.0", AuthenticationValues(IdOf(name)), User(name).tokens.idToken}, c.peer);
        // The text after << is evaluated only when the check fails; the first event then tells why
        // the server refused.
        EXPECT_NE(c.id, 0u) << c.peer.events.at(0);
        c.peer.Take();
        return c;
    }
    Connection& NewConnection() {
        // Held by pointer because the server goes on delivering to the peer after Connect()
        // returns, so its address must not change when the vector grows.
        connections.push_back(std::make_unique<Connection>());
        connections.back()->peer.test = this;
        return *connections.back();
    }
    Connection& Subscribed(const std::string& name, const std::vector<std::string>& channels) {
        Connection& c = Connect(name);
        server.Subscribe(c.id, channels);
        // Takes only this connection's answer. Members who were there before keep their "joined"
        // notice until the test takes it.
        c.peer.Take();
        return c;
    }
    void TakeAll() {
        for (auto& c : connections) c->peer.Take();
    }

    std::string Name(const std::string& userId) const {
        auto found = names.find(userId);
        return found == names.end() ? "?" + userId : found->second;
    }
    std::string Describe(const ChatEvent& event) const {
        if (auto* e = std::get_if<ConnectedEvent>(&event)) return "connected " + Name(e->userId);
        if (auto* e = std::get_if<DisconnectedEvent>(&event)) return fmt::format("disconnected {}", ToString(e->cause));
        if (auto* e = std::get_if<SubscribedEvent>(&event)) {
            std::string text = "subscribed";
            for (std::size_t i = 0; i < e->channels.size(); ++i) {
                text += fmt::format(" {}:{}", e->channels[i], e->results[i] ? "ok" : "failed");
            }
            return text;
        }
        if (auto* e = std::get_if<UnsubscribedEvent>(&event)) return fmt::format("unsubscribed {}", fmt::join(e->channels, " "));
        if (auto* e = std::get_if<MessageEvent>(&event)) return fmt::format("message {} {}: {}", e->channel, Name(e->sender), e->message);
        if (auto* e = std::get_if<UserSubscribedEvent>(&event)) return fmt::format("joined {} {}", e->channel, Name(e->userId));
        if (auto* e = std::get_if<UserUnsubscribedEvent>(&event)) return fmt::format("left {} {}", e->channel, Name(e->userId));
        if (auto* e = std::get_if<RefusedEvent>(&event)) return "refused: " + e->reason;
        // A kind of event without a text above appears as "?" and fails the comparison instead of
        // going unnoticed.
        return "?";
    }

    engine::ManualUtcClock clock;
    AuthServer auth{clock};
    // The order of these three members matters: the sign-in service is built on the clock and the
    // chat server on the sign-in service.
    ChatServer server{auth};
    std::map<std::string, AuthSession> sessions;
    std::map<std::string, std::string> names;  // user id to subject
    std::vector<std::unique_ptr<Connection>> connections;
};

TEST_F(ChatServerTest, AConnectionIsBoundToTheUserItsTokenProvesAndNoOther) {
    struct Case {
        const char* name;
        // Functions rather than strings, so that a user is signed in only when the row that needs
        // it runs.
        std::function<std::string()> token;  // as the client presents it
        std::function<std::string()> claim;
        std::string appId;
        const char* expected;
    };
    // The rows combine tokens and claimed ids: a connection is made only when both belong to the
    // same user. The last row has a matching pair but no application id, and so ends with a
    // different cause.
    const Case cases[] = {
        {"own token, own id", [&] { return User("alice").tokens.idToken; }, [&] { return IdOf("alice"); }, "app",
         "connected alice"},
        {"own token, another user's id", [&] { return User("alice").tokens.idToken; }, [&] { return IdOf("bob"); },
         "app", "disconnected AuthenticationFailed"},
        {"own token, no id", [&] { return User("alice").tokens.idToken; }, [] { return std::string(); }, "app",
         "disconnected AuthenticationFailed"},
        {"another user's token, own id", [&] { return User("bob").tokens.idToken; }, [&] { return IdOf("alice"); },
         "app", "disconnected AuthenticationFailed"},
        {"a token never issued", [] { return std::string("made-up"); }, [&] { return IdOf("alice"); }, "app",
         "disconnected AuthenticationFailed"},
        {"no token", [] { return std::string(); }, [&] { return IdOf("alice"); }, "app",
         "disconnected AuthenticationFailed"},
        {"no application id", [&] { return User("alice").tokens.idToken; }, [&] { return IdOf("alice"); }, "",
         "disconnected InvalidApplication"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connection& connection = NewConnection();
        const ConnectionId id = server.Connect({c.appId, "1.0", AuthenticationValues(c.claim()), c.token()}, connection.peer);
        // Compares the whole list, so a refusal must bring its one event and nothing else.
        EXPECT_EQ(connection.peer.events, Events{c.expected});
        // The returned id and the event have to agree: a connection gets a nonzero id, a refusal
        // gets 0.
        EXPECT_EQ(id != 0, std::string(c.expected).starts_with("connected"));
        // Closing the accepted connection gives the count after the loop its meaning: whatever is
        // left then would come from a refused attempt.
        if (id != 0) server.Disconnect(id, ChatDisconnectCause::ClientRequested);
    }
    EXPECT_EQ(server.ConnectionCount(), 0u);
}

TEST_F(ChatServerTest, TokensOfEndedSessionsAreRefused) {
    struct Case {
        const char* name;
        std::function<void(const AuthSession&)> end;
    };
    // The first row expects a token to be refused once it is exactly one hour old. The other two
    // end the session without moving the clock, so its token is refused before its time has run
    // out.
    const Case cases[] = {
        {"expired", [&](const AuthSession&) { clock.AdvanceMillis(kHour); }},
        {"signed out", [&](const AuthSession& s) { ASSERT_TRUE(auth.SignOut(s.tokens.refreshToken).ok()); }},
        {"account deleted", [&](const AuthSession& s) { ASSERT_TRUE(auth.DeleteAccount(s.tokens.idToken).ok()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signing in inside the loop gives each row a fresh token. Done before the loop, the hour
        // added by the first row would have expired the other tokens too, and those rows would
        // pass for the wrong reason.
        const AuthSession session = User(std::string("user-") + c.name);
        c.end(session);
        Connection& connection = NewConnection();
        // The application id and the claimed id are both right, which leaves the ended session as
        // the only reason for the refusal.
        EXPECT_EQ(server.Connect({"app", "1.0", AuthenticationValues(session.account.userId), session.tokens.idToken},
                                 connection.peer),
                  0u);
        EXPECT_EQ(connection.peer.events, Events{"disconnected AuthenticationFailed"});
    }
}

TEST_F(ChatServerTest, EveryMessageReachesEverySubscriberStampedWithItsPublisher) {
    Connection& alice = Subscribed("alice", {"global", "field_1"});
    Connection& bob = Subscribed("bob", {"global"});
    Connection& carol = Subscribed("carol", {"field_1"});
    Connection& outsider = Connect("dave");  // subscribed to nothing
    // Drops the notices from setting up, such as "joined global bob" and "joined field_1 carol" at
    // alice.
    TakeAll();
    struct Case {
        const char* name;
        Connection* publisher;
        const char* channel;
        // The exact texts each connection gets. An empty list for the publisher also means that it
        // was not refused.
        Events alice, bob, carol, outsider;
    };
    const Case cases[] = {
        {"global by alice: her own copy too", &alice, "global", {"message global alice: hi"}, {"message global alice: hi"}, {}, {}},
        {"global by bob", &bob, "global", {"message global bob: hi"}, {"message global bob: hi"}, {}, {}},
        {"field by carol", &carol, "field_1", {"message field_1 carol: hi"}, {}, {"message field_1 carol: hi"}, {}},
        {"a publisher not subscribed gets no copy", &outsider, "field_1", {"message field_1 dave: hi"}, {},
         {"message field_1 dave: hi"}, {}},
        {"a channel nobody is on", &bob, "field_2", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Publish(c.publisher->id, c.channel, "hi");
        EXPECT_EQ(alice.peer.Take(), c.alice);
        EXPECT_EQ(bob.peer.Take(), c.bob);
        EXPECT_EQ(carol.peer.Take(), c.carol);
        EXPECT_EQ(outsider.peer.Take(), c.outsider);
    }
}

TEST_F(ChatServerTest, MembersAreToldWhenAnotherUserComesOrGoesAndTheUserIsNot) {
    Connection& alice = Subscribed("alice", {"field_1"});
    Connection& bob = Connect("bob");
    // Set by the third row and used by the fourth, so these rows cannot run alone or change
    // places.
    Connection* bobsPhone = nullptr;  // bob's second connection
    struct Case {
        const char* name;
        std::function<void()> act;
        Events alice, bob;
        std::vector<std::string> members;
    };
    // One sequence in which each row starts from the members the last one left. Membership goes by
    // user, not by connection: others hear "joined" with a user's first connection on the channel
    // and "left" with the last. While bob has two there, the second one's coming and going tells
    // nobody, and Members() lists him once.
    const Case cases[] = {
        {"bob subscribes", [&] { server.Subscribe(bob.id, {"field_1", "global"}); }, {"joined field_1 bob"},
         {"subscribed field_1:ok global:ok"}, {"alice", "bob"}},
        {"bob subscribes again", [&] { server.Subscribe(bob.id, {"field_1"}); }, {}, {"subscribed field_1:ok"},
         {"alice", "bob"}},
        {"bob's second connection subscribes",
         [&] {
             // Uses the same session as bob's first connection. What this peer receives is not
             // compared.
             bobsPhone = &Connect("bob");
             server.Subscribe(bobsPhone->id, {"field_1"});
         },
         {}, {}, {"alice", "bob"}},
        {"one of bob's connections leaves", [&] { server.Unsubscribe(bobsPhone->id, {"field_1"}); }, {}, {},
         {"alice", "bob"}},
        {"bob unsubscribes", [&] { server.Unsubscribe(bob.id, {"field_1"}); }, {"left field_1 bob"},
         {"unsubscribed field_1"}, {"alice"}},
        {"bob unsubscribes from a channel he is not on", [&] { server.Unsubscribe(bob.id, {"field_1"}); }, {},
         {"unsubscribed field_1"}, {"alice"}},
        {"bob comes back", [&] { server.Subscribe(bob.id, {"field_1"}); }, {"joined field_1 bob"},
         {"subscribed field_1:ok"}, {"alice", "bob"}},
        {"bob disconnects", [&] { server.Disconnect(bob.id, ChatDisconnectCause::ClientRequested); },
         {"left field_1 bob"}, {"disconnected ClientRequested"}, {"alice"}},
        {"carol subscribes, then is dropped",
         [&] {
             // Carol's arrival and her drop fall in the same row, so alice's list holds both
             // notices in order. The drop returns 1 for the one connection it ended.
             Subscribed("carol", {"field_1"});
             EXPECT_EQ(server.DropUser(IdOf("carol")), 1);
         },
         {"joined field_1 carol", "left field_1 carol"}, {}, {"alice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(alice.peer.Take(), c.alice);
        EXPECT_EQ(bob.peer.Take(), c.bob);
        // Converted to subjects, because the server lists user ids. Their order is compared too:
        // alice, who subscribed first, comes before bob.
        std::vector<std::string> members;
        for (const std::string& id : server.Members("field_1")) members.push_back(Name(id));
        EXPECT_EQ(members, c.members);
    }
    EXPECT_FALSE(server.IsConnected(IdOf("carol")));
}

TEST_F(ChatServerTest, ADroppedUserLosesEveryConnectionAndEveryChannelHears) {
    Connection& alice = Subscribed("alice", {"global", "field_1"});
    Connection& bob = Subscribed("bob", {"global"});
    Connection& bobsPhone = Subscribed("bob", {"field_1"});
    TakeAll();
    EXPECT_EQ(server.DropUser(IdOf("bob")), 2);
    // Bob had one connection on each channel, so with both gone he leaves both, and alice, who is
    // on both, hears of each.
    EXPECT_EQ(alice.peer.Take(), (Events{"left global bob", "left field_1 bob"}));
    EXPECT_EQ(bob.peer.Take(), Events{"disconnected DroppedByServer"});
    EXPECT_EQ(bobsPhone.peer.Take(), Events{"disconnected DroppedByServer"});
    server.Publish(bob.id, "global", "still here?");  // an ended connection's request is ignored
    // Being ignored also means that no refusal is sent: bob gets nothing, and alice hears neither
    // the message nor a join.
    server.Subscribe(bob.id, {"field_1"});
    EXPECT_TRUE(alice.peer.Take().empty());
    EXPECT_TRUE(bob.peer.Take().empty());
    // Nothing is left to drop, which is reported as zero connections and not as an error.
    EXPECT_EQ(server.DropUser(IdOf("bob")), 0);
}

TEST_F(ChatServerTest, RequestsAreAppliedInCallOrder) {
    Connection& alice = Connect("alice");
    Connection& bob = Subscribed("bob", {"global"});
    Connection& carol = Subscribed("carol", {"global"});
    TakeAll();
    const std::pair<Connection*, const char*> publishers[] = {{&alice, "alice"}, {&bob, "bob"}, {&carol, "carol"}};
    // Alice's subscription is answered before the messages that follow it reach her, and her
    // leaving before the message that follows it.
    server.Subscribe(alice.id, {"global"});
    Events toAlice{"subscribed global:ok"};
    Events toBob{"joined global alice"};
    for (int i = 0; i < 20; ++i) {
        // (i * 7) % 3 runs 0, 1, 2, 0 and so on, so the three take turns: of the 20 messages alice
        // and bob send seven each and carol six.
        const auto& [publisher, name] = publishers[(i * 7) % 3];
        server.Publish(publisher->id, "global", std::to_string(i));
        toAlice.push_back(fmt::format("message global {}: {}", name, i));
        toBob.push_back(toAlice.back());
    }
    server.Unsubscribe(alice.id, {"global"});
    server.Publish(bob.id, "global", "after");
    toAlice.push_back("unsubscribed global");
    toBob.push_back("left global alice");
    toBob.push_back("message global bob: after");
    // Alice has 22 texts: the answer, 20 messages and her leaving. Bob has 23, as he also hears
    // the message sent after she left. Messages are not grouped here; each is an event of its own.
    EXPECT_EQ(alice.peer.Take(), toAlice);
    EXPECT_EQ(bob.peer.Take(), toBob);
}

TEST_F(ChatServerTest, EmptyOverLongAndMalformedNamesAndMessagesAreRefused) {
    Connection& alice = Subscribed("alice", {"global"});
    Connection& bob = Subscribed("bob", {"global"});
    TakeAll();
    const std::string longestName(ChatServer::kMaxChannelNameBytes, 'c');
    const std::string longestMessage(ChatServer::kMaxMessageBytes, 'm');
    struct Case {
        const char* name;
        std::string channel;
        std::string message;
        const char* refusal;  // null: delivered
    };
    // The limits are tested from both sides: 1000 bytes pass and 1001 are refused. As for UTF-8,
    // the byte 0xC3 opens a two-byte sequence whose second byte is absent, and 0xFF occurs nowhere
    // in valid text.
    const Case cases[] = {
        {"ordinary", "global", "hello|world", nullptr},
        {"longest message", "global", longestMessage, nullptr},
        {"message one byte too long", "global", longestMessage + "m",
         "refused: publishing refused: the message is 1001 bytes long, more than the 1000 allowed"},
        {"empty message", "global", "", "refused: publishing refused: the message is empty"},
        {"message not UTF-8", "global", "caf\xC3", "refused: publishing refused: the message is not valid UTF-8 text"},
        {"empty channel", "", "hi", "refused: publishing refused: the channel name is empty"},
        {"channel one byte too long", longestName + "c", "hi",
         "refused: publishing refused: the channel name is 101 bytes long, more than the 100 allowed"},
        {"channel not UTF-8", "glob\xFF", "hi", "refused: publishing refused: the channel name is not valid UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Publish(alice.id, c.channel, c.message);
        if (c.refusal) {
            // Only the publisher is told of a refusal; the other subscriber of "global" hears
            // nothing.
            EXPECT_EQ(alice.peer.Take(), Events{c.refusal});
            EXPECT_TRUE(bob.peer.Take().empty());
        } else {
            const Events delivered{"message global alice: " + c.message};
            EXPECT_EQ(alice.peer.Take(), delivered);
            EXPECT_EQ(bob.peer.Take(), delivered);
        }
    }

    // Each name is judged by itself, so two bad names do not stop the good ones. The refusals come
    // first, then a single answer with the four results in the order asked. The name of exactly
    // 100 bytes is accepted.
    server.Subscribe(alice.id, {"", longestName, longestName + "c", "field_1"});
    EXPECT_EQ(alice.peer.Take(),
              (Events{"refused: subscribing refused: the channel name is empty",
                      "refused: subscribing refused: the channel name is 101 bytes long, more than the 100 allowed",
                      fmt::format("subscribed :failed {}:ok {}c:failed field_1:ok", longestName, longestName)}));
    // A refused name must not leave a member behind.
    EXPECT_EQ(server.Members(longestName + "c"), std::vector<std::string>{});
}

TEST_F(ChatServerTest, AnInjectedFailureRefusesTheNextSubscriptionsOfItsChannelAndUser) {
    Connection& alice = Subscribed("alice", {"field_1"});
    Connection& bob = Connect("bob");
    Connection& carol = Connect("carol");
    server.FailNextSubscriptions("field_1", 1, IdOf("bob"));
    server.Subscribe(carol.id, {"field_1"});  // another user: not taken by bob's failure
    // The failure takes only "field_1" out of this request, while "global" goes through in the
    // same answer.
    server.Subscribe(bob.id, {"global", "field_1"});
    EXPECT_EQ(bob.peer.Take(), (Events{"refused: the subscription to channel \"field_1\" failed",
                                      "subscribed global:ok field_1:failed"}));
    EXPECT_EQ(alice.peer.Take(), Events{"joined field_1 carol"}) << "nobody hears of a failed subscription";
    // The single armed failure is used up, so this attempt succeeds, and alice and carol are both
    // told that bob joined.
    server.Subscribe(bob.id, {"field_1"});
    EXPECT_EQ(bob.peer.Take(), Events{"subscribed field_1:ok"}) << "only the next one fails";

    server.FailNextSubscriptions("global", 2);  // anyone's
    // Alice's request uses up the first of the two failures and carol's first request the second,
    // so carol's repeat goes through.
    server.Subscribe(alice.id, {"global"});
    server.Subscribe(carol.id, {"global"});
    server.Subscribe(carol.id, {"global"});
    // Only the last text is checked, because alice's list also holds the notice of bob's joining
    // and the refusal itself.
    EXPECT_EQ(alice.peer.Take().back(), "subscribed global:failed");
    // Carol's list has not been taken since she connected, so this is all she received: her own
    // subscription, bob's joining, then one failed and one successful attempt on "global".
    EXPECT_EQ(carol.peer.Take(), (Events{"subscribed field_1:ok", "joined field_1 bob", "refused: the subscription to channel \"global\" failed",
                                        "subscribed global:failed", "subscribed global:ok"}));
}

}  // namespace
}  // namespace platform::chat
