// The player's hero state saved from the field and restored at the next spawn, and the PvP
// mode's account save on the manual clock: a burst of toggles publishes the record each time and
// queues one write 2 s after the last; a pause, a focus loss or a quit inside the wait writes it
// at once, and a quit's write is on the server after the program's last pump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/hero_processor.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_stats_controller.h"
#include "engine/mathf.h"
#include "field/field_session_world.h"
#include "field/field_state_persistence_system.h"
#include "persistence/database_service.h"
#include "persistence/hero_data_manager.h"
#include "platform/database/database_client.h"

namespace {

using game::SkillId;
using testing_support::FieldSessionWorld;

class FieldStateTest : public ::testing::Test {
protected:
    FieldSessionWorld field;
    game::FieldManager& manager = field.AddManager();

    void SetUp() override { field.Step(2); }  // entered; the hero's components started

    [[nodiscard]] game::HeroProcessor& Hero() const { return *manager.GetPlayerHero(); }
    [[nodiscard]] game::FieldStatePersistenceSystem& Saves() const {
        return *manager.gameObject().GetComponent<game::FieldStatePersistenceSystem>();
    }
    [[nodiscard]] static game::SkillInstance* Skill(game::HeroProcessor& hero, SkillId id) {
        for (game::SkillInstance& skill : hero.SkillController()->Skills()) {
            if (skill.skillData->skillId == id) return &skill;
        }
        return nullptr;
    }
    // Hurts the hero to `hp` and `mp` of its maxima (whole points, so the ratio is the float
    // quotient of two ints, as saved).
    void Hurt(float hp, float mp) const {
        game::HeroStatsController& stats = *Hero().StatsController();
        stats.SetCurrentHP(static_cast<int>(static_cast<float>(stats.MaxHP()) * hp));
        stats.SetCurrentMP(static_cast<int>(static_cast<float>(stats.MaxMP()) * mp));
    }
    [[nodiscard]] const std::string& UserId() const { return field.client.userId; }
    [[nodiscard]] const nlohmann::json* Queued(const std::string& path) const {
        return field.hub.DatabaseService()->pendingUpdates().Find(UserId(), path);
    }
    [[nodiscard]] nlohmann::json Published(const std::string& key) const {
        return field.backend.Peek("fieldHeroes/ann/" + key);
    }
};

TEST(FieldStateRatios, AMaximumOfZeroOrLessSavesAFullRatio) {
    const struct {
        int current, maximum;
        float ratio;
    } cases[] = {{87, 100, 0.87f}, {0, 250, 0.0f}, {250, 250, 1.0f}, {5, 0, 1.0f}, {0, 0, 1.0f}, {5, -3, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(game::FieldStatePersistenceSystem::SavedRatio(c.current, c.maximum), c.ratio) << c.current << "/" << c.maximum;
    }
}

TEST_F(FieldStateTest, APauseSavesTheRatiosAndRunningCooldownsAndTheNextSpawnRestoresThem) {
    Hurt(0.87f, 0.4f);
    Skill(Hero(), SkillId::Strike)->StartCooldown(3.25f);
    Skill(Hero(), SkillId::HPRecovery)->StartCooldown(0.0f);  // flagged, but nothing left: not saved
    const float hpRatio = static_cast<float>(Hero().GetCurrentHP()) / static_cast<float>(Hero().GetMaxHP());
    const float mpRatio = static_cast<float>(Hero().GetCurrentMP()) / static_cast<float>(Hero().GetMaxMP());

    field.client.world->SimulatePause(true);
    field.client.world->SimulatePause(false);
    field.Step();
    for (const auto& [key, ratio] : {std::pair{"lastHP", hpRatio}, std::pair{"lastMP", mpRatio}}) {
        const double stored = field.client.Stored(std::string("heroes/0/") + key).get<double>();
        EXPECT_NEAR(stored, ratio, 0.005) << key;
        EXPECT_EQ(std::round(stored * 100.0) / 100.0, stored) << key << ": two decimals";
    }
    EXPECT_EQ(field.client.Stored("heroes/0/skillCooldowns"), (nlohmann::json{{"5", 3.2}})) << "3.25 ties to even";

    // The hero screen saves before it changes the hero; the current hero back again is spawned
    // from the record with what was saved.
    Skill(Hero(), SkillId::Strike)->StartCooldown(2.0f);
    manager.SaveCurrentHeroState();
    field.hub.HeroDataManager()->SetLastUsedHero(1);
    manager.ChangeHero();
    field.Step();
    field.hub.HeroDataManager()->SetLastUsedHero(0);
    manager.ChangeHero();
    game::HeroProcessor& back = Hero();
    EXPECT_EQ(back.GetHeroData()->skillCooldowns, (std::map<int, float>{{5, 2.0f}}));
    const game::HeroData& saved = *back.GetHeroData();
    ASSERT_LT(saved.lastHP, 1.0f);
    EXPECT_EQ(back.GetCurrentHP(), engine::Mathf::RoundToInt(saved.lastHP * static_cast<float>(back.GetMaxHP())));
    EXPECT_EQ(back.GetCurrentMP(), engine::Mathf::RoundToInt(saved.lastMP * static_cast<float>(back.GetMaxMP())));
    field.Step();
    const game::SkillInstance* strike = Skill(back, SkillId::Strike);
    ASSERT_NE(strike, nullptr);
    EXPECT_TRUE(strike->isOnCooldown);
    EXPECT_GT(strike->cooldownTimer, 1.5f) << "the saved 2 s run on from the spawn";
    EXPECT_FALSE(Skill(back, SkillId::HPRecovery)->isOnCooldown);
}

TEST_F(FieldStateTest, WithNoRunningCooldownNoMapIsWrittenAndTheEarlierOneStays) {
    Skill(Hero(), SkillId::Strike)->StartCooldown(4.0f);
    manager.SaveCurrentHeroState();
    field.Step();
    ASSERT_EQ(field.client.Stored("heroes/0/skillCooldowns"), (nlohmann::json{{"5", 4}}));

    Skill(Hero(), SkillId::Strike)->UpdateCooldown(5.0f);  // it ran out
    ASSERT_FALSE(Skill(Hero(), SkillId::Strike)->isOnCooldown);
    Hurt(0.5f, 1.0f);
    manager.SaveCurrentHeroState();
    field.Step();
    EXPECT_EQ(field.client.Stored("heroes/0/lastHP"), 0.5) << "the ratios are saved";
    EXPECT_EQ(field.client.Stored("heroes/0/skillCooldowns"), (nlohmann::json{{"5", 4}}));
    EXPECT_EQ(Hero().GetHeroData()->skillCooldowns, (std::map<int, float>{{5, 4.0f}}));
}

TEST_F(FieldStateTest, ABurstOfTogglesPublishesEachAndQueuesOneAccountWriteTwoSecondsAfterTheLast) {
    const float start = FieldSessionWorld::Now();
    for (const bool expected : {true, false, true}) {
        manager.TogglePvPMode();
        field.Step();
        EXPECT_EQ(Published("isPvPModeActive"), expected) << "published at each toggle";
        EXPECT_EQ(Queued("field/pvpModeActive"), nullptr) << "nothing queued inside the wait";
        field.Step();  // half a second between toggles
    }
    const float last = start + 1.0f;  // the last toggle
    field.StepTo(last + 1.75f);
    EXPECT_EQ(Queued("field/pvpModeActive"), nullptr);
    EXPECT_TRUE(Saves().IsPvPSavePending());
    field.StepTo(last + 2.0f);
    ASSERT_NE(Queued("field/pvpModeActive"), nullptr) << "queued 2 s after the last toggle";
    EXPECT_EQ(*Queued("field/pvpModeActive"), true) << "with the final value";
    EXPECT_FALSE(Saves().IsPvPSavePending());
    EXPECT_TRUE(field.hub.CurrentUserData()->field->pvpModeActive);
    EXPECT_EQ(field.client.Stored("field/pvpModeActive"), false) << "it waits for the next flush";
}

TEST(FieldStatePvPSave, APauseAFocusLossOrAQuitInsideTheWaitWritesTheFlagAtOnce) {
    const struct {
        const char* name;
        void (*leave)(engine::World&);
    } cases[] = {
        {"pause", [](engine::World& w) { w.SimulatePause(true); }},
        {"focus loss", [](engine::World& w) { w.SimulateFocus(false); }},
        {"quit", [](engine::World& w) { w.SimulateQuit(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldSessionWorld field;
        game::FieldManager& manager = field.AddManager();
        field.Step(2);
        manager.TogglePvPMode();
        field.StepTo(FieldSessionWorld::Now() + 1.0f);
        c.leave(*field.client.world);
        // What the program does after a quit: pump until no request is outstanding.
        auto* database = engine::Service<platform::database::DatabaseClient>::Find(*field.client.world);
        for (int i = 0; i < 20 && database->OutstandingRequests() > 0; ++i) field.Step();
        EXPECT_EQ(field.client.Stored("field/pvpModeActive"), true);
    }
}

}  // namespace
