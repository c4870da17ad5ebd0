// The chat client of the field scene against the backend's chat server: players as worlds with
// the real hub, their records loaded and their nicknames registered, each field scene with a
// ChatManager and a chat window that keeps its system lines; stepped together round by round on
// a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "social/chat_fixture.h"

namespace {

using testing_support::ChatManagerTest;
using testing_support::ChatPlayer;
using testing_support::RawChat;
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
