// Names of the chat service's states and causes, for logs and test output.
#include "platform/chat/chat_types.h"

namespace platform::chat {

// Maps each chat enum value to its own name through a switch; the returned views point at string
// literals, so they stay valid for the whole run. Neither switch has a default, which lets a
// compiler warn when a new enumerator lacks a case.
std::string_view ToString(ChatState state) {
    switch (state) {
        case ChatState::Uninitialized: return "Uninitialized";
        case ChatState::Connecting: return "Connecting";
        case ChatState::Connected: return "Connected";
        case ChatState::Disconnecting: return "Disconnecting";
        case ChatState::Disconnected: return "Disconnected";
    }
    // Reached only by a value outside the enumerators, such as 9 cast to ChatState, which its
    // fixed uint8_t type can hold.
    return "Unknown";
}

std::string_view ToString(ChatDisconnectCause cause) {
    switch (cause) {
        case ChatDisconnectCause::None: return "None";
        case ChatDisconnectCause::ClientRequested: return "ClientRequested";
        case ChatDisconnectCause::NetworkUnavailable: return "NetworkUnavailable";
        case ChatDisconnectCause::ConnectionLost: return "ConnectionLost";
        case ChatDisconnectCause::AuthenticationFailed: return "AuthenticationFailed";
        case ChatDisconnectCause::InvalidApplication: return "InvalidApplication";
        case ChatDisconnectCause::DroppedByServer: return "DroppedByServer";
    }
    // The named causes run from 0 to 6, so a cast 7 ends here.
    return "Unknown";
}

}  // namespace platform::chat
