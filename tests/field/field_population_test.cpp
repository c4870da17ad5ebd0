// The population of a field with scripted shuffles: cap 0, the priority users first (the own
// nickname skipped, an unreadable one warned), the field's users up
// to the cap, bots for the rest, the restart on a field change; the fill of further places; and a
// clear of the field during the population's wait or a spawn, which leaves the field empty.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/time.h"
#include "field/spawn_world.h"

namespace {

using testing_support::FieldSessionWorld;
using testing_support::PublishedRecord;
using testing_support::SpawnWorld;

class FieldPopulationTest : public ::testing::Test {
protected:
    // Players on the field, each with a record unless named in `withoutRecord`.
    void Present(std::initializer_list<std::string> nicknames, std::initializer_list<std::string> withoutRecord = {}) {
        world.users.Set(nicknames);
        for (const std::string& nickname : nicknames) {
            if (std::find(withoutRecord.begin(), withoutRecord.end(), nickname) == withoutRecord.end()) {
                world.Publish(nickname, PublishedRecord(nickname));
            }
        }
    }
    engine::Random& Random() { return world.field.client.world->random(); }

    SpawnWorld world{3, 5};
};

TEST_F(FieldPopulationTest, PriorityUsersComeFirstThenTheFieldsUsersInShuffledOrderUpToTheCapThenBots) {
    Present({"ann", "Bo", "Cy", "Pia", "Dee", "Eve"}, {"Dee"});
    world.spawn->SetPrioritySpawnSettings({"ann", "", "Ghost", "Pia", "Pia"}, true);
    // Pia's position, then the shuffle of [Bo, Cy, Pia, Dee, Eve]: k = 0 for n = 5..2 gives
    // [Cy, Pia, Dee, Eve, Bo].
    Random().Script({10.0, -10.0, 0, 0, 0, 0});
    world.StepFor(8.0f);
    EXPECT_EQ(world.Listed(), (std::vector<std::string>{"Pia", "Cy", "Eve"})) << "cap 3: Bo is left out";
    ASSERT_NE(world.Hero("Pia"), nullptr);
    EXPECT_EQ(world.Hero("Pia")->transform().position(), engine::Vector3(10.0f, 0.0f, -10.0f));
    EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning, "Ghost has no readable field-hero record"), 1);
    EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning, "Dee"), 0) << "a field user without a record is quiet";
    EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning, "ann is the player's own nickname"), 0) << "the own nickname is skipped, not refused";
    EXPECT_EQ(world.spawn->CurrentBotCount(), 0);
    EXPECT_FALSE(world.spawn->IsPopulating());

    // A field change clears the field and fills the new one: five places leave one for a bot.
    Random().Script({10.0, -10.0, 0, 0, 0, 0});
    world.manager->ChangeField(2);
    EXPECT_TRUE(world.Listed().empty());
    world.StepFor(8.0f);
    const std::vector<std::string> listed = world.Listed();
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 4), (std::vector<std::string>{"Pia", "Cy", "Eve", "Bo"}));
    EXPECT_EQ(listed[4].rfind("Bot0-", 0), 0u) << listed[4];
    EXPECT_EQ(world.Hero(listed[4])->HeroType(), game::HeroType::Bot);
    EXPECT_EQ(world.spawn->CurrentBotCount(), 1);
    EXPECT_EQ(SpawnWorld::HeroObjectsInScene(), 5) << "the first field's heroes went";
}

TEST_F(FieldPopulationTest, WithoutTheSwitchOrWithCapZeroTheListIsNotUsed) {
    Present({"Bo"});
    world.spawn->SetPrioritySpawnSettings({"Bo"}, false);
    world.manager->fieldDatabase[0].maxOtherPlayers = 1;
    world.manager->ChangeField(1);
    world.StepFor(5.0f);
    EXPECT_EQ(world.Listed(), (std::vector<std::string>{"Bo"})) << "Bo came as a field user";

    world.spawn->SetPrioritySpawnSettings({"Bo"}, true);
    world.manager->fieldDatabase[0].maxOtherPlayers = 0;
    world.manager->ChangeField(1);
    world.StepFor(5.0f);
    EXPECT_TRUE(world.Listed().empty()) << "cap 0: no priority user, no field user, no bot";
    EXPECT_EQ(SpawnWorld::HeroObjectsInScene(), 0);
}

TEST_F(FieldPopulationTest, AFillTakesFieldUsersNotOnTheFieldThenBotsWithNicknamesNotOnIt) {
    world.manager->fieldDatabase[0].maxOtherPlayers = 0;
    Present({"Bo"});
    world.spawn->SetPrioritySpawnSettings({"Bo"}, true);
    world.manager->fieldDatabase[0].maxOtherPlayers = 1;
    world.manager->ChangeField(1);
    world.StepFor(5.0f);
    ASSERT_EQ(world.Listed(), (std::vector<std::string>{"Bo"}));

    // Bo is on the field; Cy is a solo candidate, Dee leads nobody's place (a party's member).
    Present({"Bo", "Cy", "Dee"});
    world.Publish("Dee", PublishedRecord("Dee", 1, {{"partyLeader", "Lead"}}));
    Random().Script({1});  // [Cy, Dee] kept in order
    world.Run(world.spawn->FillEmptySlots(2));
    world.StepFor(3.0f);
    std::vector<std::string> listed = world.Listed();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1], "Cy");
    EXPECT_EQ(listed[2].rfind("Bot", 0), 0u) << "one bot for the place Dee's party did not take";

    // Two places without candidates: two bots, each named apart from what is on the field. The
    // first name tried is taken by a hero on the field.
    world.users.Set({"Bo"});
    const std::int64_t fillFrame = engine::Time::frameCount();
    const std::string taken = fmt::format("Bot0-{}", fillFrame);
    world.Hero("Cy")->SetNickname(taken);
    world.Run(world.spawn->FillEmptySlots(2));
    world.StepFor(3.0f);
    listed = world.Listed();
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed[3], fmt::format("Bot1-{}", fillFrame)) << "the next index, in the same frame";
    EXPECT_NE(listed[4], taken);
    EXPECT_NE(listed[4], listed[3]);
    EXPECT_EQ(world.spawn->CurrentBotCount(), 3);

    // Nothing to fill.
    world.Run(world.spawn->FillEmptySlots(0));
    world.StepFor(1.0f);
    EXPECT_EQ(world.Listed().size(), 5u);
}

// The field manager's due test on the real spawn system: with bots on the field and a present user
// not spawned, an attempt starts every 10 s (it finds nobody yet); none starts without such a user.
TEST_F(FieldPopulationTest, ABotReplacementIsAttemptedEvery10SecondsWhileBotsAndAnUnspawnedUserAreThere) {
    Present({"Dee"}, {"Dee"});  // present, without a record: never spawned
    std::vector<float> attempts;
    while (FieldSessionWorld::Now() < 25.0f) {
        world.Step();
        const float last = world.spawn->LastBotReplacementTime();
        if (last > 0.0f && (attempts.empty() || attempts.back() != last)) attempts.push_back(last);
    }
    EXPECT_EQ(world.spawn->CurrentBotCount(), 3);
    EXPECT_EQ(attempts, (std::vector<float>{10.0f, 20.0f}));
    EXPECT_FALSE(world.spawn->IsReplacingBot());

    world.users.users.clear();
    world.StepFor(12.0f);
    EXPECT_EQ(world.spawn->LastBotReplacementTime(), 20.0f) << "nobody waits for a place";
}

// The session watch's clear and a field change stop the population and void what it was making.
TEST_F(FieldPopulationTest, AClearDuringThePopulationsWaitOrASpawnLeavesTheFieldEmpty) {
    Present({"Bo", "Cy"});
    const struct {
        const char* when;
        float after;  // game time from the field's entry
    } rows[] = {
        {"during the 2 s wait", 1.0f},
        {"while the first record is read", 2.0f},
        {"while the first hero is set up", 2.25f},
        {"with a hero listed and the next under way", 3.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.when);
        world.manager->ChangeField(1);
        world.StepFor(row.after);
        world.manager->ClearField();
        EXPECT_FALSE(world.spawn->IsPopulating());
        world.StepFor(6.0f);
        EXPECT_TRUE(world.Listed().empty());
        EXPECT_TRUE(world.spawn->SpawnStates().empty());
        EXPECT_EQ(world.spawn->CurrentBotCount(), 0);
        EXPECT_EQ(SpawnWorld::HeroObjectsInScene(), 0);
    }
}

}  // namespace
