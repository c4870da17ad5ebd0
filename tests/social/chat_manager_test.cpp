// The chat client of the field scene against the backend's chat server: players as worlds with
// the real hub, their records loaded and their nicknames registered, each field scene with a
// ChatManager and a chat window that keeps its system lines; stepped together round by round on
// a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/service.h"
#include "field/field_spawn_system.h"
#include "persistence/chat_service.h"
#include "persistence/screen_hooks.h"
#include "platform/chat/chat_client.h"
#include "platform/network_monitor.h"
#include "social/chat_manager.h"
#include "social/chat_message.h"
#include "support/backend_fixture.h"
#include "support/hub_client.h"
#include "support/log_capture.h"

namespace {

using testing_support::Backend;
using testing_support::HubClient;
using testing_support::kHubStep;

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

    // The field scene's chat: its window, then the client.
    void EnterField() {
        engine::WorldScope scope(world());
        engine::GameObject& field = engine::GameObject::Create("Field");
        window = &field.AddComponent<ChatWindow>();
        chat = &field.AddComponent<game::ChatManager>();
    }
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
    ChatWindow* window = nullptr;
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

class ChatManagerTest : public ::testing::Test {
protected:
    ChatPlayer& Player(const std::string& nickname, int fieldId = 1) {
        players.push_back(std::make_unique<ChatPlayer>(backend, nickname, fieldId));
        players.back()->EnterField();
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
        ASSERT_TRUE(RoundsUntil([&] { return !player.window->lines.empty(); }, 12));
        RoundsFor(1.0);
        player.window->lines.clear();
    }

    Backend backend;
    std::vector<std::unique_ptr<ChatPlayer>> players;
    std::vector<std::unique_ptr<RawChat>> raws;
    std::vector<ChatPlayer*> frozen;
};

using Names = std::vector<std::string>;

TEST_F(ChatManagerTest, PlayersOnAFieldListEachOtherAndLoseThemBySilenceLeaveAndDisconnection) {
    ChatPlayer& ann = Player("Ann");
    ChatPlayer& bee = Player("Bee");
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->GetFieldUserCount() == 2 && bee.chat->GetFieldUserCount() == 2; }, 12));
    EXPECT_EQ(ann.FieldUsers(), (Names{"Ann", "Bee"}));
    EXPECT_EQ(bee.FieldUsers(), (Names{"Ann", "Bee"}));
    EXPECT_EQ(ann.chat->GetFieldChannelName(), "field-1");
    EXPECT_EQ(backend.chat.Members("field-1"), (Names{ann.client.userId, bee.client.userId}));

    // Bee falls silent (its world stops) but stays on the channel: kept at exactly 15 s of
    // silence, dropped after it, named once.
    RoundsFor(6.0);
    frozen.push_back(&bee);
    Rounds(2);
    const float lastSeen = ann.FieldUser("Bee")->lastSeenTime;
    while (ann.Now() < lastSeen + ann.chat->userTimeout) Rounds();
    ASSERT_EQ(ann.Now(), lastSeen + 15.0f);
    ann.In([&] { ann.chat->ExpireStaleFieldUsers(); });
    EXPECT_EQ(ann.FieldUsers(), (Names{"Ann", "Bee"}));
    EXPECT_TRUE(ann.left.empty());
    Rounds();
    ann.In([&] { ann.chat->ExpireStaleFieldUsers(); });
    EXPECT_EQ(ann.FieldUsers(), Names{"Ann"});
    EXPECT_EQ(ann.left, Names{"Bee"});
    RoundsFor(6.0);
    EXPECT_EQ(ann.left, Names{"Bee"});

    // Back, it is listed again within the next announcement; leaving the channel is one notice.
    frozen.clear();
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->GetFieldUserCount() == 2; }, 24));
    ann.left.clear();
    bee.In([&] { bee.client.hub->ChangeField(2); });
    Rounds(3);
    EXPECT_EQ(ann.FieldUsers(), Names{"Ann"});
    EXPECT_EQ(ann.left, Names{"Bee"});
    EXPECT_EQ(bee.FieldUsers(), Names{"Bee"});
    EXPECT_TRUE(bee.left.empty()) << "a field change tells nobody";
    EXPECT_EQ(bee.chat->GetFieldChannelName(), "field-2");

    // Ann follows: her list empties without a notice and fills from the new channel.
    ann.left.clear();
    ann.In([&] { ann.client.hub->ChangeField(2); });
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->GetFieldUserCount() == 2 && bee.chat->GetFieldUserCount() == 2; }, 12));
    EXPECT_EQ(ann.FieldUsers(), (Names{"Ann", "Bee"}));
    EXPECT_TRUE(ann.left.empty());
    EXPECT_TRUE(backend.chat.Members("field-1").empty());

    // The same field again only announces: Bee hears Ann at once, nobody's list changes.
    RoundsFor(1.0);
    const float heardBefore = bee.FieldUser("Ann")->lastSeenTime;
    ann.In([&] { ann.client.hub->ChangeField(2); });
    Rounds();
    EXPECT_EQ(bee.FieldUser("Ann")->lastSeenTime, static_cast<float>(bee.Now()));
    EXPECT_GT(bee.FieldUser("Ann")->lastSeenTime, heardBefore);
    Rounds();
    EXPECT_EQ(ann.FieldUsers(), (Names{"Ann", "Bee"}));
    EXPECT_TRUE(ann.left.empty() && bee.left.empty());

    // Ann's own disconnection empties her list and tells her field nothing; Bee hears she left.
    ann.In([&] { ann.chat->DisconnectChat(); });
    Rounds(3);
    EXPECT_FALSE(ann.chat->IsConnected());
    EXPECT_EQ(ann.chat->GetFieldUserCount(), 0);
    EXPECT_TRUE(ann.left.empty());
    EXPECT_EQ(bee.left, Names{"Ann"});
    EXPECT_EQ(bee.FieldUsers(), Names{"Bee"});
}

TEST_F(ChatManagerTest, OnlyANicknameTheRegistryGivesToItsSenderIsListed) {
    ChatPlayer& ann = Player("Ann");
    ChatPlayer& bee = Player("Bee");
    RawChat& cee = Raw("cee");
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->GetFieldUserCount() == 2; }, 12));

    // Cee announces Bee's nickname, a nickname that is no database key, one that is no
    // nickname, and (once its claim was answered) its own: none counts.
    for (const char* text : {"PRESENCE|a/b|4", "PRESENCE|x|4", "PRESENCE|Bee|4", "PRESENCE|Bee|5"}) {
        cee.Publish("field-1", text);
        Rounds(4);
    }
    cee.Publish("field-1", game::chat_wire::FormatPresence("cee", 4));
    Rounds(4);
    EXPECT_EQ(ann.FieldUsers(), (Names{"Ann", "Bee"}));
    EXPECT_EQ(ann.FieldUser("Bee")->userId, bee.client.userId);

    // Random and malformed texts on the field channel never list anyone.
    std::mt19937 random(7);
    const std::vector<std::string> pieces = {"PRESENCE", "|", "Dee", "Ann", "7", "x", "", "-1", "\xed\x95\x9c", "99999999999"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = static_cast<int>(random() % 6); i > 0; --i) text += pieces[random() % pieces.size()];
        if (random() % 5 == 0) text += static_cast<char>(random() % 128);
        if (!text.empty()) cee.Publish("field-1", text);  // the service refuses an empty one
        if (round % 10 == 0) Rounds();
    }
    Rounds(4);
    EXPECT_EQ(ann.FieldUsers(), (Names{"Ann", "Bee"}));
    EXPECT_EQ(bee.FieldUsers(), (Names{"Ann", "Bee"}));
}

TEST_F(ChatManagerTest, OwnEchoesAreSkippedButTheOwnItemFindComesBack) {
    ChatPlayer& ann = Player("Ann");
    RawChat& cee = Raw("cee");
    cee.channels = {"global", "field-1"};
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->IsConnected() && ann.chat->GetFieldUserCount() == 1; }, 12));
    Rounds(2);
    cee.heard.clear();
    ann.In([&] {
        ann.chat->SendGlobalMessage("a|b");
        ann.chat->SendGlobalMessage("");
        ann.chat->SendGlobalItemAcquisition("Sword", 3, 0);
    });
    Rounds(2);
    std::vector<std::string> global;
    for (const auto& heard : cee.heard) {
        if (heard.channel == "global") {
            EXPECT_EQ(heard.sender, ann.client.userId);
            global.push_back(heard.message);
        }
    }
    EXPECT_EQ(global, (Names{"CHAT|Ann|1|a|b", "ITEM|Ann|Sword|3|0"}));
    // The own entry never expires, however long the player is alone.
    RoundsFor(40.0);
    EXPECT_EQ(ann.FieldUsers(), Names{"Ann"});
}

TEST_F(ChatManagerTest, ReconnectionWithTheNetworkDownBacksOffAndFailsOnce) {
    ChatPlayer& ann = Player("Ann");
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->IsConnected(); }, 12));
    PastGreeting(ann);
    ann.network->SetOffline(true);
    Rounds(2);
    ASSERT_FALSE(ann.chat->IsConnected());
    EXPECT_EQ(ann.chat->GetFieldUserCount(), 0);

    // A move made while disconnected: the next connection joins that field.
    ann.In([&] { ann.client.hub->ChangeField(3); });

    testing_support::LogCapture log(ann.world());
    ann.world().SimulateFocus(true);
    const double focusedAt = ann.Now();
    std::vector<double> attempts;
    double failedAt = -1.0;
    while (ann.Now() < focusedAt + 120.0) {
        const int before = ann.chat->ReconnectAttempts();
        Rounds();
        if (ann.chat->ReconnectAttempts() > before) attempts.push_back(ann.Now() - focusedAt);
        if (failedAt < 0.0 && !ann.window->lines.empty()) failedAt = ann.Now() - focusedAt;
    }
    // Each attempt ends the last client, connects 0.5 s later and waits 5 s for the connection;
    // then a pause of 2, 4, 6, 8 and 10 s.
    EXPECT_EQ(attempts, (std::vector<double>{0.5, 8.0, 17.5, 29.0, 42.5}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "(NetworkUnavailable)"), 5);
    EXPECT_EQ(failedAt, 58.0);
    EXPECT_EQ(ann.window->lines, Names{game::ChatManager::GetConnectionFailedText()});
    EXPECT_EQ(ann.window->lines.front(), "채팅 서버에 연결할 수 없습니다.");

    // With the network back, the next return to the foreground connects at the first attempt.
    ann.network->SetOffline(false);
    ann.world().SimulateFocus(true);
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->IsConnected() && ann.chat->GetFieldUserCount() == 1; }, 12));
    EXPECT_EQ(ann.chat->ReconnectAttempts(), 0);
    EXPECT_EQ(ann.chat->CurrentFieldId(), 3);
    EXPECT_EQ(backend.chat.Members("field-3"), Names{ann.client.userId});
    RoundsFor(70.0);
    EXPECT_EQ(ann.window->lines.size(), 1u) << "the failure line is shown once";
}

TEST_F(ChatManagerTest, FocusWhileConnectedAnnouncesOnceAndKeepsTheConnection) {
    ChatPlayer& ann = Player("Ann");
    RawChat& cee = Raw("cee");
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->IsConnected() && ann.chat->GetFieldUserCount() == 1; }, 12));
    PastGreeting(ann);
    // Just after a periodic announcement.
    auto announcements = [&] {
        return std::count_if(cee.heard.begin(), cee.heard.end(),
                             [&](const RawChat::Heard& h) { return h.sender == ann.client.userId; });
    };
    const auto before = announcements();
    ASSERT_TRUE(RoundsUntil([&] { return announcements() > before; }, 24));
    const auto periodic = announcements();
    cee.memberships.clear();
    ann.world().SimulateFocus(true);
    RoundsFor(3.0);
    EXPECT_EQ(announcements(), periodic + 1);
    EXPECT_TRUE(cee.memberships.empty()) << "no reconnection: Ann never left the channel";
    EXPECT_EQ(ann.chat->ReconnectAttempts(), 0);
    EXPECT_TRUE(ann.chat->IsConnected());
    EXPECT_TRUE(ann.window->lines.empty());
}

TEST_F(ChatManagerTest, ASecondChatManagerDestroysItselfAndTheFirstStaysInCharge) {
    ChatPlayer& ann = Player("Ann");
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->IsConnected(); }, 12));
    engine::Ref<engine::GameObject> second;
    ann.In([&] {
        engine::GameObject& other = engine::GameObject::Create("Field 2");
        other.AddComponent<game::ChatManager>();
        second = other;
    });
    Rounds(2);
    EXPECT_FALSE(second);
    ann.In([&] {
        EXPECT_EQ(game::ChatManager::Instance(), ann.chat);
        EXPECT_EQ(game::IChatManager::Instance(), ann.chat);
        EXPECT_EQ(game::IFieldUsers::Instance(), ann.chat);
    });
    EXPECT_TRUE(ann.chat->IsConnected());
    EXPECT_EQ(backend.chat.Members("field-1"), Names{ann.client.userId});
}

}  // namespace
