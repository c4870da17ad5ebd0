// Bots giving way and departures, on timelines of the manual clock with scripted draws where a
// place matters: attempts 10 s apart (also after finding nobody), a bot's place taken by a user; a
// party with a member already claimed skipped for 60 s, then tried again; a party of three in one
// bot's place; a departed user replaced at its place, a foreign party kept while one of it stays
// and replaced once when the last one goes; departures that change nothing; a record claiming the
// player's party, met by each search, taken for a user in no party.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time.h"
#include "field/spawn_world.h"

namespace {

using game::HeroType;
using game::PlaceHandover;
using testing_support::FieldSessionWorld;
using testing_support::PublishedRecord;
using testing_support::SpawnWorld;

nlohmann::json InParty(const std::string& nickname, const std::string& leader) {
    return PublishedRecord(nickname, 1, {{"partyLeader", leader}});
}

class FieldReplacementTest : public ::testing::Test {
protected:
    explicit FieldReplacementTest(int cap = 3) : world(cap, cap, testing_support::FieldUserNode(1), true) {
        handovers = game::FieldSpawnSystem::OnPlaceHandedOver().Subscribe(
            [this](const PlaceHandover& handover) { handedOver.push_back(handover); });
    }
    // Steps to game time `until`, noting each new bot replacement attempt.
    void StepNotingAttempts(float until) {
        while (FieldSessionWorld::Now() < until) {
            world.Step();
            const float last = world.spawn->LastBotReplacementTime();
            if (last > 0.0f && (attempts.empty() || attempts.back() != last)) attempts.push_back(last);
        }
    }
    engine::Random& Random() { return world.field.client.world->random(); }
    void Leave(const std::string& nickname) {
        std::erase_if(world.users.users, [&](const auto& user) { return user->nickname == nickname; });
        game::FieldSpawnSystem::NotifyFieldUserLeft(nickname);
    }
    void Arrive(const std::string& nickname) {
        world.users.users.push_back(std::make_shared<game::FieldUserInfo>("uid-" + nickname, nickname, 1, engine::Time::time()));
    }

    SpawnWorld world;
    std::vector<float> attempts;
    std::vector<PlaceHandover> handedOver;
    engine::Subscription handovers;
};

TEST_F(FieldReplacementTest, AttemptsComeEvery10SecondsAndABotGivesItsPlaceToAUser) {
    world.users.Set({"Dee"});  // present without a record: never a candidate
    StepNotingAttempts(25.0f);
    EXPECT_EQ(attempts, (std::vector<float>{10.0f, 20.0f})) << "an attempt that finds nobody still waits its 10 s";
    ASSERT_EQ(world.Bots(), 3);
    EXPECT_TRUE(handedOver.empty());

    world.Publish("Bo", PublishedRecord("Bo"));
    Arrive("Bo");
    const std::string firstBot = world.Listed().front();
    const engine::Vector3 botAt = world.Hero(firstBot)->transform().position();
    StepNotingAttempts(45.0f);
    EXPECT_EQ(attempts, (std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f}));
    ASSERT_NE(world.Hero("Bo"), nullptr);
    EXPECT_EQ(world.Hero("Bo")->HeroType(), HeroType::OtherPlayer);
    EXPECT_EQ(world.Hero("Bo")->transform().position(), botAt) << "where the bot stood";
    EXPECT_EQ(world.Hero(firstBot), nullptr);
    EXPECT_EQ(world.spawn->CurrentBotCount(), 2);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0].reason, PlaceHandover::Reason::BotReplaced);
    EXPECT_EQ(handedOver[0].gone, std::vector<std::string>{firstBot});
    EXPECT_EQ(handedOver[0].takenBy, "Bo");
    EXPECT_FALSE(world.spawn->IsReplacingBot());
}

TEST_F(FieldReplacementTest, APartyWithAMemberOnTheFieldIsSkippedFor60SecondsThenTriedAgain) {
    world.parties = {{"Pa", {"Pa", "Pb"}}};
    world.Publish("Pa", InParty("Pa", "Pa"));
    world.Publish("Pb", InParty("Pb", "Pa"));
    world.StepFor(5.0f);  // three bots
    world.Run(world.spawn->SpawnFieldHero("Pb", false, std::nullopt, std::nullopt));  // Pb alone, claimed
    world.users.Set({"Pa", "Pb"});

    StepNotingAttempts(11.0f);
    EXPECT_TRUE(world.spawn->SkippedUsers().contains("Pa")) << "Pb is already claimed";
    StepNotingAttempts(66.0f);
    EXPECT_EQ(attempts, (std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f}));
    EXPECT_TRUE(world.spawn->SkippedUsers().contains("Pa")) << "60 s have not passed since the set was emptied";
    EXPECT_EQ(world.Hero("Pa"), nullptr);
    EXPECT_TRUE(handedOver.empty());

    // Pb's hero goes; the next attempt, after 60 s, tries Pa again and the whole party comes.
    world.spawn->RemoveHeroByNickname(&world.Hero("Pb")->gameObject(), "Pb");
    StepNotingAttempts(75.0f);
    EXPECT_EQ(attempts.back(), 70.0f);
    EXPECT_FALSE(world.spawn->SkippedUsers().contains("Pa"));
    ASSERT_NE(world.Hero("Pa"), nullptr);
    ASSERT_NE(world.Hero("Pb"), nullptr);
    EXPECT_EQ(world.GroupOf("Pa"), (std::vector<std::string>{"Pa", "Pb"}));
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0].takenBy, "Pa");
    EXPECT_EQ(handedOver[0].takenByType, game::ReplacementType::Party);
    EXPECT_EQ(world.spawn->CurrentBotCount(), 2) << "one bot for the whole party";
}

class OneBotReplacementTest : public FieldReplacementTest {
protected:
    OneBotReplacementTest() : FieldReplacementTest(1) {}
};

// The party's leader takes the bot's place, the others stand 2 to 5 units from it as drawn.
TEST_F(OneBotReplacementTest, APartyOfThreeTakesOneBotsPlaceAroundItsLeader) {
    world.parties = {{"Ta", {"Ta", "Tb", "Tc"}}};
    world.Publish("Ta", InParty("Ta", "Ta"));
    world.Publish("Tb", InParty("Tb", "Ta"));
    world.Publish("Tc", InParty("Tc", "Ta"));
    world.StepFor(5.0f);
    ASSERT_EQ(world.Bots(), 1);
    const engine::Vector3 base = world.Hero(world.Listed().front())->transform().position();

    // Where each one stood when the party was in place.
    std::map<std::string, engine::Vector3> placed;
    engine::Subscription watch = game::FieldSpawnSystem::OnPlaceHandedOver().Subscribe([&](const PlaceHandover&) {
        for (const char* nickname : {"Ta", "Tb", "Tc"}) {
            if (const game::HeroProcessor* hero = world.Hero(nickname)) placed[nickname] = hero->transform().position();
        }
    });
    world.users.Set({"Ta", "Tb", "Tc"});
    // The shuffle keeps the order; Tb 2 units off at 0 degrees, Tc 5 units off at 90 degrees.
    StepNotingAttempts(9.7f);  // the attempt at 10 s is next
    Random().Script({0, 0, 2.0, 0.0, 5.0, 90.0});
    StepNotingAttempts(14.0f);

    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed["Ta"], base);
    EXPECT_NEAR(placed["Tb"].x, base.x + 2.0f, 1e-4f);
    EXPECT_NEAR(placed["Tb"].z, base.z, 1e-4f);
    EXPECT_NEAR(placed["Tc"].x, base.x, 1e-4f);
    EXPECT_NEAR(placed["Tc"].z, base.z + 5.0f, 1e-4f);
    EXPECT_EQ(world.Hero("Ta")->HeroType(), HeroType::OtherPlayer);
    EXPECT_EQ(world.Hero("Tc")->HeroType(), HeroType::OtherPartyMember);
    EXPECT_EQ(world.GroupOf("Ta"), (std::vector<std::string>{"Ta", "Tb", "Tc"}));
    EXPECT_FALSE(world.groups.GetPartyGroup("Ta")->isLocalParty);
    EXPECT_EQ(world.Bots(), 0);
    EXPECT_EQ(world.spawn->CurrentBotCount(), 0);
    EXPECT_FALSE(world.spawn->HasUnspawnedUsers());
}

TEST_F(FieldReplacementTest, ADepartedUserOrPartyGivesItsPlaceToAnotherOrToABot) {
    world.parties = {{"Fa", {"Fa", "Fb"}}};
    world.Publish("So", PublishedRecord("So"));
    world.Publish("Fa", InParty("Fa", "Fa"));
    world.Publish("Fb", InParty("Fb", "Fa"));
    world.users.Set({"So", "Fa", "Fb"});
    world.StepFor(6.0f);
    ASSERT_NE(world.Hero("So"), nullptr);
    ASSERT_NE(world.Hero("Fb"), nullptr);
    ASSERT_EQ(world.Bots(), 1);

    // So leaves, nobody waits: a bot named after the bot count stands where So stood.
    const engine::Vector3 soAt = world.Hero("So")->transform().position();
    Leave("So");
    EXPECT_EQ(world.Hero("So"), nullptr);
    EXPECT_EQ(world.spawn->GetSpawnState("So"), std::nullopt);
    world.Step(3);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0].reason, PlaceHandover::Reason::Departure);
    EXPECT_EQ(handedOver[0].gone, std::vector<std::string>{"So"});
    EXPECT_TRUE(handedOver[0].takenByBot);
    EXPECT_EQ(handedOver[0].takenBy.rfind("Bot1-", 0), 0u) << handedOver[0].takenBy << ": one bot was on the field";
    EXPECT_EQ(world.Hero(handedOver[0].takenBy)->transform().position(), soAt);
    EXPECT_EQ(world.spawn->CurrentBotCount(), 2);

    // One of the foreign party leaves while the other stays: nothing changes.
    const engine::Vector3 faAt = world.Hero("Fa")->transform().position();
    Leave("Fb");
    world.Step(3);
    EXPECT_NE(world.Hero("Fb"), nullptr);
    EXPECT_EQ(handedOver.size(), 1u);

    // The last one goes: the whole party's heroes go, and one candidate takes the leader's place.
    world.Publish("Ne", PublishedRecord("Ne"));
    Arrive("Ne");
    Leave("Fa");
    EXPECT_EQ(world.Hero("Fa"), nullptr);
    EXPECT_EQ(world.Hero("Fb"), nullptr);
    EXPECT_EQ(world.groups.GetPartyGroup("Fa"), nullptr);
    world.Step(4);
    ASSERT_EQ(handedOver.size(), 2u);
    EXPECT_EQ(handedOver[1].gone, (std::vector<std::string>{"Fa", "Fb"}));
    EXPECT_EQ(handedOver[1].takenBy, "Ne");
    EXPECT_FALSE(handedOver[1].takenByBot);
    EXPECT_EQ(world.Hero("Ne")->transform().position(), faAt);
    EXPECT_EQ(world.spawn->CurrentBotCount(), 2);

    // Departures that change nothing: the player's own nickname, one never spawned, and one
    // whose hero went by other means (its state is dropped, with a warning).
    world.Publish("Gus", PublishedRecord("Gus"));
    world.Run(world.spawn->SpawnFieldHero("Gus", false, std::nullopt, std::nullopt));
    world.Step(4);
    ASSERT_NE(world.Hero("Gus"), nullptr);
    engine::Destroy(world.Hero("Gus")->gameObject());
    world.Step();
    world.field.log.Clear();
    game::FieldSpawnSystem::NotifyFieldUserLeft("ann");
    game::FieldSpawnSystem::NotifyFieldUserLeft("Nobody");
    EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning), 0);
    game::FieldSpawnSystem::NotifyFieldUserLeft("Gus");
    EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning, "Gus left the field, but no hero of theirs is listed"), 1);
    EXPECT_EQ(world.spawn->GetSpawnState("Gus"), std::nullopt);
    world.Step(3);
    EXPECT_EQ(handedOver.size(), 2u);
    EXPECT_NE(world.manager->GetPlayerHero(), nullptr);
}

// Cl's record names ann, who leads a party, as its leader, but the party service does not list
// Cl: to the bot's replacement, the departure's and the fill alike Cl is a user in no party. It
// takes a place as an other player (where the bot or the departed user stood), in no group, and
// ann's local group stays hers alone.
TEST(FieldClaimantReplacementTest, ARecordClaimingThePlayersPartyIsAUserInNoPartyToEverySearch) {
    enum class Search { Bot, Departure, Fill };
    const struct {
        const char* name;
        Search search;
        int botsAfter;
    } rows[] = {
        {"a bot's replacement", Search::Bot, 1},
        {"a departure's", Search::Departure, 1},
        {"the fill", Search::Fill, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SpawnWorld world(2, 2, testing_support::FieldUserNode(1), true);
        std::vector<PlaceHandover> handedOver;
        const engine::Subscription watch = game::FieldSpawnSystem::OnPlaceHandedOver().Subscribe(
            [&handedOver](const PlaceHandover& handover) { handedOver.push_back(handover); });
        world.parties = {{"ann", {"ann"}}};
        world.SetOwnParty("ann");
        world.Publish("Cl", InParty("Cl", "ann"));
        world.Publish("So", PublishedRecord("So"));
        if (row.search == Search::Departure) world.users.Set({"So"});
        world.StepFor(6.0f);
        ASSERT_EQ(world.Bots(), row.search == Search::Departure ? 1 : 2);
        const std::string gone = row.search == Search::Departure ? "So" : world.Listed().front();
        const engine::Vector3 goneAt = world.Hero(gone)->transform().position();

        world.users.users.push_back(std::make_shared<game::FieldUserInfo>("uid-Cl", "Cl", 1, engine::Time::time()));
        switch (row.search) {
            case Search::Bot: world.StepFor(6.0f); break;  // the attempt at 10 s
            case Search::Departure:
                std::erase_if(world.users.users, [](const auto& user) { return user->nickname == "So"; });
                game::FieldSpawnSystem::NotifyFieldUserLeft("So");
                world.Step(4);
                break;
            case Search::Fill:
                world.Run(world.spawn->FillEmptySlots(1));
                world.Step(4);
                break;
        }

        game::HeroProcessor* claimant = world.Hero("Cl");
        ASSERT_NE(claimant, nullptr);
        EXPECT_EQ(claimant->HeroType(), HeroType::OtherPlayer);
        EXPECT_EQ(world.groups.GetHeroPartyGroup(claimant), nullptr);
        EXPECT_FALSE(world.groups.AreInSameParty(world.manager->GetPlayerHero(), claimant));
        EXPECT_EQ(world.GroupOf("ann"), (std::vector<std::string>{"ann"}));
        ASSERT_NE(world.groups.GetLocalPartyGroup(), nullptr);
        EXPECT_EQ(world.groups.GetLocalPartyGroup()->partyId(), "ann");
        EXPECT_EQ(world.Bots(), row.botsAfter);
        if (row.search == Search::Fill) {
            EXPECT_TRUE(handedOver.empty());
            continue;
        }
        EXPECT_EQ(world.Hero(gone), nullptr);
        EXPECT_EQ(claimant->transform().position(), goneAt) << "in the place it took";
        ASSERT_EQ(handedOver.size(), 1u);
        EXPECT_EQ(handedOver[0].takenBy, "Cl");
        EXPECT_EQ(handedOver[0].takenByType, game::ReplacementType::Solo);
    }
}

}  // namespace
