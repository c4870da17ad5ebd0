// What a chat client tells its owner. Every call comes from inside the client's Service(), never
// from the call that caused it.
//
// A callback may call the client (subscribe, publish, disconnect) and may destroy it: the
// client then stops delivering. Requests made inside a callback are answered at a later
// Service().
#pragma once

#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/chat/chat_types.h"

namespace platform::chat {

class IChatClientListener {
public:
    // The connection is made and signed in (State() is Connected): subscribe and publish.
    virtual void OnConnected() = 0;
    // The connection ended or could not be made (State() is Disconnected). The client is spent.
    virtual void OnDisconnected(ChatDisconnectCause cause) = 0;
    // Messages of one channel, in the order published: `senders[i]` is the user id that the
    // service stamped on `messages[i]`.
    virtual void OnMessagesReceived(const std::string& channelName, const std::vector<std::string>& senders,
                                    const std::vector<std::string>& messages) = 0;
    // The answer to one Subscribe: each requested channel with its success flag.
    virtual void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) = 0;
    // Another user became a member of a channel this client is subscribed to.
    virtual void OnUserSubscribed(const std::string& channel, const std::string& userId) = 0;
    // Another user stopped being a member (left the channel, disconnected or was dropped).
    virtual void OnUserUnsubscribed(const std::string& channel, const std::string& userId) = 0;

    // Optional.
    // Every change of State(), before the callback that goes with it (OnConnected, ...).
    virtual void OnStateChanged(ChatState state) { (void)state; }
    // The answer to one Unsubscribe: the channels as requested.
    virtual void OnUnsubscribed(const std::vector<std::string>& channels) { (void)channels; }
    // This service carries no private messages and no status updates: these two are never
    // called. They are here for owners written against a service that does.
    virtual void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channelName) {
        (void)sender, (void)message, (void)channelName;
    }
    virtual void OnStatusUpdate(const std::string& userId, int status, bool gotMessage, const std::string& message) {
        (void)userId, (void)status, (void)gotMessage, (void)message;
    }
    // What the client has to say for the log: a refused request, why a connection failed.
    // Warnings also go to the world's log.
    virtual void OnDebugOutput(engine::LogLevel level, const std::string& message) { (void)level, (void)message; }

protected:
    ~IChatClientListener() = default;
};

}  // namespace platform::chat
