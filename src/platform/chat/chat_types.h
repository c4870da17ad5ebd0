// Shared vocabulary of the chat service: connection states, why a connection ended, what a
// client connects with, and the events the server sends down a connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::chat {

// Where a client stands. Stored nowhere; new values go at the end.
enum class ChatState : std::uint8_t {
    Uninitialized = 0,  // made, not yet asked to connect
    Connecting,         // waiting for the sign-in token or the server's answer
    Connected,          // connected and signed in: subscribes and publishes
    Disconnecting,      // asked to disconnect; the answer has not been delivered
    Disconnected,       // the connection ended (or never came); the client is spent
};

// Why a connection ended. Stored nowhere; new values go at the end.
enum class ChatDisconnectCause : std::uint8_t {
    None = 0,
    ClientRequested,       // the client itself asked (Disconnect)
    NetworkUnavailable,    // the service could not be reached: the device is offline
    ConnectionLost,        // the network went away while connected
    AuthenticationFailed,  // nobody signed in, a token the sign-in service refused, or a claim
                           // of another user id than the token proves
    InvalidApplication,    // no application id
    DroppedByServer,       // the service ended the connection
};

// How the client talks to the service. Recorded only: in this process every protocol is the
// same direct call.
enum class ConnectionProtocol : std::uint8_t { Udp = 0, Tcp };

[[nodiscard]] std::string_view ToString(ChatState state);
[[nodiscard]] std::string_view ToString(ChatDisconnectCause cause);

// What a connection claims to be: the user id it connects as. The server accepts the claim
// only when it is the user the sign-in token proves.
struct AuthenticationValues {
    AuthenticationValues() = default;
    explicit AuthenticationValues(std::string id) : userId(std::move(id)) {}
    std::string userId;
};

// What the server sends down one connection, in the order it happened there.
struct ConnectedEvent {
    std::string userId;  // the user the connection is bound to
};
struct DisconnectedEvent {
    ChatDisconnectCause cause = ChatDisconnectCause::None;
    std::string reason;  // why, for the log; empty when the client asked
};
struct SubscribedEvent {
    std::vector<std::string> channels;  // as requested, in order
    std::vector<bool> results;          // one per channel: subscribed
};
struct UnsubscribedEvent {
    std::vector<std::string> channels;
};
struct MessageEvent {
    std::string channel;
    std::string sender;  // the publisher's user id, stamped by the server
    std::string message;
};
struct UserSubscribedEvent {
    std::string channel;
    std::string userId;
};
struct UserUnsubscribedEvent {
    std::string channel;
    std::string userId;
};
// A request the server refused (a channel name or message it does not take), said in words.
struct RefusedEvent {
    std::string reason;
};

using ChatEvent = std::variant<ConnectedEvent, DisconnectedEvent, SubscribedEvent, UnsubscribedEvent, MessageEvent,
                               UserSubscribedEvent, UserUnsubscribedEvent, RefusedEvent>;

}  // namespace platform::chat
