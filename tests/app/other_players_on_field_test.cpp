// Two clients made as the program makes them, on one backend: B plays field 1 with an enhanced,
// equipped hero and publishes its record; A enters the field and shows B's hero from that record
// and bots in the places left, clamps a record the operator forged, and hears once that B left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "combat/hero_processor.h"
#include "combat/hero_stats_controller.h"
#include "engine/world.h"
#include "field/field_manager.h"
#include "field/field_spawn_system.h"
#include "persistence/data_manager.h"
#include "persistence/user_data.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "social/chat_manager.h"
#include "support/game_client.h"

namespace {

using testing_support::GameBackend;

// The backend is declared before the two worlds, so it is built first and destroyed last, and each
// world goes while the backend it came from still exists.
class OtherPlayersOnFieldTest : public ::testing::Test {
protected:
    GameBackend game;
    std::unique_ptr<engine::World> a = game.NewClient({.name = "a", .account = "alice", .ownsClock = false});
    std::unique_ptr<engine::World> b = game.NewClient({.name = "b", .account = "bob", .ownsClock = false});

    // The test resets `b` partway through, so the null check lets the same helper carry on with A
    // alone.
    void Round(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (b) {
                game.StepRound({a.get(), b.get()});
            } else {
                game.StepRound({a.get()});
            }
        }
    }
    // A's listed hero of `nickname`, or null.
    game::HeroProcessor* OnAsField(const std::string& nickname) {
        // Instance() takes no argument, so the scope is what makes it answer for A's world rather
        // than B's. The scope closes on return, and callers use the hero outside it.
        engine::WorldScope scope(*a);
        game::FieldManager* field = game::FieldManager::Instance();
        if (field == nullptr) return nullptr;
        for (const engine::Ref<engine::GameObject>& object : field->OtherPlayerHeroes()) {
            auto* hero = object ? object->GetComponent<game::HeroProcessor>() : nullptr;
            if (hero != nullptr && hero->GetNickname() == nickname) return hero;
        }
        return nullptr;
    }
    // Returns the list by value, so callers can walk it after the scope has closed. With no field
    // yet it is empty, which callers simply see as no heroes.
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> Others() {
        engine::WorldScope scope(*a);
        game::FieldManager* field = game::FieldManager::Instance();
        return field != nullptr ? field->OtherPlayerHeroes() : std::vector<engine::Ref<engine::GameObject>>{};
    }
    [[nodiscard]] int BotsOnAsField() {
        int bots = 0;
        for (const engine::Ref<engine::GameObject>& object : Others()) {
            const auto* hero = object ? object->GetComponent<game::HeroProcessor>() : nullptr;
            if (hero != nullptr && hero->HeroType() == game::HeroType::Bot) ++bots;
        }
        return bots;
    }
    // Tests `done` before each round, so a condition that already holds costs no round. With 200
    // frames and no success it plays 200 rounds and asks 201 times; the last call gives the
    // result, so `done` must be repeatable.
    bool RoundsUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Round();
        return done();
    }
};

TEST_F(OtherPlayersOnFieldTest, AShowsBsPublishedHeroClampsAForgedRecordAndHearsOnceThatBLeft) {
    // Declared outside the block because A's side is checked against the same skill after B's
    // scope has closed.
    game::SkillId learned{};
    ASSERT_TRUE(testing_support::PlayNewAccountToField(*b, "Bob1"));
    {
        engine::WorldScope scope(*b);
        game::DataManager& hub = *game::DataManager::Instance();
        const std::shared_ptr<game::HeroData> hero = hub.GetCurrentHero();
        ASSERT_NE(hero, nullptr);
        hero->enhanceLevel = 5;
        hero->equipments["MainWeapon"] = game::EquipmentData{101, 3};
        const game::HeroInfo* kind = game::HeroManager::Instance()->GetHeroData(hero->heroUniqueId);
        // The skill comes from the hero kind's own list instead of a fixed id, and front() below
        // needs that list to be non-empty.
        ASSERT_TRUE(kind != nullptr && kind->SkillData() != nullptr && !kind->SkillData()->learnableSkills.empty());
        learned = kind->SkillData()->learnableSkills.front()->skillData->skillId;
        hero->skills[static_cast<std::int32_t>(learned)] = 3;
        // The save is a task that finishes over later steps, so the test waits for it before
        // reading the backend.
        engine::Task<void> publish = hub.SaveFieldHeroData();
        ASSERT_TRUE(testing_support::RunUntil(*b, [&] { return publish.IsCompleted(); }));
    }
    // Reading the backend directly separates a failed publish by B from a failed display by A.
    ASSERT_EQ(game.Peek("fieldHeroes/Bob1/enhanceLevel"), 5);

    ASSERT_TRUE(testing_support::PlayNewAccountToField(*a, "Ann1"));
    ASSERT_TRUE(RoundsUntil([&] { return OnAsField("Bob1") != nullptr; }, 200)) << "A never showed B";
    // This pointer and `stats` are used only before the next rounds; after those the hero is
    // looked up afresh.
    game::HeroProcessor* shown = OnAsField("Bob1");
    EXPECT_EQ(shown->HeroType(), game::HeroType::OtherPlayer);
    EXPECT_EQ(shown->GetHeroDataIndex(), -1);
    EXPECT_EQ(shown->GetEnhanceLevel(), 5);
    EXPECT_EQ(shown->GetHeroData()->equipments.at("MainWeapon"), (game::EquipmentData{101, 3}));
    EXPECT_TRUE(shown->HasSkill(learned));
    EXPECT_EQ(shown->GetHeroData()->skills.at(static_cast<std::int32_t>(learned)), 3);
    const game::HeroStatsController& stats = *shown->StatsController();
    EXPECT_EQ(stats.CurrentHP(), stats.MaxHP());
    // Bots take the places left: field 1 holds 4 other heroes.
    ASSERT_TRUE(RoundsUntil([&] { return Others().size() == 4; }, 400)) << Others().size();
    // B's hero fills one of the 4 places, which leaves 4 - 1 = 3 for bots.
    EXPECT_EQ(BotsOnAsField(), 3);

    // The operator forges B's record; A's next entry of the field reads it, clamped.
    game.Load("fieldHeroes/Bob1/enhanceLevel", 99);
    {
        engine::WorldScope scope(*a);
        game::FieldManager::Instance()->ChangeField(1);
    }
    ASSERT_TRUE(RoundsUntil([&] { return OnAsField("Bob1") != nullptr; }, 200));
    // The forged 99 comes out as 10, while the earlier 5 passed through unchanged.
    EXPECT_EQ(OnAsField("Bob1")->GetEnhanceLevel(), 10);

    // B leaves: A hears it once, with B's nickname.
    std::vector<std::string> left;
    // Declared after `left`, so it is destroyed first, and the callback's reference to the list
    // stays valid as long as the subscription lives.
    engine::Subscription departures;
    {
        engine::WorldScope scope(*a);
        departures = game::FieldSpawnSystem::OnFieldUserLeft().Subscribe([&](const std::string& nickname) {
            left.push_back(nickname);
        });
    }
    b->SimulateQuit();
    b.reset();
    // Plays the whole 20 seconds instead of stopping at the first notice, so a repeated one would
    // be caught: the list would hold two entries and the comparison would fail.
    Round(20.0f / GameBackend::kStep);
    EXPECT_EQ(left, std::vector<std::string>{"Bob1"});
}

}  // namespace
