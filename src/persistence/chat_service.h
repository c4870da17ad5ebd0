// The chat client as the player's data and the start-up use it: a global announcement of an
// item, a system line in the chat window, and disconnecting. The chat subsystem's client
// implements it and registers itself (engine::Service<IChatManager>::Register); none while the
// chat is not set up, and callers then do nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/service.h"

namespace game {

class IChatManager {
public:
    // When connected: one message on the global channel naming the player, the item, its
    // rarity and its enhancement level; nothing otherwise.
    virtual void SendGlobalItemAcquisition(const std::string& itemName, std::int32_t rarity, std::int32_t enhanceLevel) = 0;
    // A line marked as a system message in the chat window, when there is one.
    virtual void AddSystemMessage(const std::string& message) = 0;
    // When connected: leaves the global and the field channel and disconnects.
    virtual void DisconnectChat() = 0;

    // The registered chat client, or null.
    [[nodiscard]] static IChatManager* Instance() { return engine::Service<IChatManager>::Find(); }

protected:
    ~IChatManager() = default;
};

}  // namespace game
