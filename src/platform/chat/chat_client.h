// One connection attempt to the chat service, as a world makes it: connect as the world's
// signed-in user, subscribe, publish, disconnect. Make a new client for every attempt: a client
// connects once, and once disconnected it is spent.
//
// What an owner can rely on:
//  - Listener callbacks run only inside Service(), which the owner calls once a frame; nothing
//    is called back from inside Connect, Subscribe, PublishMessage or Disconnect.
//  - Connect signs in with the world's ID token (AuthClient::TokenAsync) and claims the user id
//    of `authValues`: the service refuses a claim that is not the token's user. It fails
//    (OnDisconnected with NetworkUnavailable) while the world's NetworkMonitor is offline; a
//    network that goes down later ends the connection (ConnectionLost).
//  - Requests reach the service in issue order and never overtake one another; each answer and
//    every event of the connection is delivered at a Service() after it arrived, in the order it
//    arrived. The world's ChatLink may hold requests for some frames (a test control).
//  - After Disconnect nothing more is delivered but the OnDisconnected that ends it.
//
// Main thread only. The world, its ChatLink's server and the listener must outlive the client.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/chat/chat_client_listener.h"
#include "platform/chat/chat_server.h"
#include "platform/chat/chat_types.h"

namespace engine {
class World;
}

namespace platform::chat {

class ChatClient final : private ChatPeer {
public:
    // A client of the current world. Throws std::logic_error when the world has no ChatLink.
    explicit ChatClient(IChatClientListener& listener, ConnectionProtocol protocol = ConnectionProtocol::Udp);
    ChatClient(engine::World& world, IChatClientListener& listener,
               ConnectionProtocol protocol = ConnectionProtocol::Udp);
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;
    // Ends a session still open at the service (the channels' other members are told), without
    // calling the listener.
    ~ChatClient();

    // Starts connecting as `authValues.userId` of application `appId`, version `appVersion`.
    // False, doing nothing, unless the client is new (Uninitialized). The outcome comes as
    // OnConnected or OnDisconnected.
    bool Connect(std::string appId, std::string appVersion, AuthenticationValues authValues);

    // Sends the requests that are due and delivers what arrived since the last call.
    void Service();

    // Requests of a connected client; false, sending nothing, unless State() is Connected (or
    // for an empty list). Answered by OnSubscribed / OnUnsubscribed; a channel the service
    // refuses is reported with a false result and an OnDebugOutput saying why.
    bool Subscribe(const std::vector<std::string>& channels);
    bool Unsubscribe(const std::vector<std::string>& channels);
    // Publishes `message` on `channel`; every client subscribed to it receives it, this one
    // too when it is subscribed. A message the service refuses comes back as OnDebugOutput.
    bool PublishMessage(const std::string& channel, const std::string& message);

    // Ends the connection, or the attempt to make one; OnDisconnected(cause) follows. Nothing
    // happens when the client is not connecting or connected.
    void Disconnect(ChatDisconnectCause cause = ChatDisconnectCause::ClientRequested);

    [[nodiscard]] ChatState State() const { return state; }
    // True while State() is Connected: the state in which the client subscribes and publishes.
    [[nodiscard]] bool CanChat() const { return state == ChatState::Connected; }
    // Why the connection ended; None before.
    [[nodiscard]] ChatDisconnectCause DisconnectedCause() const { return cause; }
    // The user the service bound the connection to; empty until connected.
    [[nodiscard]] const std::string& UserId() const { return userId; }
    [[nodiscard]] const std::string& AppId() const { return appId; }
    [[nodiscard]] const std::string& AppVersion() const { return appVersion; }
    [[nodiscard]] ConnectionProtocol Protocol() const { return protocol; }

private:
    // What waits for delivery: an event from the service, or a state change made by a call.
    using Inbound = std::variant<ChatEvent, ChatState>;
    // Inbound items in arrival order, in slots kept from one delivery to the next: a slot that
    // held a message takes the next one's texts into its strings' room.
    struct InboundList {
        std::vector<Inbound> slots;
        std::size_t count = 0;  // the items; the slots past them wait to serve again

        // The next item's slot, as it stands.
        Inbound& Next();
        // The next item's slot, holding a message (its texts as they stand).
        MessageEvent& NextMessage();
        template <typename Test>
        void EraseIf(Test test) {
            const auto end = slots.begin() + static_cast<std::ptrdiff_t>(count);
            count = static_cast<std::size_t>(std::remove_if(slots.begin(), end, test) - slots.begin());
        }
    };
    // One Service()'s delivery: the items taken from the inbox, and the lists of one channel's
    // messages handed to the listener. Held by the delivery under way too, so that a callback
    // that destroys the client leaves them in place until the delivery stops.
    struct Delivery {
        InboundList due;
        std::vector<std::string> senders;
        std::vector<std::string> messages;
    };
    struct Outgoing {
        std::int64_t dueAtService = 0;
        std::function<void()> send;
    };

    void Receive(ChatEvent event) override;
    void ReceiveMessage(std::string_view channel, std::string_view sender, std::string_view message) override;
    // True when a request issued now reaches the server at once: no latency, nothing queued.
    [[nodiscard]] bool SendsAtOnce() const;
    // Sends `send` to the server now, or queues it behind earlier requests and the latency.
    void Send(std::function<void()> send);
    // Sends the queued requests that are due.
    void SendDue();
    // True when the network is down; then ends the connection with the matching cause.
    bool EndIfOffline();
    // Ends the connection here and at the service; its OnDisconnected is queued.
    void End(ChatDisconnectCause endCause, std::string reason);
    void OnTokenReady(const std::string& idToken);
    void Deliver(Delivery& delivery);
    void Warn(const std::string& message);

    engine::World& world;
    ChatServer& server;
    IChatClientListener& listener;
    ConnectionProtocol protocol;
    std::string appId;
    std::string appVersion;
    AuthenticationValues authValues;

    ChatState state = ChatState::Uninitialized;
    ChatDisconnectCause cause = ChatDisconnectCause::None;
    ChatDisconnectCause requestedCause = ChatDisconnectCause::ClientRequested;
    std::string userId;
    ConnectionId connection = 0;
    bool ended = false;  // the OnDisconnected is queued or delivered: nothing further comes
    std::int64_t services = 0;
    std::deque<Outgoing> outgoing;
    InboundList inbox;
    std::shared_ptr<Delivery> delivery = std::make_shared<Delivery>();
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);  // expires with the client
};

}  // namespace platform::chat
