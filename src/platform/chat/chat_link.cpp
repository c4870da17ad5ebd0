// The world's chat link in its registry.
#include "platform/chat/chat_link.h"

#include "engine/world.h"

namespace platform::chat {

ChatLink& ChatLink::Install(engine::World& world, ChatServer& server) {
    return world.registry().Emplace<ChatLink>(server);
}

}  // namespace platform::chat
