// The chat service itself, one per backend and shared by every world of the process: channels
// that connections subscribe to and publish on.
//
// What a connection can rely on:
//  - It is bound to the user its sign-in token proves (AuthServer::VerifyIdToken); a
//    connection that claims another user id, or has no valid token, is refused.
//  - Every message goes to every connection subscribed to its channel, the publisher's own
//    included, stamped with the publisher's bound user id: nobody can publish as someone else.
//  - Each subscription request is answered with one SubscribedEvent holding a result per
//    channel.
//  - A user is a member of a channel while at least one of its connections is subscribed.
//    When a user becomes a member, or stops being one (unsubscribe, disconnect, drop), the
//    other members' connections are told (UserSubscribedEvent, UserUnsubscribedEvent); the
//    user's own connections are not.
//  - Requests are applied at once, in call order, and a connection's events are sent to its
//    peer in the order they happen. Empty or over-long channel names and messages, and texts
//    that are not UTF-8, are refused with a RefusedEvent naming what was wrong.
//
// The server knows nothing of frames: clients queue what it sends and deliver it themselves.
// Main thread only; worlds that share the server are stepped in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/auth/auth_server.h"
#include "platform/chat/chat_types.h"

namespace platform::chat {

// What the server sends one connection's events to (a client's queue, or a test recorder).
class ChatPeer {
public:
    // Called synchronously inside the server's calls. REQUIRES: it does not call the server.
    virtual void Receive(ChatEvent event) = 0;
    // A message published on a subscribed channel, as views valid for the call only; the same
    // REQUIRES. By default received as a MessageEvent; a peer that keeps messages in room of its
    // own takes the texts from the views.
    virtual void ReceiveMessage(std::string_view channel, std::string_view sender, std::string_view message) {
        Receive(MessageEvent{std::string(channel), std::string(sender), std::string(message)});
    }

protected:
    ~ChatPeer() = default;
};

// A connection's handle at the server; 0 is none.
using ConnectionId = std::uint64_t;

struct ConnectRequest {
    std::string appId;
    std::string appVersion;
    AuthenticationValues authValues;
    std::string idToken;  // the sign-in service's ID token: a secret, never logged
};

class ChatServer {
public:
    // Limits, in bytes of UTF-8. A message carries a chat line of at most 60 characters with
    // its sender's nickname and level, or an item's name: far below the limit.
    static constexpr std::size_t kMaxChannelNameBytes = 100;
    static constexpr std::size_t kMaxMessageBytes = 1000;

    // `auth` must outlive the server.
    explicit ChatServer(const AuthServer& auth);
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    // Opens a connection for the user `request.idToken` proves, when `request.authValues`
    // claims that same user and an application id is given. Sends `peer` a ConnectedEvent, or
    // a DisconnectedEvent saying why it was refused. Returns the connection, 0 when refused.
    // `peer` must stay valid until the connection ends.
    ConnectionId Connect(const ConnectRequest& request, ChatPeer& peer);

    // Requests of an open connection; an unknown or ended one is ignored.
    void Subscribe(ConnectionId connection, const std::vector<std::string>& channels);
    void Unsubscribe(ConnectionId connection, const std::vector<std::string>& channels);
    void Publish(ConnectionId connection, const std::string& channel, const std::string& message);
    // Ends the connection: it leaves every channel (the others are told), then its peer gets a
    // DisconnectedEvent with `cause` and `reason`.
    void Disconnect(ConnectionId connection, ChatDisconnectCause cause, std::string reason = {});

    // Why `name` is not a channel name the server takes, or nothing when it is one.
    [[nodiscard]] static std::optional<std::string> CheckChannelName(std::string_view name);
    // Why `message` is not a message the server takes, or nothing when it is one.
    [[nodiscard]] static std::optional<std::string> CheckMessage(std::string_view message);

    // --- Test controls. ---
    // Ends every connection of `userId` with DroppedByServer, as the service dropping the
    // client; the channels' other members are told. Returns how many were ended.
    int DropUser(std::string_view userId);
    // The next `count` subscriptions to `channel` (by `userId`'s connections only, when it is
    // not empty) are refused.
    void FailNextSubscriptions(std::string channel, int count = 1, std::string userId = {});

    // --- Inspection. ---
    [[nodiscard]] std::size_t ConnectionCount() const { return connections.size(); }
    [[nodiscard]] bool IsConnected(std::string_view userId) const;
    // The users subscribed to `channel`, in the order they became members.
    [[nodiscard]] std::vector<std::string> Members(std::string_view channel) const;

private:
    struct Connection {
        std::string userId;
        std::string appId;
        std::string appVersion;
        ChatPeer* peer = nullptr;
        std::vector<std::string> channels;  // in the order subscribed
    };
    struct InjectedFailure {
        std::string channel;
        std::string userId;  // empty: anyone
        int count = 0;
    };

    Connection* Find(ConnectionId connection);
    [[nodiscard]] bool IsMember(std::string_view channel, std::string_view userId) const;
    // Sends `event` to every connection on `channel` whose user is not `except`.
    void TellOthers(const std::string& channel, std::string_view except, const ChatEvent& event);
    // Takes `connection` off `channel`; tells the others when its user is no longer a member.
    void Leave(ConnectionId connection, const std::string& channel);
    bool TakeInjectedFailure(const std::string& channel, const std::string& userId);

    const AuthServer& auth;
    ConnectionId nextConnection = 1;
    std::map<ConnectionId, Connection> connections;
    // Each channel's connections in the order they subscribed; a channel without any is gone.
    std::map<std::string, std::vector<ConnectionId>, std::less<>> channels;
    std::vector<InjectedFailure> injected;
};

}  // namespace platform::chat
