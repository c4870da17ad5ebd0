// Invitations: who may invite whom, what the inbox keeps, expiry on the server's clock, and
// accepting only what was offered while there is room.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/service.h"
#include "persistence/server_time_manager.h"
#include "social/party_fixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::PartyPlayer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class PartyInvitationsTest : public testing_support::PartyTest {
protected:
    PartyPlayer& kim = Player("Kim");
    PartyPlayer& lee = Player("Lee");
    PartyPlayer& park = Player("Park");

    PartyResult Create(PartyPlayer& player) {
        return Run(player, [](PartyManager& party) { return party.CreateParty(); });
    }
    PartyResult Invite(PartyPlayer& leader, const std::string& target) {
        return Run(leader, [&](PartyManager& party) { return party.SendInvite(target); });
    }
    PartyResult Accept(PartyPlayer& player, const std::string& leader) {
        return Run(player, [&](PartyManager& party) { return party.AcceptInvite(leader); });
    }
    std::vector<std::string> Pending(PartyPlayer& player) {
        std::vector<std::string> from;
        for (const Party::PartyInvite& invite : Run(player, [](PartyManager& party) { return party.GetPendingInvites(); })) {
            from.push_back(invite.fromNickname);
        }
        return from;
    }
    std::int64_t ServerNow() const { return backend.database.NowMillis(); }
    // Makes the world's server clock and waits until it is ready.
    void StartServerClock(PartyPlayer& player) {
        {
            engine::WorldScope scope(player.world());
            ASSERT_NE(ServerTimeManager::Instance(), nullptr);
        }
        ASSERT_TRUE(RoundsUntil([&] {
            const auto* clock = engine::Service<ServerTimeManager>::Find(player.world());
            return clock != nullptr && clock->IsServerTimeReady();
        }));
    }
};

TEST_F(PartyInvitationsTest, RefusedInvitationsWriteNothing) {
    ASSERT_TRUE(Create(kim).success);
    ASSERT_TRUE(Invite(kim, "Lee").success);
    ASSERT_TRUE(Accept(lee, "Kim").success);
    for (const auto& player : players) player->TakeEvents();
    const json invitesBefore = Peek("partyInvites");
    struct Refusal {
        const char* name;
        PartyPlayer* player;
        const char* target;
        const char* message;
    };
    const Refusal refusals[] = {
        {"oneself", &kim, "Kim", PartyManager::kCannotInviteYourselfMessage},
        {"an unregistered name", &kim, "Nobody", PartyManager::kNoSuchPlayerMessage},
        {"a path", &kim, "victim/userId", PartyManager::kNotANicknameMessage},
        {"a name too short", &kim, "K", PartyManager::kNotANicknameMessage},
        {"a name too long", &kim, "Abcdefghi", PartyManager::kNotANicknameMessage},
        {"a separator of chat messages", &kim, "Ki|m", PartyManager::kNotANicknameMessage},
        {"a member", &lee, "Park", PartyManager::kOnlyLeaderCanInviteMessage},
        {"a player in no party", &park, "Lee", PartyManager::kOnlyLeaderCanInviteMessage},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const PartyResult result = Invite(*refusal.player, refusal.target);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, refusal.message);
        EXPECT_EQ(Peek("partyInvites"), invitesBefore);
        for (const auto& player : players) EXPECT_THAT(player->TakeEvents(), IsEmpty()) << player->nickname;
    }
    // A Japanese nickname is a nickname, whatever this player's language.
    backend.Load("nicknames/さくら", {{"userId", "someone"}});
    EXPECT_TRUE(Invite(kim, "さくら").success);

    // Kim, Lee and Park fill a party of three: a fourth is not invited.
    ASSERT_TRUE(Invite(kim, "Park").success);
    ASSERT_TRUE(Accept(park, "Kim").success);
    PartyPlayer& choi = Player("Choi");
    const PartyResult full = Invite(kim, "Choi");
    EXPECT_EQ(full.message, PartyManager::kPartyFullMessage);
    EXPECT_TRUE(Peek("partyInvites/Choi").is_null());
    EXPECT_THAT(choi.TakeEvents(), IsEmpty());
}

TEST_F(PartyInvitationsTest, ASecondInvitationOfTheSameLeaderReplacesTheFirst) {
    ASSERT_TRUE(Create(kim).success);
    ASSERT_TRUE(Invite(kim, "Lee").success);
    const std::int64_t first = Peek("partyInvites/Lee/Kim/expiresAt").get<std::int64_t>();
    Rounds(8);
    ASSERT_TRUE(Invite(kim, "Lee").success);
    const json second = Peek("partyInvites/Lee/Kim");
    EXPECT_GT(second["expiresAt"].get<std::int64_t>(), first);
    EXPECT_EQ(second["partyName"], "Kim의 파티");
    EXPECT_EQ(Peek("partyInvites/Lee").size(), 1u);
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("InviteReceived Kim", "InviteReceived Kim"));
}

TEST_F(PartyInvitationsTest, RejectingRemovesTheInvitationAndTellsNobody) {
    ASSERT_TRUE(Create(kim).success);
    ASSERT_TRUE(Create(park).success);
    ASSERT_TRUE(Invite(kim, "Lee").success);
    ASSERT_TRUE(Invite(park, "Lee").success);
    for (const auto& player : players) player->TakeEvents();
    const PartyResult result = Run(lee, [](PartyManager& party) { return party.RejectInvite("Kim"); });
    EXPECT_EQ(result.message, PartyManager::kRejectedMessage);
    EXPECT_EQ(result.eventType, PartyEventType::InviteRejected);
    EXPECT_EQ(Peek("partyInvites/Lee").size(), 1u);
    EXPECT_TRUE(Peek("partyInvites/Lee/Park").is_object());
    // The inbox changed: the invitation left is announced again.
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("InviteReceived Park", "InviteRejected Kim"));
    EXPECT_THAT(kim.TakeEvents(), IsEmpty());
}

TEST_F(PartyInvitationsTest, AcceptingNeedsAValidInvitationAPartyAndRoom) {
    ASSERT_TRUE(Create(kim).success);
    // No invitation.
    EXPECT_EQ(Accept(lee, "Kim").message, PartyManager::kNoInvitationMessage);
    // An invitation of a party that is gone since.
    ASSERT_TRUE(Invite(kim, "Lee").success);
    backend.Load("partyInvites/Lee/Han", {{"expiresAt", ServerNow() + 60'000}});
    EXPECT_EQ(Accept(lee, "Han").message, PartyManager::kPartyGoneMessage);
    // A full party, by its own limit.
    backend.Load("parties/Kim/maxMembers", 1);
    EXPECT_EQ(Accept(lee, "Kim").message, PartyManager::kPartyFullMessage);
    backend.Load("parties/Kim/maxMembers", 3);
    EXPECT_TRUE(Peek("parties/Kim/members").is_null());
    EXPECT_FALSE(lee.party->IsInParty());
    // Accepting takes the one invitation; the others stay, also when the player is then in a
    // party and refuses another.
    ASSERT_TRUE(Create(park).success);
    ASSERT_TRUE(Invite(park, "Lee").success);
    ASSERT_TRUE(Accept(lee, "Kim").success);
    EXPECT_TRUE(Peek("partyInvites/Lee/Kim").is_null());
    EXPECT_TRUE(Peek("partyInvites/Lee/Park").is_object());
    EXPECT_EQ(Accept(lee, "Park").message, PartyManager::kAlreadyInPartyToAcceptMessage);
    EXPECT_TRUE(Peek("partyInvites/Lee/Park").is_object());
}

// Expiry is decided on the server's clock: an invitation expiring at the present instant is
// over for the listing, the listener and accepting alike.
TEST_F(PartyInvitationsTest, AnInvitationExpiringNowIsOver) {
    ASSERT_TRUE(Create(kim).success);
    ASSERT_TRUE(Create(park).success);
    lee.TakeEvents();
    clockRuns = false;
    const std::int64_t now = ServerNow();
    backend.Load("partyInvites/Lee", {{"Kim", {{"expiresAt", now}}}, {"Park", {{"expiresAt", now + 1}}}});
    Rounds(2);
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("InviteReceived Park"));
    EXPECT_EQ(Accept(lee, "Kim").message, PartyManager::kNoInvitationMessage);
    EXPECT_THAT(Pending(lee), ElementsAre("Park"));
    EXPECT_EQ(Peek("partyInvites/Lee"), (json{{"Park", {{"expiresAt", now + 1}}}}));
}

TEST_F(PartyInvitationsTest, TheListingPrunesOnlyWhatIsConfirmedOver) {
    ASSERT_TRUE(Create(kim).success);
    ASSERT_TRUE(Create(park).success);
    const std::int64_t now = ServerNow();
    backend.Load("parties/Han", {{"maxMembers", 3}});
    backend.Load("partyInvites/Lee", {
                                         {"Kim", {{"expiresAt", now + 60'000}}},    // listed
                                         {"Park", {{"expiresAt", now - 1}}},        // expired: removed
                                         {"Choi", {{"expiresAt", now + 60'000}}},   // party gone: removed
                                         {"Han", {{"expiresAt", now + 60'000}}},    // read fails: kept
                                         {"Jung", {{"expiresAt", "tomorrow"}}},     // never counts: kept
                                         {"Kang", {{"invitedAt", now}}},            // never counts: kept
                                     });
    testing_support::Backend::Database(lee.world()).FailNextOperations("parties/Han", 1, "timed out");
    EXPECT_THAT(Pending(lee), ElementsAre("Kim"));
    EXPECT_EQ(lee.log.Count(engine::LogLevel::Warning, "timed out"), 1);
    json kept = Peek("partyInvites/Lee");
    std::vector<std::string> keys;
    for (const auto& [key, value] : kept.items()) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("Han", "Jung", "Kang", "Kim"));
    // The next listing, its read no longer failing, lists Han's too.
    EXPECT_THAT(Pending(lee), ElementsAre("Han", "Kim"));
}

TEST_F(PartyInvitationsTest, APlayerWithoutNicknameHasNoInvitations) {
    PartyPlayer& nameless = NewPlayer("Nameless", false);
    json node = testing_support::SampleUserNode("");
    node["profile"].erase("nickname");
    nameless.client.LoadRecord(node);
    ASSERT_TRUE(RoundsUntil([&] { return nameless.party->IsPartyInfoLoaded(); }));
    EXPECT_THAT(Pending(nameless), IsEmpty());
}

// A device clock three hours ahead of the server's changes no time an invitation is judged by.
TEST_F(PartyInvitationsTest, ADeviceClockAheadChangesNothing) {
    constexpr std::int64_t kThreeHours = 3 * 3'600'000;
    backend.database.SetClockSkewMillis(-kThreeHours);
    StartServerClock(kim);
    StartServerClock(lee);
    ASSERT_TRUE(Create(kim).success);
    ASSERT_TRUE(Invite(kim, "Lee").success);
    // The invitation's time is the server's (the client's estimate of it lags a frame at most),
    // not the device's.
    const json invitation = Peek("partyInvites/Lee/Kim");
    const std::int64_t validFor = invitation["expiresAt"].get<std::int64_t>() - invitation["invitedAt"].get<std::int64_t>();
    EXPECT_NEAR(double(validFor), double(PartyManager::kInviteValidMillis), 1000.0);

    // Valid for two more hours by the server's clock, an hour past by the device's.
    ASSERT_TRUE(Create(park).success);
    lee.TakeEvents();
    backend.Load("partyInvites/Lee/Park", {{"expiresAt", ServerNow() + 2 * 3'600'000}});
    Rounds(2);
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("InviteReceived Kim", "InviteReceived Park"));
    EXPECT_THAT(Pending(lee), ElementsAre("Kim", "Park"));
    EXPECT_TRUE(Accept(lee, "Park").success);
}

// The database takes only as many members as the party has room for, however close together
// the acceptances come.
TEST_F(PartyInvitationsTest, TwoAcceptancesForTheLastPlaceInOneRound) {
    PartyPlayer& choi = Player("Choi");
    ASSERT_TRUE(Create(kim).success);
    ASSERT_TRUE(Invite(kim, "Lee").success);
    ASSERT_TRUE(Accept(lee, "Kim").success);
    ASSERT_TRUE(Invite(kim, "Park").success);
    ASSERT_TRUE(Invite(kim, "Choi").success);
    for (const auto& player : players) player->TakeEvents();

    auto start = [](PartyPlayer& player) {
        engine::WorldScope scope(player.world());
        return player.party->AcceptInvite("Kim");
    };
    engine::Task<PartyResult> byPark = start(park);
    engine::Task<PartyResult> byChoi = start(choi);
    ASSERT_TRUE(RoundsUntil([&] { return byPark.IsCompleted() && byChoi.IsCompleted(); }));
    Rounds(2);
    const PartyResult parkResult = byPark.Result();
    const PartyResult choiResult = byChoi.Result();
    ASSERT_NE(parkResult.success, choiResult.success) << parkResult.message << " / " << choiResult.message;
    PartyPlayer& winner = parkResult.success ? park : choi;
    PartyPlayer& loser = parkResult.success ? choi : park;
    const PartyResult& refused = parkResult.success ? choiResult : parkResult;
    EXPECT_THAT(refused.message, StartsWith(PartyManager::kAcceptFailedPrefix));
    EXPECT_THAT(refused.message, HasSubstr("permission denied"));

    EXPECT_EQ(Peek("parties/Kim/members").size(), 2u);
    EXPECT_TRUE(Peek("parties/Kim/members/" + winner.nickname).is_object());
    EXPECT_THAT(winner.TakeEvents(), ElementsAre("Joined Kim"));
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("MemberJoined " + winner.nickname));
    EXPECT_FALSE(loser.party->IsInParty());
    // Its own refused write had taken the invitation out of its inbox for a moment.
    EXPECT_THAT(loser.TakeEvents(), ElementsAre("InviteReceived Kim"));
    EXPECT_TRUE(PartyLeaderOf(loser).is_null());
    EXPECT_TRUE(StoredLeaderOf(loser).is_null());
    EXPECT_TRUE(Peek("partyInvites/" + loser.nickname + "/Kim").is_object());  // the refused update took nothing
}

}  // namespace
}  // namespace game
