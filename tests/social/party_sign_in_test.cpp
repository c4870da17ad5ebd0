// The party found at sign-in: kept when it still holds the player, dropped when it is confirmed
// gone or without the player, kept when it cannot be read; and the inbox watched in every case.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "persistence/data_manager.h"
#include "social/party_fixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::PartyPlayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

json Joined() { return {{"joinedAt", 1}, {"lastVerified", 1}}; }

class PartySignInTest : public testing_support::PartyTest {
protected:
    PartyPlayer& kim = Player("Kim");
    PartyPlayer& lee = NewPlayer("Lee");

    // Lee's record names Kim's party, whose node is `party` (none: gone).
    void SignInAsKimsMember(const json& party) {
        if (!party.is_null()) backend.Load("parties/Kim", party);
        backend.Load("fieldHeroes/Lee", {{"nickname", "Lee"}, {"partyLeader", "Kim"}});
        SignIn(lee, {{"currentPartyLeader", "Kim"}});
    }
    void ExpectDropped() {
        EXPECT_THAT(lee.TakeEvents(), ElementsAre("Kicked"));
        EXPECT_FALSE(lee.party->IsInParty());
        EXPECT_TRUE(PartyLeaderOf(lee).is_null());
        EXPECT_TRUE(StoredLeaderOf(lee).is_null());
        EXPECT_EQ(lee.client.hub->CurrentUserData()->party->currentPartyLeader, "");
    }
    // Kim makes a party and invites Lee: what Lee hears.
    std::vector<std::string> InvitedByKim() {
        EXPECT_TRUE(Run(kim, [](PartyManager& party) { return party.CreateParty(); }).success);
        EXPECT_TRUE(Run(kim, [](PartyManager& party) { return party.SendInvite("Lee"); }).success);
        return lee.TakeEvents();
    }
};

TEST_F(PartySignInTest, APartyThatStillHoldsThePlayerIsKeptQuietly) {
    SignInAsKimsMember({{"maxMembers", 3}, {"createdAt", 1}, {"members", {{"Lee", Joined()}, {"Park", Joined()}}}});
    EXPECT_THAT(lee.TakeEvents(), IsEmpty());
    EXPECT_EQ(lee.party->CurrentPartyLeader(), "Kim");
    EXPECT_THAT(lee.party->CurrentPartyMembers(), ElementsAre("Lee", "Park"));
    // The listeners are live: a member removed elsewhere is heard of.
    backend.Load("parties/Kim/members/Park", nullptr);
    Rounds(2);
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("MemberLeft Park"));
}

TEST_F(PartySignInTest, AStalePartyIsDroppedAndInvitationsStillArrive) {
    SignInAsKimsMember(nullptr);
    ExpectDropped();
    EXPECT_THAT(InvitedByKim(), ElementsAre("InviteReceived Kim"));
}

TEST_F(PartySignInTest, AMemberDroppedWhileAwayIsDropped) {
    SignInAsKimsMember({{"maxMembers", 3}, {"createdAt", 1}, {"members", {{"Park", Joined()}}}});
    ExpectDropped();
    EXPECT_EQ(Peek("parties/Kim/members"), (json{{"Park", Joined()}}));
}

TEST_F(PartySignInTest, AStoredLeaderThatIsNoNicknameIsDropped) {
    backend.Load("fieldHeroes/Lee", {{"nickname", "Lee"}, {"partyLeader", "x"}});
    SignIn(lee, {{"currentPartyLeader", "victim/userId"}});
    ExpectDropped();
    EXPECT_EQ(lee.log.Count(engine::LogLevel::Warning, "is no nickname"), 1);
}

// A failed read is not a party gone: the party is kept, and the listeners settle it.
TEST_F(PartySignInTest, APartyReadFailingOnceKeepsTheParty) {
    testing_support::Backend::Database(lee.world()).FailNextOperations("parties/Kim", 1, "timed out");
    SignInAsKimsMember({{"maxMembers", 3}, {"createdAt", 1}, {"members", {{"Lee", Joined()}, {"Park", Joined()}}}});
    EXPECT_THAT(lee.TakeEvents(), IsEmpty());
    EXPECT_EQ(lee.party->CurrentPartyLeader(), "Kim");
    EXPECT_THAT(lee.party->CurrentPartyMembers(), ElementsAre("Lee", "Park"));
    EXPECT_EQ(PartyLeaderOf(lee), "Kim");
    EXPECT_EQ(StoredLeaderOf(lee), "Kim");
    EXPECT_EQ(lee.log.Count(engine::LogLevel::Warning, "timed out"), 1);
    // Later changes are heard as usual.
    backend.Load("parties/Kim/members/Lee", nullptr);
    Rounds(2);
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("MemberLeft Lee", "Kicked"));
}

TEST_F(PartySignInTest, AFailedReadOfAPartyThatIsGoneIsSettledByTheListener) {
    testing_support::Backend::Database(lee.world()).FailNextOperations("parties/Kim", 1, "timed out");
    SignInAsKimsMember({{"maxMembers", 3}, {"createdAt", 1}, {"members", {{"Park", Joined()}}}});
    ExpectDropped();
}

TEST_F(PartySignInTest, ALeaderFindsItsPartyAndItsMembers) {
    backend.Load("parties/Kim/members", {{"Lee", Joined()}});
    backend.Load("parties/Kim/maxMembers", 3);
    SignIn(lee);
    kim.client.LoadRecord([] {
        json node = testing_support::SampleUserNode("Kim");
        node["party"] = {{"currentPartyLeader", "Kim"}};
        return node;
    }());
    ASSERT_TRUE(RoundsUntil([&] { return kim.party->IsPartyInfoLoaded(); }));
    Rounds(2);
    EXPECT_TRUE(kim.party->IsPartyLeader());
    EXPECT_THAT(kim.party->CurrentPartyMembers(), ElementsAre("Lee"));
    EXPECT_THAT(kim.TakeEvents(), IsEmpty());
}

TEST_F(PartySignInTest, ARecordWithoutAPartyBranchStillGetsInvitations) {
    SignIn(lee);
    EXPECT_EQ(lee.client.hub->CurrentUserData()->party, nullptr);
    EXPECT_FALSE(lee.party->IsInParty());
    EXPECT_THAT(InvitedByKim(), ElementsAre("InviteReceived Kim"));
    // The branch is made when the player joins.
    ASSERT_TRUE(Run(lee, [](PartyManager& party) { return party.AcceptInvite("Kim"); }).success);
    ASSERT_NE(lee.client.hub->CurrentUserData()->party, nullptr);
    EXPECT_EQ(lee.client.hub->CurrentUserData()->party->currentPartyLeader, "Kim");
}

// A new account is given its nickname after its record was set.
TEST_F(PartySignInTest, ANicknameGivenAfterSignInGetsItsInboxWatched) {
    PartyPlayer& park = NewPlayer("Park", /*registered=*/false);
    json node = testing_support::SampleUserNode("");
    node["profile"].erase("nickname");
    park.client.LoadRecord(node);
    ASSERT_TRUE(RoundsUntil([&] { return park.party->IsPartyInfoLoaded(); }));
    const bool named = Run(park, [](PartyManager& party) { return party.Hub()->SetNickname("Park"); });
    ASSERT_TRUE(named);
    ASSERT_TRUE(Run(kim, [](PartyManager& party) { return party.CreateParty(); }).success);
    ASSERT_TRUE(Run(kim, [](PartyManager& party) { return party.SendInvite("Park"); }).success);
    EXPECT_THAT(park.TakeEvents(), ElementsAre("InviteReceived Kim"));
}

// The listener raises once for every valid invitation whenever the inbox changes, and once for
// each when it is registered.
TEST_F(PartySignInTest, TheInboxAtSignInAndAfterEachChange) {
    const std::int64_t now = backend.database.NowMillis();
    backend.Load("partyInvites/Lee", {{"Choi", {{"expiresAt", now + 60'000}}},
                                      {"Han", {{"expiresAt", now}}},
                                      {"Jung", {{"expiresAt", "soon"}}},
                                      {"Kang", {{"invitedAt", now}}}});
    SignIn(lee);
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("InviteReceived Choi"));
    EXPECT_THAT(InvitedByKim(), ElementsAre("InviteReceived Choi", "InviteReceived Kim"));
}

}  // namespace
}  // namespace game
