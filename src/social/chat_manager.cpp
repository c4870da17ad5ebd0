// The chat connection: connecting, the channels, reconnection after the game returns to the
// foreground, and the dispatch of received messages (presence in chat_manager_presence.cpp).
#include "social/chat_manager.h"

#include <fmt/format.h>

#include <utility>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/time.h"
#include "engine/world.h"
#include "platform/localization.h"
#include "persistence/data_manager.h"

namespace game {

using platform::chat::ChatClient;
using platform::chat::ChatDisconnectCause;
using platform::chat::ChatState;

ChatManager* ChatManager::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    // With no world, or one that is quitting, only the registry is asked; the scenes are not
    // searched.
    if (world == nullptr || world->isQuitting()) return engine::Service<ChatManager>::Find();
    return engine::Service<ChatManager>::FindInScenes();
}

float ChatManager::Now() { return engine::Time::time(); }

std::string ChatManager::FieldChannelName(std::int32_t fieldId) const {
    // Field 12 gives "field-12". Joining, leaving and sorting received messages compare this text,
    // so they must all build it here.
    return fmt::format("{}{}", kFieldChannelPrefix, fieldId);
}

std::string ChatManager::GetFieldChannelName() const { return FieldChannelName(currentFieldId); }

std::string ChatManager::GetConnectionFailedText() { return std::string(kConnectionFailedText.Get(DisplayLanguage())); }

// ---- Life ------------------------------------------------------------------------------------

void ChatManager::Awake() {
    if (!engine::Service<ChatManager>::Register(*this)) {
        // OnDestroy reads this flag and skips the teardown for an object that never became the
        // registered one.
        duplicate = true;
        engine::Destroy(gameObject());  // the registered client keeps the connection
        return;
    }
    (void)engine::Service<IChatManager>::Register(*this);
    (void)engine::Service<IFieldUsers>::Register(*this);
}

void ChatManager::Start() {
    chatWindow = engine::FindFirstObjectOfType<IChatWindow>();
    const DataManager* hub = DataManager::Instance();
    if (hub != nullptr && hub->IsDataLoaded()) {
        currentFieldId = hub->LastFieldId();
        ConnectToChat();
    } else {
        // Nothing here tries again later; the next connection attempt comes from the foreground
        // check.
        engine::Log::Error("{}", kNoUserRecordError);
    }
    // The handler captures this object, so the subscription is kept and ended in OnDestroy.
    fieldChanged = DataManager::OnFieldChanged().Subscribe([this](std::int32_t fieldId) { ChangeFieldChannel(fieldId); });
    StartRoutine(WelcomeRoutine());
    localeChanged = platform::Localization::Current().OnSelectedLocaleChanged().Subscribe(
        [this] { StartRoutine(LocaleChangedNoticeRoutine()); });
}

void ChatManager::Update() {
    // The client's callbacks run inside this call and may change isConnected, so the presence
    // timers are decided after it.
    if (chatClient) chatClient->Service();
    if (isConnected) RunPresenceTimers();
}

void ChatManager::OnApplicationPause(bool paused) {
    if (paused) {
        StopFocusCheck();
    } else {
        StartFocusCheck();
    }
}

void ChatManager::OnApplicationFocus(bool focused) {
    if (focused) {
        StartFocusCheck();
    } else {
        StopFocusCheck();
    }
}

void ChatManager::OnDestroy() {
    if (duplicate) return;
    fieldChanged.Unsubscribe();
    // Must come before the client is reset below, since leaving the channels goes through it.
    DisconnectChat();
    localeChanged.Unsubscribe();
    StopFocusCheck();
    // Ends the session at the service at once; the listener (this) is not called again.
    chatClient.reset();
    engine::Service<IFieldUsers>::Release(*this);
    engine::Service<IChatManager>::Release(*this);
    engine::Service<ChatManager>::Release(*this);
}

// ---- Connecting ------------------------------------------------------------------------------

void ChatManager::ConnectToChat() {
    const DataManager* hub = DataManager::Instance();
    if (isConnected || hub == nullptr) return;
    userId = hub->UserId();
    nickname = hub->Nickname();
    level = hub->AccountLevel();
    // A field change made while disconnected is followed: the hub holds the player's field.
    if (hub->IsDataLoaded()) currentFieldId = hub->LastFieldId();
    // An unknown user ends the attempt before the old client is touched.
    if (userId.empty() || nickname.empty()) return;
    // The previous attempt's session ends before the next begins.
    chatClient.reset();
    // The listener interface is a private base, so the conversion has to be made here, inside the
    // class; make_unique could not do it.
    platform::chat::IChatClientListener& listener = *this;
    chatClient = std::make_unique<ChatClient>(world(), listener, platform::chat::ConnectionProtocol::Udp);
    // This only starts the attempt. isConnected turns true later, in OnConnected, which is why
    // ReconnectRoutine waits for it after calling here.
    chatClient->Connect(chatAppId, chatAppVersion, platform::chat::AuthenticationValues(userId));
}

void ChatManager::DisconnectChat() {
    // Does nothing for an attempt still under way, because the flag is not set until OnConnected.
    if (!chatClient || !isConnected) return;
    chatClient->Unsubscribe({globalChatChannel, GetFieldChannelName()});
    chatClient->Disconnect(ChatDisconnectCause::ClientRequested);
    // Cleared without waiting for the callback, so Update stops the presence timers at once. The
    // field users are emptied in OnDisconnected.
    isConnected = false;
}

void ChatManager::OnConnected() {
    isConnected = true;
    // Each attempt has a new client with no channels, so both are joined on every connection. The
    // field's name uses the id ConnectToChat has just refreshed.
    chatClient->Subscribe({globalChatChannel, GetFieldChannelName()});
}

void ChatManager::OnDisconnected(ChatDisconnectCause cause) {
    (void)cause;
    isConnected = false;
    ClearFieldUsers();
}

// ---- Reconnecting ----------------------------------------------------------------------------

void ChatManager::StartFocusCheck() {
    // Pause and focus signals can both report one return to the foreground. Stopping the earlier
    // check restarts the wait instead of running two reconnections side by side.
    StopFocusCheck();
    focusCheck = StartRoutine(FocusReconnectCheckRoutine());
}

void ChatManager::StopFocusCheck() {
    if (focusCheck.IsRunning()) StopRoutine(focusCheck);
    focusCheck.Reset();
}

engine::Routine ChatManager::FocusReconnectCheckRoutine() {
    co_await engine::WaitSeconds(kSettleSeconds);
    // The flag alone is not enough: the client must exist and report itself connected too.
    if (!isConnected || !chatClient || chatClient->State() != ChatState::Connected) {
        // A flag left set by a connection that is gone would end the reconnection at once:
        // the connection is treated as lost, as a disconnection would.
        if (isConnected) {
            isConnected = false;
            ClearFieldUsers();
        }
        // A run stopped midway leaves its count behind. Left at 3, it would allow this run only
        // two attempts.
        reconnectAttempts = 0;
        co_await ReconnectRoutine();
    } else {
        // The connection survived, so the player is announced now rather than at the next timer;
        // others drop a user who has been silent too long.
        PublishPresence();
    }
    focusCheck.Reset();
}

engine::Routine ChatManager::ReconnectRoutine() {
    while (reconnectAttempts < MaxReconnectAttempts && !isConnected) {
        ++reconnectAttempts;
        if (chatClient) {
            // The client is told directly because DisconnectChat returns early while isConnected
            // is false, as it is throughout this loop.
            chatClient->Disconnect(ChatDisconnectCause::ClientRequested);
            co_await engine::WaitSeconds(kSettleSeconds);
        }
        ConnectToChat();
        float elapsed = 0.0f;
        // Update services the client between these frames, and OnConnected ends the wait by
        // setting the flag.
        while (!isConnected && elapsed < kConnectWaitSeconds) {
            elapsed += engine::Time::deltaTime();
            co_await engine::NextFrame();
        }
        if (isConnected) {
            reconnectAttempts = 0;
            break;
        }
        // With a delay of 2 the pauses add up to 30 s. Five failed attempts of 0.5 + 5 s bring the
        // whole run to about 57.5 s before the failure line. The client is still serviced
        // meanwhile, so a late connection ends the loop at its condition.
        co_await engine::WaitSeconds(reconnectDelay * static_cast<float>(reconnectAttempts));
    }
    // Checked again because the connection may have come during the last pause. Without a chat
    // window the failure goes unreported.
    if (!isConnected) {
        if (IChatWindow* window = chatWindow.Get()) window->AddSystemMessage(GetConnectionFailedText());
    }
}

// ---- Received messages -----------------------------------------------------------------------

void ChatManager::OnMessagesReceived(const std::string& channelName, const std::vector<std::string>& senders,
                                     const std::vector<std::string>& messages) {
    // Decided once for the whole batch. A message from a field channel the player has since left
    // counts as Other.
    const chat_wire::ChannelKind channel = channelName == globalChatChannel     ? chat_wire::ChannelKind::Global
                                           : channelName == GetFieldChannelName() ? chat_wire::ChannelKind::CurrentField
                                                                                  : chat_wire::ChannelKind::Other;
    // Senders and messages are paired by index; entries beyond the shorter list are ignored.
    for (std::size_t i = 0; i < messages.size() && i < senders.size(); ++i) {
        chat_wire::Received received = chat_wire::ReadChatMessage(channel, senders[i] == userId, messages[i]);
        // The result holds one alternative, so at most one of these three handlers runs. Moving
        // the line out leaves the alternative in place, so the next test still fails. A result of
        // another kind is dropped.
        if (const auto* presence = std::get_if<chat_wire::Presence>(&received)) HandlePresence(senders[i], *presence);
        if (auto* line = std::get_if<chat_wire::ChatLine>(&received)) HandleGlobalLine(senders[i], std::move(*line));
        if (auto* find = std::get_if<chat_wire::ItemAcquisition>(&received)) HandleGlobalLine(senders[i], std::move(*find));
    }
}

}  // namespace game
