// Skill tooltip texts in the three languages.
#include "rules/skill_text_utility.h"

#include <gtest/gtest.h>

#include "rules/skill_data.h"
#include "rules/skill_instance.h"
#include "rules/stats.h"
#include "support/language_world.h"

namespace game {
namespace {

using testing_support::LanguageWorld;

// The constructor takes STR first and WIS last. None and a number outside the enumeration read as
// 0, so scaling with them adds nothing.
TEST(SkillTextUtility, AttributeLookup) {
    const Stats stats(1, 2, 3, 4, 5);
    EXPECT_EQ(SkillTextUtility::GetStatValue(stats, StatType::STR), 1);
    EXPECT_EQ(SkillTextUtility::GetStatValue(stats, StatType::WIS), 5);
    EXPECT_EQ(SkillTextUtility::GetStatValue(stats, StatType::None), 0);
    EXPECT_EQ(SkillTextUtility::GetStatValue(stats, static_cast<StatType>(9)), 0);
}

// A lookup tries the name in the selected language, then the enumeration's own name, then the bare
// number for a value that has no name.
TEST(SkillTextUtility, NamesPerLanguageAndEnumerationNamesOtherwise) {
    LanguageWorld world;
    EXPECT_EQ(SkillTextUtility::GetStatDisplayName(StatType::INT), "지능");
    EXPECT_EQ(SkillTextUtility::GetElementDisplayName(ElementType::Fire), "화염");
    EXPECT_EQ(SkillTextUtility::GetSkillTypeText(SkillType::Passive), "패시브");
    world.Select("en");
    EXPECT_EQ(SkillTextUtility::GetStatDisplayName(StatType::INT), "INT");
    EXPECT_EQ(SkillTextUtility::GetElementDisplayName(ElementType::Ice), "Ice");
    EXPECT_EQ(SkillTextUtility::GetSkillTypeText(SkillType::Active), "Active");
    world.Select("ja");
    EXPECT_EQ(SkillTextUtility::GetStatDisplayName(StatType::DEX), "敏捷");
    EXPECT_EQ(SkillTextUtility::GetElementDisplayName(ElementType::Chaos), "混沌");

    // Japanese is still selected here, so these results show the fallbacks and not the English
    // texts.
    EXPECT_EQ(SkillTextUtility::GetStatDisplayName(StatType::None), "None") << "not translated";
    EXPECT_EQ(SkillTextUtility::GetStatDisplayName(static_cast<StatType>(8)), "8");
    EXPECT_EQ(SkillTextUtility::GetElementDisplayName(static_cast<ElementType>(7)), "7");
    EXPECT_EQ(SkillTextUtility::GetSkillTypeText(static_cast<SkillType>(2)), "2");

    // Colours are looked up by type, and an unknown type gets white.
    EXPECT_EQ(SkillTextUtility::GetSkillTypeColor(SkillType::Active), "#FF8000");
    EXPECT_EQ(SkillTextUtility::GetSkillTypeColor(SkillType::Passive), "#3366FF");
    EXPECT_EQ(SkillTextUtility::GetSkillTypeColor(static_cast<SkillType>(2)), "#FFFFFF");
}

// The value arrives ready calculated, and the skill supplies only its value type. A Multiplier is
// a fraction and is multiplied by 100, so 1.5 reads 150%, while PercentageMax already holds
// percent, so 20 reads 20%. Mixing up the two scales would be wrong by a factor of 100.
TEST(SkillTextUtility, EffectTextByValueType) {
    LanguageWorld world;
    SkillData skill;
    skill.valueType = SkillValueType::Multiplier;
    EXPECT_EQ(SkillTextUtility::GetSkillEffectDescription(skill, 1.5f), "공격력의 150%");
    world.Select("en");
    EXPECT_EQ(SkillTextUtility::GetSkillEffectDescription(skill, 1.5f), "150% of attack");
    skill.valueType = SkillValueType::PercentageMax;
    EXPECT_EQ(SkillTextUtility::GetSkillEffectDescription(skill, 20.0f), "20% of maximum");
    skill.valueType = SkillValueType::BuffValue;
    EXPECT_EQ(SkillTextUtility::GetSkillEffectDescription(skill, 12.5f), "+12.5");
    // An unknown value type still prints its number, without sign or unit.
    skill.valueType = static_cast<SkillValueType>(5);
    EXPECT_EQ(SkillTextUtility::GetSkillEffectDescription(skill, 3.25f), "3.25");
    world.Select("ja");
    skill.valueType = SkillValueType::PercentageMax;
    EXPECT_EQ(SkillTextUtility::GetSkillEffectDescription(skill, 20.0f), "最大値の20%");
}

// The number is 10 + 1.5 * (level - 1): 13 at level 3 and 11.5 at level 2. The DEX scaling is set
// to show that it leaves the text unchanged.
TEST(SkillTextUtility, BuffTextHasNoScalingOrCap) {
    LanguageWorld world;
    SkillData skill;
    skill.baseValue = 10.0f;
    skill.valuePerLevel = 1.5f;
    skill.statScaling = 1.0f;
    skill.scalingStat = StatType::DEX;
    EXPECT_EQ(SkillTextUtility::GetBuffDescription(skill, BuffType::Evasion, 3), "회피율 +13");
    world.Select("en");
    EXPECT_EQ(SkillTextUtility::GetAreaBuffFullDescription(skill, BuffType::Evasion, 2), "Evasion +11.5");
    // A buff type without a name of its own gets a general word, so the line still reads well.
    EXPECT_EQ(SkillTextUtility::GetBuffDescription(skill, static_cast<BuffType>(1), 1), "Buff +10");
}

TEST(SkillTextUtility, ScalingTextNumbersAndJoiningPerLanguage) {
    LanguageWorld world;
    SkillData skill;
    skill.scalingStat = StatType::INT;
    struct Case {
        float scaling;
        const char* number;
    };
    for (const Case& c : {Case{0.5f, "50"}, Case{0.0125f, "1.25"}, Case{0.005f, "0.5"}, Case{1.0f, "100"}}) {
        SCOPED_TRACE(c.number);
        skill.statScaling = c.scaling;
        // The text starts as a std::string because + cannot join two plain character pointers.
        EXPECT_EQ(SkillTextUtility::GetStatBonusDescription(skill), std::string("지능의 ") + c.number + "% 추가");
    }
    skill.statScaling = 0.5f;
    world.Select("en");
    EXPECT_EQ(SkillTextUtility::GetStatBonusDescription(skill), "Scales with 50% of INT");
    world.Select("ja");
    EXPECT_EQ(SkillTextUtility::GetStatBonusDescription(skill), "知力の50%分追加");

    // No scaling gives no text at all rather than an empty string, so a caller must check the
    // optional before using it. The factor is restored before the attribute is removed, so each of
    // the two causes is tested alone.
    skill.statScaling = 0.0f;
    EXPECT_EQ(SkillTextUtility::GetStatBonusDescription(skill), std::nullopt);
    skill.statScaling = 0.5f;
    skill.scalingStat = StatType::None;
    EXPECT_EQ(SkillTextUtility::GetStatBonusDescription(skill), std::nullopt);
}

// At level 3 the skill is worth 20 + 2 * 2 = 24. PercentageMax prints that as 24%, while
// Multiplier treats it as a factor and prints 2400%. BuffValue prints no number, only the pool
// chosen by isHP.
TEST(SkillTextUtility, RecoveryTextPerValueTypeAndLanguage) {
    LanguageWorld world;
    auto skill = std::make_shared<SkillData>();
    skill->baseValue = 20.0f;
    skill->valuePerLevel = 2.0f;
    skill->valueType = SkillValueType::PercentageMax;
    // The instance is const but shares the skill object, so a change to valueType through skill in
    // the loop below reaches its texts.
    const SkillInstance instance(skill, 3);

    struct Case {
        const char* code;
        SkillValueType type;
        bool isHP;
        const char* text;
    };
    // The rows mix languages and value types, and the expected text doubles as the trace label.
    const Case cases[] = {
        {"ko", SkillValueType::PercentageMax, true, "최대 HP의 24% 회복"},
        {"en", SkillValueType::PercentageMax, false, "Restores 24% of max MP"},
        {"ja", SkillValueType::PercentageMax, true, "最大HPの24%回復"},
        {"ko", SkillValueType::Multiplier, true, "마법 공격력의 2400% 회복"},
        {"en", SkillValueType::Multiplier, true, "Restores 2400% of magic attack"},
        {"ko", SkillValueType::BuffValue, false, "MP 회복"},
        {"en", SkillValueType::BuffValue, true, "Restores HP"},
        {"ja", SkillValueType::BuffValue, false, "MPを回復"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        world.Select(c.code);
        skill->valueType = c.type;
        // The second argument is null in every call here, so the numbers come from the skill and
        // its level alone.
        EXPECT_EQ(SkillTextUtility::GetRecoveryDescription(instance, nullptr, c.isHP), c.text);
    }
    // An instance without a skill gives an empty text instead of failing.
    EXPECT_EQ(SkillTextUtility::GetRecoveryDescription(SkillInstance(nullptr, 1), nullptr, true), "");
}

}  // namespace
}  // namespace game
