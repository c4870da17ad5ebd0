// The chat service: connections bound to signed-in users, channels, delivery and notices.
#include "platform/chat/chat_server.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/text.h"

namespace platform::chat {

namespace {

// Keeps two linked tables, the open connections by id and each channel's subscribers, and carries
// out every request on them before the call returns. Results, notices and published messages leave
// through the peers' callbacks while the tables are in use, which is why a peer must not call back
// in. A channel's subscriber list and each connection's own channel list mirror each other;
// subscribing adds to both, and leaving removes from both. A connection therefore leaves its
// channels before it is erased, so every subscriber id can be looked up without a check.
std::optional<std::string> CheckText(std::string_view what, std::string_view text, std::size_t maxBytes) {
    if (text.empty()) return fmt::format("the {} is empty", what);
    // The limit counts bytes, not characters, and is inclusive: a channel name of 100 bytes passes
    // and one of 101 is refused.
    if (text.size() > maxBytes) {
        return fmt::format("the {} is {} bytes long, more than the {} allowed", what, text.size(), maxBytes);
    }
    if (!engine::text::IsValidUtf8(text)) return fmt::format("the {} is not valid UTF-8 text", what);
    return std::nullopt;
}

}  // namespace

ChatServer::ChatServer(const AuthServer& a) : auth(a) {}

std::optional<std::string> ChatServer::CheckChannelName(std::string_view name) {
    return CheckText("channel name", name, kMaxChannelNameBytes);
}

std::optional<std::string> ChatServer::CheckMessage(std::string_view message) {
    return CheckText("message", message, kMaxMessageBytes);
}

ConnectionId ChatServer::Connect(const ConnectRequest& request, ChatPeer& peer) {
    // A refused attempt stores nothing: the peer gets its DisconnectedEvent and the caller gets 0,
    // an id no connection has because numbering starts at 1.
    auto refuse = [&peer](ChatDisconnectCause cause, std::string reason) {
        peer.Receive(DisconnectedEvent{cause, std::move(reason)});
        return ConnectionId{0};
    };
    if (request.appId.empty()) return refuse(ChatDisconnectCause::InvalidApplication, "no application id was given");
    AuthResult<std::string> proven = auth.VerifyIdToken(request.idToken);
    if (!proven.ok()) {
        return refuse(ChatDisconnectCause::AuthenticationFailed,
                      fmt::format("the sign-in token was refused: {}", proven.failure().message));
    }
    // The user id is the token's, never the client's word for it.
    if (request.authValues.userId != proven.value()) {
        return refuse(ChatDisconnectCause::AuthenticationFailed,
                      fmt::format("the connection claims user \"{}\" but its sign-in token is for another user",
                                  request.authValues.userId));
    }
    const ConnectionId id = nextConnection++;
    connections.emplace(id, Connection{proven.value(), request.appId, request.appVersion, &peer, {}});
    // The peer hears of the connection before the caller has its id, so a peer cannot count on
    // knowing the id while handling this event.
    peer.Receive(ConnectedEvent{proven.value()});
    return id;
}

void ChatServer::Subscribe(ConnectionId connection, const std::vector<std::string>& requested) {
    Connection* c = Find(connection);
    if (!c) return;
    SubscribedEvent answer;
    // Each channel is judged on its own, so one refusal does not stop the rest. RefusedEvents go
    // out during the loop, ahead of the single SubscribedEvent that answers the whole request.
    for (const std::string& channel : requested) {
        answer.channels.push_back(channel);
        if (std::optional<std::string> wrong = CheckChannelName(channel)) {
            c->peer->Receive(RefusedEvent{fmt::format("subscribing refused: {}", *wrong)});
            answer.results.push_back(false);
            continue;
        }
        // Comes after the name check, so an invalid name does not use up an injected failure.
        if (TakeInjectedFailure(channel, c->userId)) {
            c->peer->Receive(RefusedEvent{fmt::format("the subscription to channel \"{}\" failed", channel)});
            answer.results.push_back(false);
            continue;
        }
        answer.results.push_back(true);
        // Creates the list for a new channel; the connection is added below, so no empty list
        // stays behind.
        std::vector<ConnectionId>& subscribers = channels[channel];
        // Subscribing again succeeds without a second entry: a request for "a", "a" gets two true
        // results, but each message arrives once.
        if (std::find(subscribers.begin(), subscribers.end(), connection) != subscribers.end()) continue;
        // Must be read before the connection is added, since afterwards the user would always
        // count as a member.
        const bool wasMember = IsMember(channel, c->userId);
        subscribers.push_back(connection);
        c->channels.push_back(channel);
        if (!wasMember) TellOthers(channel, c->userId, UserSubscribedEvent{channel, c->userId});
    }
    c->peer->Receive(std::move(answer));
}

void ChatServer::Unsubscribe(ConnectionId connection, const std::vector<std::string>& requested) {
    Connection* c = Find(connection);
    if (!c) return;
    for (const std::string& channel : requested) Leave(connection, channel);
    // Echoes the request as it came, including channels the connection was not on.
    c->peer->Receive(UnsubscribedEvent{requested});
}

void ChatServer::Publish(ConnectionId connection, const std::string& channel, const std::string& message) {
    Connection* c = Find(connection);
    if (!c) return;
    std::optional<std::string> wrong = CheckChannelName(channel);
    if (!wrong) wrong = CheckMessage(message);
    if (wrong) {
        c->peer->Receive(RefusedEvent{fmt::format("publishing refused: {}", *wrong)});
        return;
    }
    auto found = channels.find(channel);
    // A channel without subscribers has no entry, so the message is dropped without an answer. The
    // publisher need not be subscribed itself.
    if (found == channels.end()) return;
    for (ConnectionId subscriber : found->second) {
        connections.at(subscriber).peer->ReceiveMessage(channel, c->userId, message);
    }
}

void ChatServer::Disconnect(ConnectionId connection, ChatDisconnectCause cause, std::string reason) {
    Connection* c = Find(connection);
    if (!c) return;
    while (!c->channels.empty()) {
        const std::string channel = c->channels.front();  // a copy: Leave erases the entry
        Leave(connection, channel);
    }
    // Saved because erasing the connection destroys what c points to, and the final event goes out
    // only after the connection is gone.
    ChatPeer* peer = c->peer;
    connections.erase(connection);
    peer->Receive(DisconnectedEvent{cause, std::move(reason)});
}

int ChatServer::DropUser(std::string_view userId) {
    // Ids are collected first because Disconnect erases from the map this loop walks.
    std::vector<ConnectionId> dropped;
    for (const auto& [id, c] : connections) {
        if (c.userId == userId) dropped.push_back(id);
    }
    for (ConnectionId id : dropped) {
        Disconnect(id, ChatDisconnectCause::DroppedByServer, "the chat service ended the connection");
    }
    return static_cast<int>(dropped.size());
}

void ChatServer::FailNextSubscriptions(std::string channel, int count, std::string userId) {
    if (count > 0) injected.push_back(InjectedFailure{std::move(channel), std::move(userId), count});
}

bool ChatServer::IsConnected(std::string_view userId) const {
    return std::any_of(connections.begin(), connections.end(), [&](const auto& entry) { return entry.second.userId == userId; });
}

std::vector<std::string> ChatServer::Members(std::string_view channel) const {
    std::vector<std::string> members;
    auto found = channels.find(channel);
    if (found == channels.end()) return members;
    for (ConnectionId id : found->second) {
        const std::string& user = connections.at(id).userId;
        // A user with several connections on the channel is listed once.
        if (std::find(members.begin(), members.end(), user) == members.end()) members.push_back(user);
    }
    return members;
}

ChatServer::Connection* ChatServer::Find(ConnectionId connection) {
    auto found = connections.find(connection);
    return found == connections.end() ? nullptr : &found->second;
}

bool ChatServer::IsMember(std::string_view channel, std::string_view userId) const {
    auto found = channels.find(channel);
    if (found == channels.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](ConnectionId id) { return connections.at(id).userId == userId; });
}

void ChatServer::TellOthers(const std::string& channel, std::string_view except, const ChatEvent& event) {
    auto found = channels.find(channel);
    if (found == channels.end()) return;
    for (ConnectionId id : found->second) {
        const Connection& other = connections.at(id);
        if (other.userId != except) other.peer->Receive(event);
    }
}

// The channel name must not refer to the connection's own list entry, which is erased before the
// name is used again.
void ChatServer::Leave(ConnectionId connection, const std::string& channel) {
    Connection& c = connections.at(connection);
    auto mine = std::find(c.channels.begin(), c.channels.end(), channel);
    if (mine == c.channels.end()) return;
    c.channels.erase(mine);
    auto found = channels.find(channel);
    // The lookup needs no check: a channel in the connection's list always has an entry here that
    // holds the connection.
    std::erase(found->second, connection);
    // With no subscribers left there is nobody to tell, and dropping the entry keeps empty
    // channels out of the map.
    if (found->second.empty()) {
        channels.erase(found);
        return;
    }
    // Checked after the removal: if a user's connections 3 and 5 are both subscribed, 3 leaving
    // tells nobody, and 5 leaving later sends the notice.
    if (!IsMember(channel, c.userId)) TellOthers(channel, c.userId, UserUnsubscribedEvent{channel, c.userId});
}

bool ChatServer::TakeInjectedFailure(const std::string& channel, const std::string& userId) {
    for (auto it = injected.begin(); it != injected.end(); ++it) {
        if (it->channel != channel || (!it->userId.empty() && it->userId != userId)) continue;
        // The earliest matching entry is used up first. With a count of 2, the first match leaves
        // 1 and the second erases the entry; returning at once means the erased iterator is not
        // used again.
        if (--it->count <= 0) injected.erase(it);
        return true;
    }
    return false;
}

}  // namespace platform::chat
