// The headless field scene's chat, its printed lines and the typed ones.
#include "app/field_chat.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <ostream>

#include "engine/game_object.h"
#include "engine/service.h"
#include "engine/ui/input_field.h"
#include "social/basic_chat_ui.h"
#include "social/chat_manager.h"

namespace app {

game::BasicChatUI& BuildFieldChat(engine::GameObject& canvas) {
    // The window first: the client finds it when the scene starts.
    game::BasicChatUI& window = game::BasicChatUI::Build(canvas.transform());
    // Drawn over the HUD, under the screens and popups.
    if (engine::Transform* hud = canvas.transform().Find("HUD")) window.transform().SetSiblingIndex(hud->GetSiblingIndex() + 1);
    engine::GameObject::Create("Chat").AddComponent<game::ChatManager>();
    return window;
}

ChatWatch::ChatWatch(engine::World& world, std::ostream& out) : world(world), out(out) {
    lines = game::BasicChatUI::OnLineShown(world).Subscribe([this](const std::string& line) { shown.push_back(line); });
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
    for (; !shown.empty(); shown.pop_front()) fmt::print(out, "chat: {}\n", shown.front());
}

void ChatTyping::Check(double playedSeconds) {
    if (next >= lines.size() || playedSeconds < kInterval * static_cast<double>(next + 1)) return;
    const std::string& line = lines[next++];
    engine::WorldScope scope(world);
    game::BasicChatUI* window = engine::FindFirstObjectOfType<game::BasicChatUI>();
    engine::ui::InputField* input = window != nullptr ? window->messageInput.Get() : nullptr;
    if (input == nullptr) {
        fmt::print(out, "chat: no chat input to type \"{}\" into\n", line);
        return;
    }
    if (!window->IsOpen()) window->OpenChat();
    input->SetText(line);
    window->SendFromInput();
}

}  // namespace app
