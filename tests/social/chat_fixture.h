// Players of one chat server for the chat tests: worlds with the real hub, their records loaded
// and their nicknames registered, each field scene with a ChatManager and a chat window (a stand-in
// that keeps what it was given, or the game's own), stepped together round by round on a manual
// clock; and bare chat connections of signed-in users that publish what a test makes up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/service.h"
#include "field/field_spawn_system.h"
#include "persistence/chat_service.h"
#include "persistence/screen_hooks.h"
#include "platform/chat/chat_client.h"
#include "platform/network_monitor.h"
#include "engine/ui/ui_factory.h"
#include "social/basic_chat_ui.h"
#include "social/chat_manager.h"
#include "social/chat_message.h"
#include "support/backend_fixture.h"
#include "support/hub_client.h"

namespace testing_support {

// The chat window's stand-in: the system lines and the received lines ("<header>: <text>").
class ChatWindow final : public engine::Component, public game::IChatWindow {
public:
    std::vector<std::string> lines;
    void AddSystemMessage(const std::string& message) override { lines.push_back(message); }
    void OnReceiveMessage(const std::string& sender, const std::string& message) override {
        lines.push_back(sender + ": " + message);
    }
    void ApplyChatSize() override {}
};

struct ChatPlayer {
    ChatPlayer(Backend& backend, const std::string& nickname, int fieldId, bool offlineReward = false)
        : nickname(nickname), client(backend, nickname, "device-" + nickname, /*ownsClock=*/false) {
        client.AddHub();
        backend.Load("nicknames/" + nickname, {{"userId", client.userId}, {"createdAt", 1}});
        nlohmann::json node = testing_support::SampleUserNode(nickname);
        node["field"]["lastFieldId"] = fieldId;
        // No offline reward unless a test asks for one: its line would come whenever the server
        // clock is ready.
        if (!offlineReward) node["account"]["sessions"].erase("lastActivityAt");
        client.LoadRecord(node);
        engine::WorldScope scope(world());
        network = &platform::NetworkMonitor::Current();
        departures = game::FieldSpawnSystem::OnFieldUserLeft().Subscribe([this](const std::string& who) { left.push_back(who); });
    }

    // The field scene's chat: its window (the game's own on a canvas, or the stand-in), then the
    // client.
    void EnterField(bool gameWindow) {
        engine::WorldScope scope(world());
        if (gameWindow) {
            engine::ui::CreateEventSystem();
            chatWindow = &game::BasicChatUI::Build(engine::ui::CreateCanvas("Canvas").transform());
            shownLines = game::BasicChatUI::OnLineShown().Subscribe([this](const std::string& line) { shown.push_back(line); });
        } else {
            window = &engine::GameObject::Create("Window").AddComponent<ChatWindow>();
        }
        chat = &engine::GameObject::Create("Field").AddComponent<game::ChatManager>();
    }
    // The lines the game's window showed since the last call.
    std::vector<std::string> TakeShown() { return std::exchange(shown, {}); }
    [[nodiscard]] engine::World& world() const { return *client.world; }
    [[nodiscard]] double Now() const { return client.Now(); }
    // The nicknames of the field users, sorted.
    [[nodiscard]] std::vector<std::string> FieldUsers() const {
        std::vector<std::string> names;
        for (const auto& user : chat->GetFieldUsers()) names.push_back(user->nickname);
        std::sort(names.begin(), names.end());
        return names;
    }
    [[nodiscard]] std::shared_ptr<game::FieldUserInfo> FieldUser(const std::string& who) const {
        for (const auto& user : chat->GetFieldUsers()) {
            if (user->nickname == who) return user;
        }
        return nullptr;
    }
    template <typename F>
    void In(F act) {
        engine::WorldScope scope(world());
        act();
    }

    std::string nickname;
    HubClient client;
    platform::NetworkMonitor* network = nullptr;
    ChatWindow* window = nullptr;            // the stand-in, or null
    game::BasicChatUI* chatWindow = nullptr;  // the game's window, or null
    std::vector<std::string> shown;          // what the game's window showed
    engine::Subscription shownLines;
    game::ChatManager* chat = nullptr;
    std::vector<std::string> left;  // FieldSpawnSystem::NotifyFieldUserLeft, in order
    engine::Subscription departures;
};

// A bare chat connection of a signed-in user: what it publishes, and the messages it hears.
class RawChat final : public platform::chat::IChatClientListener {
public:
    struct Heard {
        std::string channel, sender, message;
    };
    RawChat(Backend& backend, const std::string& subject)
        : world(backend.NewWorld(subject + "-raw", /*ownsClock=*/false)), userId(backend.SignIn(*world, subject, kHubStep)) {
        backend.Load("nicknames/" + subject, {{"userId", userId}, {"createdAt", 1}});
        engine::WorldScope scope(*world);
        client = std::make_unique<platform::chat::ChatClient>(*world, *this);
        client->Connect("herofield-chat", "1.0", platform::chat::AuthenticationValues(userId));
    }
    void Step() {
        world->Step(kHubStep);
        engine::WorldScope scope(*world);
        client->Service();
    }
    void Publish(const std::string& channel, const std::string& text) {
        engine::WorldScope scope(*world);
        client->PublishMessage(channel, text);
    }

    std::unique_ptr<engine::World> world;
    std::string userId;
    std::unique_ptr<platform::chat::ChatClient> client;
    std::vector<Heard> heard;
    std::vector<std::string> channels = {"field-1"};

private:
    void OnConnected() override { client->Subscribe(channels); }
    void OnDisconnected(platform::chat::ChatDisconnectCause) override {}
    void OnMessagesReceived(const std::string& channel, const std::vector<std::string>& senders,
                            const std::vector<std::string>& messages) override {
        for (std::size_t i = 0; i < messages.size(); ++i) heard.push_back({channel, senders[i], messages[i]});
    }
    void OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) override {}
    void OnUserSubscribed(const std::string& channel, const std::string& user) override {
        memberships.push_back("joined " + channel + " " + user);
    }
    void OnUserUnsubscribed(const std::string& channel, const std::string& user) override {
        memberships.push_back("left " + channel + " " + user);
    }

public:
    std::vector<std::string> memberships;  // "joined field-1 <user id>", "left ..."
};

struct ChatPlayerOptions {
    int fieldId = 1;
    bool gameWindow = false;    // the game's chat window instead of the stand-in
    bool offlineReward = false;  // the record's activity time kept, so the offline reward pays
};

class ChatManagerTest : public ::testing::Test {
protected:
    ChatPlayer& Player(const std::string& nickname, ChatPlayerOptions options = {}) {
        players.push_back(std::make_unique<ChatPlayer>(backend, nickname, options.fieldId, options.offlineReward));
        players.back()->EnterField(options.gameWindow);
        return *players.back();
    }
    RawChat& Raw(const std::string& subject) {
        raws.push_back(std::make_unique<RawChat>(backend, subject));
        return *raws.back();
    }
    // One round: the clock advances once, then every world steps but the frozen ones.
    void Rounds(int count = 1) {
        for (int i = 0; i < count; ++i) {
            backend.clock.AdvanceSeconds(kHubStep);
            for (auto& player : players) {
                if (std::find(frozen.begin(), frozen.end(), player.get()) == frozen.end()) player->world().Step(kHubStep);
            }
            for (auto& raw : raws) raw->Step();
        }
    }
    bool RoundsUntil(const std::function<bool()>& done, int maxRounds = 40) {
        for (int i = 0; i < maxRounds && !done(); ++i) Rounds();
        return done();
    }
    void RoundsFor(double seconds) { Rounds(static_cast<int>(seconds / kHubStep)); }
    // Steps past the greeting and what follows it (the offline reward), then forgets the lines.
    void PastGreeting(ChatPlayer& player) {
        std::vector<std::string>& lines = player.window != nullptr ? player.window->lines : player.shown;
        ASSERT_TRUE(RoundsUntil([&] { return !lines.empty(); }, 12));
        RoundsFor(1.0);
        lines.clear();
    }

    Backend backend;
    std::vector<std::unique_ptr<ChatPlayer>> players;
    std::vector<std::unique_ptr<RawChat>> raws;
    std::vector<ChatPlayer*> frozen;
};

}  // namespace testing_support
