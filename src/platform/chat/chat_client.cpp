// A chat connection attempt: the sign-in token, requests held by the link's latency, and
// delivery from Service().
#include "platform/chat/chat_client.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "engine/service.h"
#include "engine/task.h"
#include "engine/world.h"
#include "platform/auth/auth_client.h"
#include "platform/chat/chat_link.h"
#include "platform/network_monitor.h"

namespace platform::chat {

namespace {

constexpr const char* kOffline = "the network is not available";

ChatServer& ServerOf(engine::World& world) {
    ChatLink* link = engine::Service<ChatLink>::Find(world);
    if (!link) throw std::logic_error(fmt::format("world {} has no chat link installed", world.name()));
    return link->server();
}

// The message an item of the inbox holds, or null.
MessageEvent* AsMessage(std::variant<ChatEvent, ChatState>& item) {
    ChatEvent* event = std::get_if<ChatEvent>(&item);
    return event ? std::get_if<MessageEvent>(event) : nullptr;
}

}  // namespace

ChatClient::Inbound& ChatClient::InboundList::Next() {
    if (count == slots.size()) slots.emplace_back();
    return slots[count++];
}

MessageEvent& ChatClient::InboundList::NextMessage() {
    Inbound& slot = Next();
    if (MessageEvent* kept = AsMessage(slot)) return *kept;
    return std::get<MessageEvent>(slot.emplace<ChatEvent>(std::in_place_type<MessageEvent>));
}

ChatClient::ChatClient(IChatClientListener& l, ConnectionProtocol p) : ChatClient(engine::World::Current(), l, p) {}

ChatClient::ChatClient(engine::World& w, IChatClientListener& l, ConnectionProtocol p)
    : world(w), server(ServerOf(w)), listener(l), protocol(p) {}

ChatClient::~ChatClient() {
    if (connection != 0) server.Disconnect(std::exchange(connection, 0), ChatDisconnectCause::ClientRequested);
}

bool ChatClient::Connect(std::string app, std::string version, AuthenticationValues values) {
    if (state != ChatState::Uninitialized) return false;
    appId = std::move(app);
    appVersion = std::move(version);
    authValues = std::move(values);
    state = ChatState::Connecting;
    inbox.Next() = state;
    if (EndIfOffline()) return true;
    AuthClient* auth = engine::Service<AuthClient>::Find(world);
    if (!auth || !auth->CurrentUser()) {
        End(ChatDisconnectCause::AuthenticationFailed, "nobody is signed in on this device");
        return true;
    }
    std::weak_ptr<int> alive = lifeToken;
    auth->TokenAsync().ContinueWith([this, alive](const engine::Task<std::string>& token) {
        if (alive.expired() || state != ChatState::Connecting || ended) return;
        if (token.IsFaulted()) {
            ChatDisconnectCause failed = ChatDisconnectCause::AuthenticationFailed;
            try {
                std::rethrow_exception(token.Exception());
            } catch (const AuthException& e) {
                if (e.code() == AuthError::NetworkRequestFailed) failed = ChatDisconnectCause::NetworkUnavailable;
            } catch (...) {
            }
            End(failed, fmt::format("the sign-in token could not be had: {}", token.ErrorMessage()));
            return;
        }
        OnTokenReady(token.Result());
    });
    return true;
}

void ChatClient::OnTokenReady(const std::string& idToken) {
    ConnectRequest request{appId, appVersion, authValues, idToken};
    Send([this, request = std::move(request)] { connection = server.Connect(request, *this); });
}

bool ChatClient::Subscribe(const std::vector<std::string>& channels) {
    if (state != ChatState::Connected || channels.empty()) return false;
    Send([this, channels] { server.Subscribe(connection, channels); });
    return true;
}

bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
    if (state != ChatState::Connected || channels.empty()) return false;
    Send([this, channels] { server.Unsubscribe(connection, channels); });
    return true;
}

bool ChatClient::PublishMessage(const std::string& channel, const std::string& message) {
    if (state != ChatState::Connected) return false;
    if (SendsAtOnce()) {  // the texts go as they are, with no copy held for later
        if (!EndIfOffline()) server.Publish(connection, channel, message);
        return true;
    }
    Send([this, channel, message] { server.Publish(connection, channel, message); });
    return true;
}

void ChatClient::Disconnect(ChatDisconnectCause asked) {
    if (ended || (state != ChatState::Connecting && state != ChatState::Connected)) return;
    requestedCause = asked;
    state = ChatState::Disconnecting;
    // What has arrived and is not yet delivered is dropped: nothing but the end comes now.
    inbox.EraseIf([](const Inbound& item) { return std::holds_alternative<ChatEvent>(item); });
    inbox.Next() = state;
    Send([this, asked] { End(asked, {}); });
}

void ChatClient::Service() {
    ++services;
    EndIfOffline();
    if (inbox.count == 0) {
        SendDue();
        return;
    }
    // A delivery still under way (a callback that called Service) keeps its lists.
    if (delivery.use_count() > 1) delivery = std::make_shared<Delivery>();
    const std::shared_ptr<Delivery> taken = delivery;
    std::swap(taken->due, inbox);
    SendDue();
    Deliver(*taken);
    taken->due.count = 0;
}

void ChatClient::Receive(ChatEvent event) {
    if (ended) return;
    const bool end = std::holds_alternative<DisconnectedEvent>(event);
    if (state == ChatState::Disconnecting && !end) return;
    if (end) {
        ended = true;
        connection = 0;
        outgoing.clear();
    }
    inbox.Next() = std::move(event);
}

void ChatClient::ReceiveMessage(std::string_view channel, std::string_view sender, std::string_view message) {
    if (ended || state == ChatState::Disconnecting) return;
    MessageEvent& kept = inbox.NextMessage();
    kept.channel.assign(channel);
    kept.sender.assign(sender);
    kept.message.assign(message);
}

bool ChatClient::SendsAtOnce() const {
    const ChatLink* link = engine::Service<ChatLink>::Find(world);
    return (link == nullptr || link->latencyFrames() == 0) && outgoing.empty();
}

void ChatClient::Send(std::function<void()> send) {
    if (SendsAtOnce()) {
        if (!EndIfOffline()) send();
        return;
    }
    const ChatLink* link = engine::Service<ChatLink>::Find(world);
    outgoing.push_back(Outgoing{services + (link ? link->latencyFrames() : 0), std::move(send)});
}

void ChatClient::SendDue() {
    while (!outgoing.empty() && outgoing.front().dueAtService <= services && !ended) {
        std::function<void()> send = std::move(outgoing.front().send);
        outgoing.pop_front();
        if (EndIfOffline()) return;
        send();
    }
}

bool ChatClient::EndIfOffline() {
    if (ended || state == ChatState::Uninitialized || state == ChatState::Disconnected) return false;
    const NetworkMonitor* monitor = engine::Service<NetworkMonitor>::Find(world);
    if (!monitor || monitor->IsInternetAvailable()) return false;
    if (state == ChatState::Disconnecting) {
        End(requestedCause, {});
    } else {
        End(connection != 0 ? ChatDisconnectCause::ConnectionLost : ChatDisconnectCause::NetworkUnavailable, kOffline);
    }
    return true;
}

void ChatClient::End(ChatDisconnectCause endCause, std::string reason) {
    if (ended) return;
    outgoing.clear();
    if (connection != 0) {
        // The server leaves the channels, tells the others and sends the end back here.
        server.Disconnect(std::exchange(connection, 0), endCause, std::move(reason));
    } else {
        Receive(DisconnectedEvent{endCause, std::move(reason)});
    }
}

void ChatClient::Deliver(Delivery& delivery) {
    std::weak_ptr<int> alive = lifeToken;
    InboundList& due = delivery.due;
    for (std::size_t next = 0; next < due.count && !alive.expired() && state != ChatState::Disconnected;) {
        Inbound& item = due.slots[next++];
        if (const ChatState* changed = std::get_if<ChatState>(&item)) {
            listener.OnStateChanged(*changed);
            continue;
        }
        ChatEvent& event = std::get<ChatEvent>(item);
        // A Disconnect made by an earlier callback of this delivery drops the rest but the end.
        if (state == ChatState::Disconnecting && !std::holds_alternative<DisconnectedEvent>(event)) continue;
        if (auto* connected = std::get_if<ConnectedEvent>(&event)) {
            state = ChatState::Connected;
            userId = connected->userId;
            listener.OnStateChanged(state);
            if (!alive.expired() && state == ChatState::Connected) listener.OnConnected();
        } else if (auto* disconnected = std::get_if<DisconnectedEvent>(&event)) {
            if (!disconnected->reason.empty()) {
                Warn(fmt::format("chat: the connection of {} ended ({}): {}", authValues.userId,
                                 ToString(disconnected->cause), disconnected->reason));
            }
            if (alive.expired()) return;
            state = ChatState::Disconnected;
            cause = disconnected->cause;
            listener.OnStateChanged(state);
            if (!alive.expired()) listener.OnDisconnected(cause);
        } else if (auto* subscribed = std::get_if<SubscribedEvent>(&event)) {
            listener.OnSubscribed(subscribed->channels, subscribed->results);
        } else if (auto* unsubscribed = std::get_if<UnsubscribedEvent>(&event)) {
            listener.OnUnsubscribed(unsubscribed->channels);
        } else if (auto* message = std::get_if<MessageEvent>(&event)) {
            // The messages of one channel that arrived together come in one call. Their texts
            // trade places with the lists' (no copy), so the slots keep room for the next ones.
            std::size_t end = next;
            for (MessageEvent* more = nullptr;
                 end < due.count && (more = AsMessage(due.slots[end])) != nullptr && more->channel == message->channel;) {
                ++end;
            }
            const std::size_t first = next - 1;
            delivery.senders.resize(end - first);
            delivery.messages.resize(end - first);
            for (std::size_t i = first; i < end; ++i) {
                MessageEvent& taken = *AsMessage(due.slots[i]);
                delivery.senders[i - first].swap(taken.sender);
                delivery.messages[i - first].swap(taken.message);
            }
            next = end;
            listener.OnMessagesReceived(message->channel, delivery.senders, delivery.messages);
        } else if (auto* joined = std::get_if<UserSubscribedEvent>(&event)) {
            listener.OnUserSubscribed(joined->channel, joined->userId);
        } else if (auto* left = std::get_if<UserUnsubscribedEvent>(&event)) {
            listener.OnUserUnsubscribed(left->channel, left->userId);
        } else if (auto* refused = std::get_if<RefusedEvent>(&event)) {
            Warn(fmt::format("chat: {}", refused->reason));
        }
    }
}

void ChatClient::Warn(const std::string& message) {
    world.log().Write(engine::LogLevel::Warning, message);
    listener.OnDebugOutput(engine::LogLevel::Warning, message);
}

}  // namespace platform::chat
