// The hero screen's roster operations on the real hub: buying a hero slot with the path it
// writes, learning a skill through its checks (and the refund when the roster refuses), and the
// skill upgrade that answers whether an attempt was made.
#include "persistence/hero_roster_service.h"

#include <gtest/gtest.h>

#include <string>

#include "support/roster_fixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::HeroJson;
using testing_support::PlayerNode;

class HeroRosterServiceTest : public testing_support::RosterTest {
protected:
    // The Knight at enhancement 3 knowing skill 10 at level 1 and skill 11 at level 2, then the
    // Sage, whose catalogue entry has no learnable skills; `gold` in the purse.
    void LoadKnight(std::int64_t gold, int slots = 4) {
        Load(PlayerNode({HeroJson(1, 3, {{"skills", {{"10", 1}, {"11", 2}}}}), HeroJson(2)}, 0, slots, {}, gold));
    }
};

TEST_F(HeroRosterServiceTest, ASlotIsBoughtAtItsSteppedPriceAndWrittenAtOnce) {
    LoadKnight(/*gold=*/750, /*slots=*/4);
    EXPECT_EQ(HeroRosterService::GetSlotExpandCost(&Roster()), 750);
    ASSERT_TRUE(HeroRosterService::ExpandSlot(&Roster())) << "gold exactly equal to the price";
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Roster().MaxHeroCount(), 5);
    Step();
    EXPECT_EQ(Stored("heroSlotCount"), 5);

    // The next slot costs 1,125, which the player lacks.
    EXPECT_FALSE(HeroRosterService::ExpandSlot(&Roster()));
    EXPECT_EQ(Roster().MaxHeroCount(), 5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "1125 gold"), 1);

    // At the highest count nothing is priced or paid.
    LoadKnight(/*gold=*/200'000'000, /*slots=*/100);
    EXPECT_FALSE(HeroRosterService::CanExpandSlot(&Roster()));
    EXPECT_FALSE(HeroRosterService::ExpandSlot(&Roster()));
    EXPECT_EQ(Gold(), 200'000'000);
    EXPECT_FALSE(HeroRosterService::ExpandSlot(nullptr));
    Step();
    EXPECT_EQ(Stored("heroSlotCount"), 100);
}

TEST_F(HeroRosterServiceTest, LearningASkillGoesThroughItsChecksInOrder) {
    struct Row {
        const char* name;
        int heroIndex;
        int skillId;
        std::int64_t cost;
        const char* warning;  // a text of the one warning expected, or null for none
    };
    const Row rows[] = {
        {"outside the roster", 2, 13, 300, nullptr},
        {"a hero without learnable skills", 1, 13, 300, nullptr},
        {"a skill the hero cannot learn", 0, 14, 300, "cannot learn skill 14"},
        {"the account level is too low", 0, 11, 300, "needs account level 5"},
        {"the hero's enhancement is too low", 0, 12, 300, "needs enhancement level 5"},
        {"not enough gold", 0, 13, 1001, "costs 1001 gold"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadKnight(1000);
        const testing_support::LogCapture seen(*client.world);
        EXPECT_FALSE(HeroRosterService::TryLearnSkill(&Roster(), row.heroIndex, row.skillId, row.cost));
        EXPECT_EQ(Gold(), 1000);
        EXPECT_EQ(seen.Count(engine::LogLevel::Warning), row.warning != nullptr ? 1 : 0);
        if (row.warning != nullptr) {
            EXPECT_EQ(seen.Count(engine::LogLevel::Warning, row.warning), 1);
        }
    }

    // Learned at the caller's price, not the skill's own.
    LoadKnight(1000);
    ASSERT_TRUE(HeroRosterService::TryLearnSkill(&Roster(), 0, 13, 300));
    EXPECT_EQ(Gold(), 700);
    EXPECT_EQ(Roster().GetSkillLevel(0, 13), 1);

    // A skill the hero knows: paid, refused by the roster, given back.
    EXPECT_FALSE(HeroRosterService::TryLearnSkill(&Roster(), 0, 10, 300));
    EXPECT_EQ(Gold(), 700);
    EXPECT_EQ(Roster().GetSkillLevel(0, 10), 1);
    EXPECT_FALSE(HeroRosterService::TryLearnSkill(nullptr, 0, 13, 300));

    Hub().SaveGameData();  // the gold writes are queued
    Step(2);
    EXPECT_EQ(Stored("heroes/0/skills/13"), 1);
    EXPECT_EQ(Stored("resources/gold"), 700);
}

TEST_F(HeroRosterServiceTest, AnUpgradeIsTrueExactlyWhenAnAttemptWasMade) {
    LoadKnight(1000);

    // Refused before any attempt: nothing taken, no draw.
    struct Row {
        const char* name;
        int heroIndex;
        int skillId;
        int currentLevel;
        int maxLevel;
        std::int64_t cost;
    };
    const Row refused[] = {
        {"already at the maximum", 0, 10, 5, 5, 100},
        {"the pre-check's price is not there", 0, 10, 1, 5, 1001},
        {"outside the roster", 2, 10, 1, 5, 100},
        {"a skill the hero has not learned", 0, 13, 0, 5, 100},
        {"the roster's own maximum is reached", 0, 11, 1, 2, 100},
        {"a hero without learnable skills", 1, 10, 1, 5, 100},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(HeroRosterService::TryUpgradeSkill(&Roster(), row.heroIndex, row.skillId, row.currentLevel,
                                                        row.maxLevel, row.cost));
        EXPECT_EQ(Gold(), 1000);
    }
    EXPECT_FALSE(HeroRosterService::TryUpgradeSkill(nullptr, 0, 10, 1, 5, 100));

    // A failed roll at level 2 loses the level and is still an attempt; the gold taken is the
    // skill's 100 per current level, whatever the caller's price.
    Script({99.0});
    EXPECT_TRUE(HeroRosterService::TryUpgradeSkill(&Roster(), 0, 11, 2, 5, 1));
    EXPECT_EQ(Roster().GetSkillLevel(0, 11), 1);
    EXPECT_EQ(Gold(), 800);

    Script({0.0});
    EXPECT_TRUE(HeroRosterService::TryUpgradeSkill(&Roster(), 0, 10, 1, 5, 100));
    EXPECT_EQ(Roster().GetSkillLevel(0, 10), 2);
    EXPECT_EQ(Gold(), 700);
    EXPECT_EQ(DrawsLeft(), 0u);
    Step();
    EXPECT_EQ(Stored("heroes/0/skills/10"), 2);
    EXPECT_EQ(Stored("heroes/0/skills/11"), 1);
}

}  // namespace
}  // namespace game
