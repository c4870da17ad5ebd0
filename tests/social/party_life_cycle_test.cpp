// Parties made, joined, left, kicked from and disbanded by several players on one database, each
// a world of its own stepped together: what each world hears and what the database holds after
// each step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "social/party_fixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::PartyPlayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The stored times (server times in ms) as one word, so trees compare whole.
json Masked(json value) {
    // Scalars, arrays and null come back unchanged, so a branch that is absent stays null and can
    // be compared with nullptr.
    if (!value.is_object()) return value;
    for (auto& [key, child] : value.items()) {
        // Both the key and the type have to match: {"createdAt": 1700} becomes {"createdAt":
        // "time"}, while a time stored as text or as null passes through unmasked and makes the
        // comparison with an expected "time" fail.
        if ((key == "createdAt" || key == "joinedAt" || key == "lastVerified" || key == "invitedAt" || key == "expiresAt") &&
            child.is_number_integer()) {
            child = "time";
        } else {
            // The recursion reaches times at whatever depth objects nest, such as joinedAt under
            // parties/Kim/members/Lee.
            child = Masked(child);
        }
    }
    return value;
}

// Four signed-in players on one backend, plus the means to compare everything the party operations
// store in one expression. Each reference is bound while the fixture is built, in declaration
// order, and stays valid when a test adds a player, because the base's vector holds pointers and
// growing it moves only those. Tests alternate an operation through Run with TakeEvents, which
// empties the list, so an expectation covers only what was heard since the previous one.
class PartyLifeCycleTest : public testing_support::PartyTest {
protected:
    PartyPlayer& kim = Player("Kim");
    PartyPlayer& lee = Player("Lee");
    PartyPlayer& park = Player("Park");
    PartyPlayer& choi = Player("Choi");

    // The party records of the database: the parties, the inboxes, and each player's two
    // party-leader entries (published record, own record).
    json Tree() const {
        // Peek gives null for a branch that does not exist, so "no parties" reads as {"parties":
        // null} and not as a missing key.
        json tree = {{"parties", Masked(Peek("parties"))}, {"partyInvites", Masked(Peek("partyInvites"))}};
        // There is one row per player in the fixture, null when the player has no leader. Adding a
        // player therefore changes the tree: a copy taken before NewPlayer no longer equals one
        // taken after it.
        for (const auto& player : players) {
            tree["fieldHeroLeader"][player->nickname] = PartyLeaderOf(*player);
            tree["recordLeader"][player->nickname] = StoredLeaderOf(*player);
        }
        return tree;
    }
    // The expected leader rows by position: Leaders("Kim", nullptr, "Kim") says that Kim and Park
    // follow Kim while Lee follows nobody. Choi defaults to null, and its row is still present
    // because Tree() writes one for it.
    static json Leaders(json kim, json lee, json park, json choi = nullptr) {
        return {{"Kim", std::move(kim)}, {"Lee", std::move(lee)}, {"Park", std::move(park)}, {"Choi", std::move(choi)}};
    }
    // A member entry as it looks after Masked, which turns both times into the word "time".
    static json Joined() { return {{"joinedAt", "time"}, {"lastVerified", "time"}}; }
    // The party name is that of Kim's party, so this matches only invitations Kim sent.
    static json Invitation() { return {{"invitedAt", "time"}, {"expiresAt", "time"}, {"partyName", "Kim의 파티"}}; }

    // Capturing target by reference is sound because Run steps the worlds until the task completes
    // before it returns. Run's two further rounds also let the invited world hear of the
    // invitation, so its events can be checked straight away.
    PartyResult Invite(PartyPlayer& leader, const std::string& target) {
        return Run(leader, [&](PartyManager& party) { return party.SendInvite(target); });
    }
    PartyResult Accept(PartyPlayer& player, const std::string& leader) {
        return Run(player, [&](PartyManager& party) { return party.AcceptInvite(leader); });
    }
    // Taking the events also empties the list, so an unexpected event fails here once and does not
    // spill into the next check.
    void ExpectNoEvents(std::initializer_list<PartyPlayer*> quiet) {
        for (PartyPlayer* player : quiet) EXPECT_THAT(player->TakeEvents(), IsEmpty()) << player->nickname;
    }
};

// One story told in steps, each starting from the state the previous one left. Reordering or
// removing a step changes the expected events and trees of those after it.
TEST_F(PartyLifeCycleTest, APartyOfThreeFromCreationToDisbanding) {
    // Kim makes a party.
    PartyResult result = Run(kim, [](PartyManager& party) { return party.CreateParty(); });
    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(result.eventType, PartyEventType::Created);
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("Created Kim"));
    ExpectNoEvents({&lee, &park, &choi});
    EXPECT_TRUE(kim.party->IsPartyLeader());
    // The leader is not listed under members, so a party of one has no such node. The parentheses
    // around json{...} keep its commas from being read as further macro arguments.
    EXPECT_EQ(Tree(), (json{{"parties", {{"Kim", {{"maxMembers", 3}, {"createdAt", "time"}}}}},
                            {"partyInvites", nullptr},
                            {"fieldHeroLeader", Leaders("Kim", nullptr, nullptr)},
                            {"recordLeader", Leaders("Kim", nullptr, nullptr)}}));

    // Kim invites Lee and Park; each hears of it through its inbox.
    EXPECT_TRUE(Invite(kim, "Lee").success);
    EXPECT_EQ(Invite(kim, "Park").message, "Park was invited to the party.");
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("InviteSent Lee", "InviteSent Park"));
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("InviteReceived Kim"));
    EXPECT_THAT(park.TakeEvents(), ElementsAre("InviteReceived Kim"));
    EXPECT_EQ(Tree()["partyInvites"], (json{{"Lee", {{"Kim", Invitation()}}}, {"Park", {{"Kim", Invitation()}}}}));
    const json invitation = Peek("partyInvites/Lee/Kim");
    // 24 h * 3,600 s * 1,000 ms = 86,400,000 ms, one day. The comparison is exact, so both stamps
    // have to be reckoned from the same instant.
    EXPECT_EQ(invitation["expiresAt"].get<std::int64_t>() - invitation["invitedAt"].get<std::int64_t>(), 86'400'000);

    // Both accept; the leader and the first member hear of each newcomer.
    result = Accept(lee, "Kim");
    EXPECT_TRUE(result.success) << result.message;
    EXPECT_EQ(result.eventType, PartyEventType::Joined);
    // The newcomer gets Joined with the leader's name and no MemberJoined for itself; MemberJoined
    // goes to those who were there before.
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("Joined Kim"));
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("MemberJoined Lee"));
    EXPECT_TRUE(Accept(park, "Kim").success);
    EXPECT_THAT(park.TakeEvents(), ElementsAre("Joined Kim"));
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("MemberJoined Park"));
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("MemberJoined Park"));
    // Accepting moves a player from the inbox to the members: both invitations are gone, which
    // leaves partyInvites null, and all three players, the leader included, name Kim in both of
    // their leader entries.
    EXPECT_EQ(Tree(), (json{{"parties", {{"Kim", {{"maxMembers", 3}, {"createdAt", "time"},
                                                  {"members", {{"Lee", Joined()}, {"Park", Joined()}}}}}}},
                            {"partyInvites", nullptr},
                            {"fieldHeroLeader", Leaders("Kim", "Kim", "Kim")},
                            {"recordLeader", Leaders("Kim", "Kim", "Kim")}}));
    // A member counts itself among the members, yet is not its own party member.
    EXPECT_THAT(lee.party->CurrentPartyMembers(), ElementsAre("Lee", "Park"));
    // CurrentPartyMembers leaves the leader out; GetAllPartyMembers puts it first. ElementsAre
    // checks the order as well as the names.
    EXPECT_THAT(lee.party->GetAllPartyMembers(), ElementsAre("Kim", "Lee", "Park"));
    EXPECT_FALSE(lee.party->IsMyPartyMember("Lee"));
    EXPECT_TRUE(lee.party->IsMyPartyMember("Kim"));
    EXPECT_TRUE(lee.party->IsMyPartyMember("Park"));
    EXPECT_FALSE(lee.party->IsPartyLeader());
    EXPECT_THAT(kim.party->CurrentPartyMembers(), ElementsAre("Lee", "Park"));
    // The user data held in memory follows the change too, for the leader and the member, without
    // the record being loaded again.
    EXPECT_EQ(kim.client.hub->CurrentUserData()->party->currentPartyLeader, "Kim");
    EXPECT_EQ(lee.client.hub->CurrentUserData()->party->currentPartyLeader, "Kim");

    // The party is full: inviting Choi fails and writes nothing.
    result = Invite(kim, "Choi");
    // The leader counts towards the limit: Kim plus two member entries make 1 + 2 = 3, which is
    // maxMembers.
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, PartyManager::kPartyFullMessage);
    EXPECT_FALSE(result.eventType.has_value());
    EXPECT_TRUE(Peek("partyInvites").is_null());
    ExpectNoEvents({&kim, &lee, &park, &choi});

    // Kim removes Park. Kim's own members listener sees the entry go before the removal
    // completes; Park's sees its own entry go, then its membership listener.
    result = Run(kim, [](PartyManager& party) { return party.KickMember("Park"); });
    EXPECT_EQ(result.message, "Park was removed from the party.");
    // The kicking leader hears two events for one removal, MemberLeft from its listener and
    // MemberKicked from the operation, so code that counts departures must not add them up.
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("MemberLeft Park", "MemberKicked Park"));
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("MemberLeft Park"));
    EXPECT_THAT(park.TakeEvents(), ElementsAre("MemberLeft Park", "Kicked"));
    EXPECT_FALSE(park.party->IsInParty());
    // Park's two leader entries are cleared as well, although Park started no operation.
    EXPECT_EQ(Tree(), (json{{"parties", {{"Kim", {{"maxMembers", 3}, {"createdAt", "time"}, {"members", {{"Lee", Joined()}}}}}}},
                            {"partyInvites", nullptr},
                            {"fieldHeroLeader", Leaders("Kim", "Kim", nullptr)},
                            {"recordLeader", Leaders("Kim", "Kim", nullptr)}}));

    // Lee leaves: its own listeners see its entry go before the write completes (the members
    // listener, then the membership listener, which empties the state), and Left still names
    // the former leader.
    result = Run(lee, [](PartyManager& party) { return party.LeaveParty(); });
    EXPECT_EQ(result.eventType, PartyEventType::Left);
    // Kicked reaches a player who left of its own accord too, after Left. On its own it means that
    // the membership ended, not that a leader removed the player.
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("MemberLeft Lee", "Left Kim", "Kicked"));
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("MemberLeft Lee"));
    ExpectNoEvents({&park, &choi});
    // The party outlives its last member: the node keeps its limit and creation time and merely
    // loses members.
    EXPECT_EQ(Tree(), (json{{"parties", {{"Kim", {{"maxMembers", 3}, {"createdAt", "time"}}}}},
                            {"partyInvites", nullptr},
                            {"fieldHeroLeader", Leaders("Kim", nullptr, nullptr)},
                            {"recordLeader", Leaders("Kim", nullptr, nullptr)}}));
    EXPECT_THAT(kim.party->CurrentPartyMembers(), IsEmpty());

    // Park comes back on a new invitation.
    EXPECT_TRUE(Invite(kim, "Park").success);
    EXPECT_TRUE(Accept(park, "Kim").success);
    // Events of two operations taken together: the invitation first, then the acceptance, in the
    // order in which Kim's world heard them.
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("InviteSent Park", "MemberJoined Park"));
    EXPECT_THAT(park.TakeEvents(), ElementsAre("InviteReceived Kim", "Joined Kim"));
    EXPECT_EQ(Tree()["fieldHeroLeader"], Leaders("Kim", nullptr, "Kim"));

    // Kim disbands: its own party listener sees the node go before the removal completes.
    result = Run(kim, [](PartyManager& party) { return party.DisbandParty(); });
    EXPECT_EQ(result.message, PartyManager::kPartyDisbandedMessage);
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("Kicked", "Disbanded Kim"));
    // When the whole party node goes, a member hears only Kicked. The removal of a single member,
    // above, gave that member MemberLeft first.
    EXPECT_THAT(park.TakeEvents(), ElementsAre("Kicked"));
    ExpectNoEvents({&lee, &choi});
    EXPECT_EQ(Tree(), (json{{"parties", nullptr},
                            {"partyInvites", nullptr},
                            {"fieldHeroLeader", Leaders(nullptr, nullptr, nullptr)},
                            {"recordLeader", Leaders(nullptr, nullptr, nullptr)}}));
    // Outside a party GetAllPartyMembers is empty; it does not fall back to the player's own
    // nickname.
    for (const auto& player : players) {
        EXPECT_FALSE(player->party->IsInParty()) << player->nickname;
        EXPECT_THAT(player->party->GetAllPartyMembers(), IsEmpty());
    }
}

// LeaveParty called by the leader takes the disbanding path: message, event type and events are
// those of DisbandParty, and no Left is raised.
TEST_F(PartyLifeCycleTest, ALeaderWhoLeavesDisbands) {
    ASSERT_TRUE(Run(kim, [](PartyManager& party) { return party.CreateParty(); }).success);
    ASSERT_TRUE(Invite(kim, "Lee").success);
    ASSERT_TRUE(Accept(lee, "Kim").success);
    kim.TakeEvents();
    lee.TakeEvents();

    const PartyResult result = Run(kim, [](PartyManager& party) { return party.LeaveParty(); });
    EXPECT_EQ(result.message, PartyManager::kPartyDisbandedMessage);
    EXPECT_EQ(result.eventType, PartyEventType::Disbanded);
    EXPECT_THAT(kim.TakeEvents(), ElementsAre("Kicked", "Disbanded Kim"));
    EXPECT_THAT(lee.TakeEvents(), ElementsAre("Kicked"));
    EXPECT_TRUE(Peek("parties").is_null());
    // The remaining member's published leader entry is cleared along with the party, so it does
    // not point at a party that no longer exists.
    EXPECT_TRUE(PartyLeaderOf(lee).is_null());
}

// The checks come before any request: a refused operation writes nothing and raises nothing.
TEST_F(PartyLifeCycleTest, RefusedOperationsWriteNothing) {
    ASSERT_TRUE(Run(kim, [](PartyManager& party) { return party.CreateParty(); }).success);
    ASSERT_TRUE(Invite(kim, "Lee").success);
    ASSERT_TRUE(Accept(lee, "Kim").success);
    // The events of the setup are dropped for every player, so whatever turns up in the loop was
    // raised by a refused operation.
    for (const auto& player : players) player->TakeEvents();
    const json before = Tree();
    // Each lambda has a type of its own; std::function gives them a common one, so the cases fit
    // in one array and can be handed to Run.
    struct Refusal {
        const char* name;
        PartyPlayer* player;
        std::function<engine::Task<PartyResult>(PartyManager&)> start;
        const char* message;
    };
    // The cases rest on the state set up above: Kim leads, Lee is a member, Park has no party.
    // Some also fix the order of the checks. Lee's invitation was used up when it joined, yet
    // accepting again reports being in a party, not a missing invitation; and Lee removing Kim,
    // who is no member entry, is refused for not leading.
    const Refusal refusals[] = {
        {"creating while leading", &kim, [](PartyManager& p) { return p.CreateParty(); }, PartyManager::kAlreadyInPartyMessage},
        {"creating while a member", &lee, [](PartyManager& p) { return p.CreateParty(); }, PartyManager::kAlreadyInPartyMessage},
        {"a member disbands", &lee, [](PartyManager& p) { return p.DisbandParty(); }, PartyManager::kOnlyLeaderCanDisbandMessage},
        {"disbanding without a party", &park, [](PartyManager& p) { return p.DisbandParty(); },
         PartyManager::kOnlyLeaderCanDisbandMessage},
        {"leaving without a party", &park, [](PartyManager& p) { return p.LeaveParty(); }, PartyManager::kNotInPartyMessage},
        {"a member removes", &lee, [](PartyManager& p) { return p.KickMember("Kim"); }, PartyManager::kOnlyLeaderCanRemoveMessage},
        {"the leader removes itself", &kim, [](PartyManager& p) { return p.KickMember("Kim"); },
         PartyManager::kCannotRemoveYourselfMessage},
        {"removing a stranger", &kim, [](PartyManager& p) { return p.KickMember("Park"); }, PartyManager::kNotAMemberMessage},
        {"accepting while in a party", &lee, [](PartyManager& p) { return p.AcceptInvite("Kim"); },
         PartyManager::kAlreadyInPartyToAcceptMessage},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const PartyResult result = Run(*refusal.player, refusal.start);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, refusal.message);
        EXPECT_FALSE(result.eventType.has_value());
        // Comparing after each case, with the trace naming it, ties a stray write to the operation
        // that made it.
        EXPECT_EQ(Tree(), before);
        for (const auto& player : players) EXPECT_THAT(player->TakeEvents(), IsEmpty()) << player->nickname;
    }
    // Without a nickname there is no party to make.
    PartyPlayer& nameless = NewPlayer("Nameless", false);
    nlohmann::json node = testing_support::SampleUserNode("");
    // The key is erased, not left as an empty text. SignIn is not used here because it builds the
    // record from the fixture's nickname and would put one in.
    node["profile"].erase("nickname");
    nameless.client.LoadRecord(node);
    ASSERT_TRUE(RoundsUntil([&] { return nameless.party->IsPartyInfoLoaded(); }));
    const PartyResult result = Run(nameless, [](PartyManager& p) { return p.CreateParty(); });
    EXPECT_EQ(result.message, PartyManager::kNoNicknameMessage);
    EXPECT_TRUE(Peek("parties/Kim/members/Lee").is_object());
}

TEST_F(PartyLifeCycleTest, AFailedRequestIsAFailureWithTheOperationsPrefix) {
    platform::database::DatabaseClient& database = testing_support::Backend::Database(kim.world());
    // The failure is set on the client of Kim's own world, for one operation on this path, and its
    // text is what the result has to carry to the caller.
    database.FailNextOperations("parties/Kim", 1, "the network is down");
    const PartyResult result = Run(kim, [](PartyManager& party) { return party.CreateParty(); });
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, std::string(PartyManager::kCreateFailedPrefix) + "the network is down");
    // A failed creation leaves no trace of a party in memory either; the failure shows only in the
    // result and in one warning with the same text.
    EXPECT_FALSE(kim.party->IsInParty());
    EXPECT_THAT(kim.TakeEvents(), IsEmpty());
    EXPECT_EQ(kim.log.Count(engine::LogLevel::Warning, result.message), 1);
    EXPECT_TRUE(Peek("parties").is_null());
}

TEST_F(PartyLifeCycleTest, ReadsOfPartiesAndPublishedRecords) {
    ASSERT_TRUE(Run(kim, [](PartyManager& party) { return party.CreateParty(); }).success);
    ASSERT_TRUE(Invite(kim, "Lee").success);
    ASSERT_TRUE(Accept(lee, "Kim").success);
    // Park belongs to no party here: reading another party's members needs no membership. The
    // leader comes first in this list as well.
    EXPECT_THAT(Run(park, [](PartyManager& p) { return p.GetPartyMembers("Kim"); }), ElementsAre("Kim", "Lee"));
    // A nickname that leads no party is a party of one; a nickname that is no key reads nothing.
    EXPECT_THAT(Run(park, [](PartyManager& p) { return p.GetPartyMembers("Choi"); }), ElementsAre("Choi"));
    EXPECT_FALSE(Run(park, [](PartyManager& p) { return p.GetPartyData("a/b"); }).has_value());
    EXPECT_EQ(park.log.Count(engine::LogLevel::Warning, PartyManager::kPartyReadFailedPrefix), 1);

    // The enhance level is stored as the text "3" on purpose: a number written as text is accepted
    // and read as 3.
    backend.Load("fieldHeroes/Lee", {{"heroUniqueId", 7}, {"enhanceLevel", "3"}, {"combatPower", 1200}, {"isSealed", true},
                                     {"nickname", "Lee"}, {"partyLeader", "Kim"}, {"accountLevel", 9}});
    const std::optional<FieldHeroData> shown = Run(park, [](PartyManager& p) { return p.GetFieldHeroDataForUI("Lee"); });
    ASSERT_TRUE(shown.has_value());
    FieldHeroData expected;
    expected.heroUniqueId = 7;
    expected.enhanceLevel = 3;
    expected.combatPower = 1200;
    expected.isSealed = true;
    expected.nickname = "Lee";
    expected.partyLeader = "Kim";
    EXPECT_EQ(*shown, expected);  // the account level is not part of what the screen shows
    // GetFieldData fills in the leader but not the hero: heroUniqueId stays 0 although the stored
    // record says 7. Callers who need the hero use GetFieldHeroDataForUI.
    const std::optional<FieldHeroData> leader = Run(park, [](PartyManager& p) { return p.GetFieldData("Lee"); });
    ASSERT_TRUE(leader.has_value());
    EXPECT_EQ(leader->partyLeader, "Kim");
    EXPECT_EQ(leader->heroUniqueId, 0);
    // Choi has published nothing yet, which gives an empty optional. Below, a record with one
    // unreadable number gives the same: the whole record is refused, where a default for that
    // field would show a false combat power.
    EXPECT_FALSE(Run(park, [](PartyManager& p) { return p.GetFieldHeroDataForUI("Choi"); }).has_value());
    backend.Load("fieldHeroes/Choi", {{"combatPower", "strong"}});
    EXPECT_FALSE(Run(park, [](PartyManager& p) { return p.GetFieldHeroDataForUI("Choi"); }).has_value());
    EXPECT_EQ(park.log.Count(engine::LogLevel::Warning, "combatPower \"strong\" is not a whole number"), 1);
}

TEST_F(PartyLifeCycleTest, ClearingDropsTheStateTheListenersAndEverySubscriber) {
    ASSERT_TRUE(Run(kim, [](PartyManager& party) { return party.CreateParty(); }).success);
    kim.TakeEvents();
    {
        // ClearPartyData runs with Kim's world as the current one. The block ends the scope before
        // Run enters Lee's world.
        engine::WorldScope scope(kim.world());
        kim.party->ClearPartyData();
    }
    EXPECT_FALSE(kim.party->IsInParty());
    EXPECT_FALSE(kim.party->IsPartyInfoLoaded());
    // Neither the old subscriber nor the dropped listeners hear the party vanish.
    backend.Load("parties/Kim", nullptr);
    // Lee's operation steps every world, Kim's included, and the four rounds after it leave time
    // for a late callback to arrive.
    ASSERT_TRUE(Run(lee, [](PartyManager& party) { return party.CreateParty(); }).success);
    Rounds(4);
    EXPECT_THAT(kim.TakeEvents(), IsEmpty());
    // The fixture's own handler is gone too, even though the player still holds its subscription
    // object. A test that wants Kim's events after this point has to call Listen() again.
    EXPECT_EQ(kim.party->OnPartyEvent().HandlerCount(), 0u);
}

}  // namespace
}  // namespace game
