// Each passive skill applied to a unit's stats, and the passives' tooltip lines.
#include "rules/passive_skill.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "rules/unit_stats.h"
#include "support/language_world.h"

namespace game {
namespace {

// With these values the percentages leave fractions, so rounding shows: 12 % of 129 is 15.48 and 1
// % of 150 is 1.5. The first resistance, for None, is 7 and not 0, so an unwanted change to it
// would be seen as well.
UnitStats Hero() {
    UnitStats s;
    s.MaxHP = 1000;
    s.MaxMP = 150;
    s.PhysicalAttack = 129;
    s.MagicalAttack = 309;
    s.AC = 10;
    s.MR = 6;
    s.CriticalChance = 0.05f;
    s.CriticalDamage = 1.5f;
    s.AttackSpeed = 1.0f;
    s.PenetrationRate = 0.1f;
    s.ElementalResist = {7, 0, 3, 6, 0};
    return s;
}

// The expected change is a function applied to a second copy of the same unit, so a case lists
// only the stats that move.
struct PassiveCase {
    const char* name;
    std::shared_ptr<PassiveSkill> passive;
    int level;
    std::function<void(UnitStats&)> expectedChange;
};

// Built once on first use and shared by the tests, so ApplyEffect must leave the passive itself
// unchanged. The changes repeat the float arithmetic, such as 12.0f / 100.0f, because the results
// are compared without tolerance.
const std::vector<PassiveCase>& Cases() {
    static const std::vector<PassiveCase> cases = {
        {"assassin's instinct", std::make_shared<PassiveAssassinsInstinct>(), 2,
         [](UnitStats& s) {
             s.AttackSpeed += 12.0f / 100.0f;
             s.CriticalDamage += 18.0f / 100.0f;
         }},
        {"avatar of destruction", std::make_shared<PassiveAvatarOfDestruction>(), 1,
         [](UnitStats& s) {
             s.PhysicalAttack += 15;  // 12 % of 129 = 15.48
             s.PenetrationRate += 10.0f / 100.0f;
         }},
        {"death's embrace", std::make_shared<PassiveDeathsEmbrace>(), 1,
         [](UnitStats& s) {
             s.MagicalAttack += 31;  // 10 % of 309 = 30.9
             s.MR += 10;
         }},
        {"divine protection leaves the None resistance", std::make_shared<PassiveDivineProtection>(), 2,
         [](UnitStats& s) {
             // Protection lowers AC, so a smaller AC means a better defence. Each resistance but
             // the first rises by 12.
             s.AC -= 4;
             s.ElementalResist = {7, 12, 15, 18, 12};
         }},
        {"headshot", std::make_shared<PassiveHeadshot>(), 1,
         [](UnitStats& s) {
             s.CriticalChance += 5.0f / 100.0f;
             s.CriticalDamage += 10.0f / 100.0f;
         }},
        {"tough body at level 1", std::make_shared<PassiveToughBody>(), 1,
         [](UnitStats& s) {
             // The defence gain starts at 1 and grows by 0.5 a level, rounded down: 1, 1.5 and 2
             // become 1, 1 and 2. The health gain is 5, 7 and 9 percent of 1000.
             s.AC -= 1;
             s.MaxHP += 50;
         }},
        {"tough body at level 2 floors 1.5", std::make_shared<PassiveToughBody>(), 2,
         [](UnitStats& s) {
             s.AC -= 1;
             s.MaxHP += 70;
         }},
        {"tough body at level 3", std::make_shared<PassiveToughBody>(), 3,
         [](UnitStats& s) {
             s.AC -= 2;
             s.MaxHP += 90;
         }},
        {"wisdom power rounds 1.5 to 2", std::make_shared<PassiveWisdomPower>(), 1, [](UnitStats& s) { s.MaxMP += 2; }},
    };
    return cases;
}

TEST(PassiveSkill, EachPassiveChangesItsStatsAndNothingElse) {
    for (const PassiveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        UnitStats expected = Hero();
        c.expectedChange(expected);
        UnitStats stats = Hero();
        c.passive->ApplyEffect(stats, c.level);
        // Compares the whole of both units, so a passive that also touched a stat its case does
        // not list would fail.
        EXPECT_EQ(stats, expected);

        // Both calls act on one unit, so neither level 0 nor a negative level may leave a trace.
        UnitStats untouched = Hero();
        c.passive->ApplyEffect(untouched, 0);
        c.passive->ApplyEffect(untouched, -3);
        EXPECT_EQ(untouched, Hero()) << "not learned";
    }
}

TEST(PassiveSkill, WisdomPowerRoundsHalfToEven) {
    UnitStats stats;
    // 1 % of 250 is 2.5, which tells the rounding rules apart: rounding halves up would give 253.
    // The 1.5 in the shared cases becomes 2 under either rule.
    stats.MaxMP = 250;
    PassiveWisdomPower().ApplyEffect(stats, 1);
    EXPECT_EQ(stats.MaxMP, 252) << "2.5 rounds to 2";
}

TEST(PassiveSkill, DescriptionsInTheThreeLanguages) {
    // The same passives are asked again after each change of language, so the line must be
    // composed on each call. The first two checks run before any selection and expect Korean.
    testing_support::LanguageWorld world;
    PassiveToughBody tough;
    PassiveDeathsEmbrace embrace;
    // The tooltip shows defence as +2 although the passive lowers AC by 2; the sign is turned for
    // the reader.
    EXPECT_EQ(tough.GetEffectDescription(3), "방어력 +2, 최대 HP +9.0%");
    EXPECT_EQ(tough.GetEffectDescription(0), "미습득");
    world.Select("en");
    EXPECT_EQ(tough.GetEffectDescription(3), "Defense +2, max HP +9.0%");
    EXPECT_EQ(embrace.GetEffectDescription(2), "Magic attack +13.0%, magic resistance +11");
    EXPECT_EQ(embrace.GetEffectDescription(-1), "Not learned");
    world.Select("ja");
    EXPECT_EQ(PassiveWisdomPower().GetEffectDescription(4), "最大MP+4.0%");
    EXPECT_EQ(tough.GetEffectDescription(0), "未習得");
}

TEST(PassiveSkill, EveryPassiveDescribesItselfInEveryLanguage) {
    testing_support::LanguageWorld world;
    for (const std::string& code : testing_support::kLanguageCodes) {
        world.Select(code);
        for (const PassiveCase& c : Cases()) {
            SCOPED_TRACE(code + " " + c.name);
            const std::string line = c.passive->GetEffectDescription(c.level);
            EXPECT_FALSE(line.empty());
            // A brace left in the line would mean that a placeholder of the text was not filled
            // in.
            EXPECT_EQ(line.find('{'), std::string::npos) << line;
        }
    }
}

TEST(PassiveSkill, NextLevelDescribesTheLevelAfterWithoutACap) {
    PassiveHeadshot headshot;
    EXPECT_EQ(headshot.GetNextLevelDescription(0), headshot.GetEffectDescription(1));
    // A negative level counts as not learned, so the next level after -2 is 1 and not -1. At the
    // other end 99 leads to 100, so any maximum level has to be enforced by the caller.
    EXPECT_EQ(headshot.GetNextLevelDescription(-2), headshot.GetEffectDescription(1));
    EXPECT_EQ(headshot.GetNextLevelDescription(3), headshot.GetEffectDescription(4));
    EXPECT_EQ(headshot.GetNextLevelDescription(99), headshot.GetEffectDescription(100));
}

}  // namespace
}  // namespace game
