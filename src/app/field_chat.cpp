// The headless field scene's chat and its printed lines.
#include "app/field_chat.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <ostream>

#include "engine/game_object.h"
#include "engine/service.h"
#include "social/chat_manager.h"
#include "social/chat_texts.h"

namespace app {

void HeadlessChatWindow::ApplyChatSize() {
    const int size = game::ChatSizePreference::Stored();
    logShown = size >= 1;
    height = logShown ? std::min(size, game::ChatSizePreference::Max) : 0;
}

HeadlessChatWindow& BuildFieldChat() {
    engine::GameObject& chat = engine::GameObject::Create("Chat");
    // The window first: the client finds it when the scene starts.
    HeadlessChatWindow& window = chat.AddComponent<HeadlessChatWindow>();
    chat.AddComponent<game::ChatManager>();
    return window;
}

void ChatWatch::Check() {
    engine::WorldScope scope(world);
    const game::ChatManager* chat = engine::Service<game::ChatManager>::Find();
    const bool isConnected = chat != nullptr && chat->IsConnected();
    // Connected once the field channel is joined: the player's own entry is listed.
    if (!connected && isConnected && chat->GetFieldUserCount() > 0) {
        connected = true;
        const int users = chat->GetFieldUserCount();
        fmt::print(out, "chat: connected, field {}, {} user{}\n", chat->CurrentFieldId(), users, users == 1 ? "" : "s");
    } else if (connected && !isConnected) {
        connected = false;
        fmt::print(out, "chat: disconnected\n");
    }
    if (auto* window = engine::FindFirstObjectOfType<HeadlessChatWindow>()) {
        for (; !window->lines.empty(); window->lines.pop_front()) fmt::print(out, "chat system: {}\n", window->lines.front());
    }
}

}  // namespace app
