// Parties on the field: the population with the player's own party (beside the player, no place,
// the leader's PvP mode once per membership), a foreign party for one place and a record naming
// the player's leader that the party service does not list (a user in no party); joining a party (heroes converted in place, one place refilled, the PvP
// mode by the leader), leaving it (twice, as the service announces it), the hero change in a
// party; a member's arrival by what stands on the field; a member's removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/time.h"
#include "field/spawn_world.h"
#include "persistence/hero_data_manager.h"

namespace {

using game::HeroType;
using game::PartyEventType;
using testing_support::PublishedRecord;
using testing_support::SpawnWorld;

// `nickname`'s published record in the party of `leader`, with its PvP mode.
nlohmann::json InParty(const std::string& nickname, const std::string& leader, bool pvp = false) {
    return PublishedRecord(nickname, 1, {{"partyLeader", leader}, {"isPvPModeActive", pvp}});
}

class FieldPartiesTest : public ::testing::Test {
protected:
    // Users on the field channel, ann among them; each with its record as given.
    static void Present(SpawnWorld& world, const std::vector<std::pair<std::string, nlohmann::json>>& records) {
        std::vector<std::shared_ptr<game::FieldUserInfo>> users;
        users.push_back(std::make_shared<game::FieldUserInfo>("uid-ann", "ann", 1, engine::Time::time()));
        for (const auto& [nickname, record] : records) {
            users.push_back(std::make_shared<game::FieldUserInfo>("uid-" + nickname, nickname, 1, engine::Time::time()));
            if (!record.is_null()) world.Publish(nickname, record);
        }
        world.users.users = users;
    }
    // Past the population of the entry.
    static void Populate(SpawnWorld& world) { world.StepFor(20.0f); }
};

TEST_F(FieldPartiesTest, ThePopulationPlacesTheOwnPartyBesideThePlayerAndAForeignPartyForOnePlace) {
    SpawnWorld world(4, 4, testing_support::FieldUserNode(1), true);
    world.parties = {{"Lee", {"Lee", "ann", "Mo"}}, {"Fa", {"Fa", "Fb", "Fc"}}};
    world.SetOwnParty("Lee");
    Present(world, {{"Lee", InParty("Lee", "Lee", true)},
                    {"Mo", InParty("Mo", "Lee")},
                    {"Nu", InParty("Nu", "Lee")},  // names ann's leader; the service does not list Nu
                    {"Fa", InParty("Fa", "Fa")},
                    {"Fb", InParty("Fb", "Fa")},
                    {"Fc", InParty("Fc", "Fa")},
                    {"So", PublishedRecord("So")}});
    world.spawn->SetPrioritySpawnSettings({"Mo", "Fb"}, true);
    Populate(world);

    std::map<std::string, HeroType> players = world.Types();
    std::erase_if(players, [](const auto& entry) { return entry.second == HeroType::Bot; });
    EXPECT_EQ(players, (std::map<std::string, HeroType>{{"Lee", HeroType::LocalPartyMember},
                                                        {"Mo", HeroType::LocalPartyMember},
                                                        {"Nu", HeroType::OtherPlayer},
                                                        {"Fa", HeroType::OtherPlayer},
                                                        {"Fb", HeroType::OtherPartyMember},
                                                        {"Fc", HeroType::OtherPartyMember},
                                                        {"So", HeroType::OtherPlayer}}));
    EXPECT_EQ(world.Bots(), 1) << "cap 4: the foreign party, So and Nu take one place each";
    for (const char* nickname : {"Lee", "Mo", "Nu", "Fa", "Fb", "Fc", "So"}) {
        ASSERT_NE(world.Hero(nickname), nullptr) << nickname;
        EXPECT_EQ(world.spawn->GetSpawnState(nickname), game::SpawnState::Spawned) << nickname;
    }

    // The local group: the player's hero with its party; nobody else is grouped under Lee. Nu's
    // claim puts it in no group: the player's heals miss it and in PvP it is a foe.
    game::HeroProcessor* player = world.manager->GetPlayerHero();
    EXPECT_EQ(world.GroupOf("Lee"), (std::vector<std::string>{"Lee", "ann", "Mo"}));
    ASSERT_NE(world.groups.GetLocalPartyGroup(), nullptr);
    EXPECT_EQ(world.groups.GetLocalPartyGroup()->partyId(), "Lee");
    for (const char* member : {"Lee", "Mo"}) EXPECT_TRUE(world.groups.AreInSameParty(player, world.Hero(member))) << member;
    EXPECT_FALSE(world.groups.AreInSameParty(player, world.Hero("Nu")));
    EXPECT_EQ(world.groups.GetHeroPartyGroup(world.Hero("Nu")), nullptr);
    // The foreign party: a group of its own.
    EXPECT_EQ(world.GroupOf("Fa"), (std::vector<std::string>{"Fa", "Fb", "Fc"}));
    EXPECT_FALSE(world.groups.GetPartyGroup("Fa")->isLocalParty);
    EXPECT_FALSE(world.groups.AreInSameParty(player, world.Hero("Fa")));
    EXPECT_EQ(world.groups.GetHeroPartyGroup(world.Hero("So")), nullptr);

    // The leader's PvP mode was taken once for this membership: a field change does not read it again.
    EXPECT_TRUE(world.manager->IsPvPModeActive());
    EXPECT_TRUE(game::FieldSpawnSystem::PartyLeaderPvPSynced());
    world.Publish("Lee", InParty("Lee", "Lee", false));
    world.manager->ChangeField(2);
    Populate(world);
    EXPECT_TRUE(world.manager->IsPvPModeActive());
    EXPECT_EQ(world.GroupOf("Lee"), (std::vector<std::string>{"Lee", "ann", "Mo"})) << "the new field's own party";
    EXPECT_EQ(world.Hero("Nu")->HeroType(), HeroType::OtherPlayer);
    EXPECT_EQ(world.Bots(), 1);
}

// A party the player joins: its heroes on the field become the player's party members where they
// stand, one place is refilled, and the player takes the leader's recorded PvP mode (its own when
// it leads; off when the leader's record cannot be read).
TEST_F(FieldPartiesTest, JoiningAPartyConvertsItsHeroesInPlaceAndRefillsOnePlace) {
    const struct {
        const char* name;
        std::string leader;
        std::vector<std::string> party;  // leader first
        bool pvpBefore;
        bool pvpAfter;
        std::vector<std::string> onFieldMembers;  // converted
    } rows[] = {
        {"led by Lee, in PvP", "Lee", {"Lee", "ann", "Mo"}, false, true, {"Lee", "Mo"}},
        {"led by the player", "ann", {"ann", "Mo"}, false, false, {"Mo"}},
        {"led by one without a record", "Ghost", {"Ghost", "ann"}, true, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SpawnWorld world(3, 3, testing_support::FieldUserNode(1, 1, row.pvpBefore), true);
        Present(world, {{"Lee", PublishedRecord("Lee", 1, {{"isPvPModeActive", true}})}, {"Mo", PublishedRecord("Mo")}});
        Populate(world);
        ASSERT_EQ(world.Listed().size(), 3u);
        ASSERT_EQ(world.Bots(), 1);
        const engine::Ref<game::HeroProcessor> lee = world.Hero("Lee");
        const engine::Vector3 leeAt = lee->transform().position();
        ASSERT_EQ(world.manager->IsPvPModeActive(), row.pvpBefore);

        // ann accepts: the service holds the new party and announces it.
        world.parties = {{row.leader, row.party}};
        world.SetOwnParty(row.leader);
        world.party->Raise(PartyEventType::Joined, row.leader);
        world.Step(8);

        EXPECT_EQ(world.manager->IsPvPModeActive(), row.pvpAfter);
        EXPECT_TRUE(game::FieldSpawnSystem::PartyLeaderPvPSynced());
        for (const std::string& member : row.onFieldMembers) {
            ASSERT_NE(world.Hero(member), nullptr) << member;
            EXPECT_EQ(world.Hero(member)->HeroType(), HeroType::LocalPartyMember) << member;
            EXPECT_TRUE(world.groups.AreInSameParty(world.manager->GetPlayerHero(), world.Hero(member))) << member;
        }
        if (row.leader == "Lee") {
            EXPECT_EQ(world.Hero("Lee"), lee.Get()) << "the same hero, not a new one";
            EXPECT_EQ(world.Hero("Lee")->transform().position(), leeAt) << "where it stood";
        }
        const int refilled = row.onFieldMembers.empty() ? 0 : 1;
        EXPECT_EQ(world.Bots(), 1 + refilled) << "exactly one place refilled when any hero was converted";
        EXPECT_EQ(world.spawn->CurrentBotCount(), world.Bots());
        EXPECT_EQ(world.groups.GetLocalPartyGroup()->partyId(), row.leader);
        if (row.leader != "Lee") continue;

        // A hero change keeps the party's group around the new hero.
        world.field.hub.HeroDataManager()->SetLastUsedHero(1);
        world.manager->ChangeHero();
        world.Step(2);
        game::HeroProcessor* mage = world.manager->GetPlayerHero();
        ASSERT_NE(mage, nullptr);
        EXPECT_TRUE(world.groups.AreInSameParty(mage, world.Hero("Mo")));
        EXPECT_EQ(world.GroupOf("Lee"), (std::vector<std::string>{"Lee", "ann", "Mo"}));

        // Leaving: announced as Left and again as Kicked; every party member's hero goes at once,
        // nothing is refilled.
        world.SetOwnParty("");
        world.party->Raise(PartyEventType::Left, "Lee");
        EXPECT_EQ(world.Hero("Lee"), nullptr);
        EXPECT_EQ(world.Hero("Mo"), nullptr);
        world.party->Raise(PartyEventType::Kicked, "");
        EXPECT_EQ(world.groups.GetLocalPartyGroup(), nullptr);
        EXPECT_FALSE(game::FieldSpawnSystem::PartyLeaderPvPSynced());
        EXPECT_EQ(world.Listed().size(), 2u) << "nothing is refilled";
        EXPECT_EQ(world.spawn->CurrentBotCount(), 2);
        // Still on the channel, they come back as other players in the bots' places.
        world.StepFor(25.0f);
        EXPECT_EQ(world.Hero("Lee")->HeroType(), HeroType::OtherPlayer);
        EXPECT_EQ(world.Hero("Mo")->HeroType(), HeroType::OtherPlayer);
        EXPECT_EQ(world.Bots(), 0);
    }
}

// A member's arrival as the party service announces it, by what stands on the field in its name;
// one whose record named ann as leader before the service listed it stood as a user in no party.
TEST_F(FieldPartiesTest, AMembersArrivalDependsOnWhatStandsOnTheFieldInItsName) {
    const struct {
        const char* name;
        std::string member;
        std::vector<std::string> removed;  // of the former party
        HeroType typeAfter;
        int refilled;
    } rows[] = {
        {"a user in no party: converted", "So", {}, HeroType::LocalPartyMember, 1},
        {"one whose record named ann before the service listed it: converted", "Cl", {}, HeroType::LocalPartyMember, 1},
        {"a foreign party's leader: converted, its party gone", "Fa", {"Fb"}, HeroType::LocalPartyMember, 1},
        {"a foreign party's member: left as it is", "Fb", {}, HeroType::OtherPartyMember, 0},
        {"not on the field: spawned near the player", "Ne", {}, HeroType::LocalPartyMember, 0},
        {"being spawned: ignored", "Kit", {}, HeroType::Bot /* no hero */, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SpawnWorld world(4, 4, testing_support::FieldUserNode(1), true);
        world.parties = {{"Fa", {"Fa", "Fb"}}};
        std::vector<std::pair<std::string, nlohmann::json>> present = {
            {"So", PublishedRecord("So")}, {"Fa", InParty("Fa", "Fa")}, {"Fb", InParty("Fb", "Fa")}};
        int botsBefore = 2;  // So and Fa's party take a place each
        if (row.member == "Kit") {
            // A kind without a template: Kit stays Spawning, in a place of its own.
            present.emplace_back("Kit", PublishedRecord("Kit", 1, {{"heroUniqueId", 77}}));
            botsBefore = 1;
        }
        if (row.member == "Cl") {
            // ann leads a party of her own already; Cl's record claims it.
            world.parties["ann"] = {"ann"};
            world.SetOwnParty("ann");
            present.emplace_back("Cl", InParty("Cl", "ann"));
            botsBefore = 1;
        }
        Present(world, present);
        Populate(world);
        ASSERT_EQ(world.Bots(), botsBefore);
        if (row.member == "Cl") {
            ASSERT_NE(world.Hero("Cl"), nullptr);
            EXPECT_EQ(world.Hero("Cl")->HeroType(), HeroType::OtherPlayer);
            EXPECT_FALSE(world.groups.AreInSameParty(world.manager->GetPlayerHero(), world.Hero("Cl")));
        }
        world.Publish("Ne", PublishedRecord("Ne"));
        const engine::Ref<game::HeroProcessor> before = world.Hero(row.member);

        // ann leads a party that the member joins.
        world.parties["ann"] = {"ann", row.member};
        world.SetOwnParty("ann");
        world.field.log.Clear();
        world.party->Raise(PartyEventType::MemberJoined, row.member);
        world.party->Raise(PartyEventType::MemberJoined, row.member);  // heard twice: once is done
        world.Step(8);

        game::HeroProcessor* hero = world.Hero(row.member);
        if (row.member == "Kit") {
            EXPECT_EQ(hero, nullptr);
            EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning, "Kit is already"), 0) << "not tried again";
        } else {
            ASSERT_NE(hero, nullptr);
            EXPECT_EQ(hero->HeroType(), row.typeAfter);
            if (before) {
                EXPECT_EQ(hero, before.Get()) << "in place";
            }
            const bool local = row.typeAfter == HeroType::LocalPartyMember;
            EXPECT_EQ(world.groups.AreInSameParty(world.manager->GetPlayerHero(), hero), local);
        }
        for (const std::string& gone : row.removed) {
            EXPECT_EQ(world.Hero(gone), nullptr) << gone;
            EXPECT_EQ(world.spawn->GetSpawnState(gone), std::nullopt) << gone;
        }
        if (row.member == "Fa") {
            EXPECT_EQ(world.groups.GetPartyGroup("Fa"), nullptr) << "Fa's former party's group went";
        }
        EXPECT_EQ(world.Bots(), botsBefore + row.refilled);
        const std::vector<std::string> listed = world.Listed();
        EXPECT_EQ(std::count(listed.begin(), listed.end(), row.member), row.member == "Kit" ? 0 : 1);
    }
}

TEST_F(FieldPartiesTest, AMemberWhoLeftThePartyTakesItsHeroWithIt) {
    SpawnWorld world(2, 2, testing_support::FieldUserNode(1), true);
    world.parties = {{"ann", {"ann", "Mo"}}};
    world.SetOwnParty("ann");
    Present(world, {{"Mo", InParty("Mo", "ann")}, {"So", PublishedRecord("So")}});
    Populate(world);
    ASSERT_EQ(world.Hero("Mo")->HeroType(), HeroType::LocalPartyMember);
    ASSERT_EQ(world.Bots(), 1);

    world.field.log.Clear();
    world.party->Raise(PartyEventType::MemberLeft, "ann");
    EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning, "ann is the player's own nickname"), 1);
    world.party->Raise(PartyEventType::MemberKicked, "So");  // on the field, but not as a party member
    EXPECT_NE(world.Hero("So"), nullptr);
    world.party->Raise(PartyEventType::MemberKicked, "Mo");
    EXPECT_EQ(world.Hero("Mo"), nullptr);
    EXPECT_EQ(world.spawn->GetSpawnState("Mo"), std::nullopt);
    world.Step(2);
    EXPECT_EQ(world.Bots(), 1) << "its place is not refilled";
    EXPECT_NE(world.manager->GetPlayerHero(), nullptr);
}

// The own party met again: in a party of two led by the player, the member leaves the field's
// channel (its hero goes, replaced as a user in no party would be) and comes back; the search for
// a bot's replacement meets its record, which names the player as leader, and as the party
// service lists it, brings it back into the local group beside the player, never as a foreign
// party and without taking a place. Cl, whose record names the player too but whom the service
// does not list, comes with it and takes a bot's place as a user in no party.
TEST_F(FieldPartiesTest, AMemberOfTheOwnPartyWhoComesBackRejoinsTheLocalGroup) {
    SpawnWorld world(2, 2, testing_support::FieldUserNode(1), true);
    world.parties = {{"ann", {"ann", "Mo"}}};
    world.SetOwnParty("ann");
    Present(world, {{"Mo", InParty("Mo", "ann")}});
    Populate(world);
    game::HeroProcessor* player = world.manager->GetPlayerHero();
    ASSERT_EQ(world.Hero("Mo")->HeroType(), HeroType::LocalPartyMember);
    ASSERT_EQ(world.Bots(), 2);

    world.users.users.pop_back();
    game::FieldSpawnSystem::NotifyFieldUserLeft("Mo");
    world.Step(4);
    EXPECT_EQ(world.Hero("Mo"), nullptr);
    EXPECT_EQ(world.Bots(), 3) << "replaced as a user in no party";
    EXPECT_TRUE(world.groups.AreInSameParty(player, player)) << "the player keeps its group";

    Present(world, {{"Mo", nlohmann::json()}, {"Cl", InParty("Cl", "ann")}});
    const float attemptsFrom = world.spawn->LastBotReplacementTime();
    world.StepFor(22.0f);  // two attempts: one of them gives Cl a bot's place
    EXPECT_GT(world.spawn->LastBotReplacementTime(), attemptsFrom);
    ASSERT_NE(world.Hero("Mo"), nullptr);
    EXPECT_EQ(world.Hero("Mo")->HeroType(), HeroType::LocalPartyMember);
    EXPECT_TRUE(world.groups.AreInSameParty(player, world.Hero("Mo")));
    ASSERT_NE(world.groups.GetPartyGroup("ann"), nullptr);
    EXPECT_TRUE(world.groups.GetPartyGroup("ann")->isLocalParty) << "never a foreign group under the own leader";
    EXPECT_EQ(world.GroupOf("ann"), (std::vector<std::string>{"ann", "Mo"}));
    ASSERT_NE(world.Hero("Cl"), nullptr);
    EXPECT_EQ(world.Hero("Cl")->HeroType(), HeroType::OtherPlayer);
    EXPECT_EQ(world.groups.GetHeroPartyGroup(world.Hero("Cl")), nullptr);
    EXPECT_EQ(world.Bots(), 2) << "Mo takes no bot's place, Cl one";
}

}  // namespace
