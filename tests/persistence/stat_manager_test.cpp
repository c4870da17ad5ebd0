// The summoned hero's stats: computed from the roster record, recomputed when that hero is
// enhanced (with the field's local hero unit asked to recalculate), and following the roster.
#include "persistence/stat_manager.h"

#include <gtest/gtest.h>

#include "persistence/account_level_bonus.h"
#include "rules/hero_manager.h"
#include "support/roster_fixture.h"

namespace game {
namespace {

using testing_support::HeroJson;
using testing_support::PlayerNode;

// Stands in for a hero on the field. It counts the requests to recalculate instead of doing the
// work, and the local flag lets a test play both the player's own hero and someone else's.
class FakeHeroUnit final : public engine::Component, public IFieldHeroUnit {
public:
    bool local = true;
    int recalculations = 0;
    [[nodiscard]] bool IsLocalPlayer() const override { return local; }
    void RecalculateStats() override { ++recalculations; }
};

class StatManagerTest : public testing_support::RosterTest {
protected:
    // Builds the reference stats straight from the hero catalogue, so the tests hold no copied
    // numbers. The level counts twice: it selects the catalogue stats and is passed on to
    // ApplyHeroStats.
    [[nodiscard]] static UnitStats Expected(int heroId, int level) {
        const HeroManager& catalogue = *HeroManager::Instance();
        UnitStats stats;
        stats.ApplyHeroStats(catalogue.GetHeroStatsAtEnhanceLevel(heroId, level), catalogue.GetHeroClass(heroId),
                             catalogue.GetHeroRarity(heroId), catalogue.GetHeroElement(heroId), level);
        return stats;
    }
};

TEST_F(StatManagerTest, ASummonedHerosStatsFollowItsEnhancement) {
    Load(PlayerNode({HeroJson(1, 0), HeroJson(2, 2)}, 1));
    StatManager& stats = *StatManager::Instance();
    ASSERT_EQ(StatManager::Instance(), &stats) << "one per world";
    EXPECT_EQ(stats.CurrentHeroIndex(), -1);
    // The call carries no enhancement level. Matching level 2 shows that it was read from the
    // roster entry at index 1.
    stats.SummonHero(HeroClass::Mage, 2, 1);
    EXPECT_EQ(stats.CurrentHeroStats(), Expected(2, 2));

    FakeHeroUnit& other = engine::GameObject::Create("Other").AddComponent<FakeHeroUnit>();
    other.local = false;
    FakeHeroUnit& local = engine::GameObject::Create("Local").AddComponent<FakeHeroUnit>();
    engine::GameObject::Create("Field").AddComponent<testing_support::FakeFieldManager>();

    stats.OnHeroEnhanced(0);  // another hero: nothing
    EXPECT_EQ(local.recalculations, 0);

    Script({0.0});
    // The test does not call OnHeroEnhanced(1) itself: the roster's enhancement has to reach the
    // stat manager, raising the hero from level 2 to 3.
    ASSERT_TRUE(Roster().EnhanceHero(1));
    EXPECT_EQ(stats.CurrentHeroStats(), Expected(2, 3));
    EXPECT_EQ(local.recalculations, 1);
    EXPECT_EQ(other.recalculations, 0);
}

TEST_F(StatManagerTest, ASummonOutsideTheRosterKeepsTheStats) {
    Load(PlayerNode({HeroJson(1, 4)}));
    StatManager& stats = *StatManager::Instance();
    stats.SummonHero(HeroClass::Warrior, 1, 0);
    const UnitStats before = stats.CurrentHeroStats();
    // Index 5 lies beyond the single hero. Class, id and index are still taken over, while the
    // stats stay those of the earlier summon and one error names the index.
    stats.SummonHero(HeroClass::Mage, 2, 5);
    EXPECT_EQ(stats.CurrentHeroClass(), HeroClass::Mage);
    EXPECT_EQ(stats.CurrentHeroId(), 2);
    EXPECT_EQ(stats.CurrentHeroIndex(), 5);
    EXPECT_EQ(stats.CurrentHeroStats(), before);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "5"), 1);
}

TEST_F(StatManagerTest, TheSummonedIndexFollowsARemovalBeforeIt) {
    Load(PlayerNode({HeroJson(1), HeroJson(3), HeroJson(2)}, 2));
    StatManager& stats = *StatManager::Instance();
    stats.SummonHero(HeroClass::Mage, 2, 2);
    // Selling index 0 moves the later heroes down by one, so the summoned hero goes from 2 to 1.
    ASSERT_TRUE(Roster().SellHero(0));
    EXPECT_EQ(stats.CurrentHeroIndex(), 1);
    EXPECT_EQ(stats.AccountLevel(), 1);
}

// The offline bonus gains 0.01 per full five levels: level 4 has no full step and stays at 1.0, 27
// has five and gives 1.05, 99 has nineteen and gives 1.19.
TEST(AccountLevelBonusTest, OnlyTheOfflineRewardGrowsWithTheLevel) {
    const struct {
        int level;
        float offline;
    } rows[] = {{1, 1.0f}, {4, 1.0f}, {5, 1.01f}, {10, 1.02f}, {27, 1.05f}, {99, 1.19f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_FLOAT_EQ(AccountLevelBonus::GetOfflineRewardBonus(row.level), row.offline);
        EXPECT_EQ(AccountLevelBonus::GetExpBonus(row.level), 1.0f);
        EXPECT_EQ(AccountLevelBonus::GetGoldBonus(row.level), 1.0f);
        EXPECT_EQ(AccountLevelBonus::GetDropRateBonus(row.level), 1.0f);
    }
}

}  // namespace
}  // namespace game
