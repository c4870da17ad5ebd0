// Item-tooltip texts of the set effects: argument order per language, the proc skill's parts.
#include "rules/set_effects.h"

#include <gtest/gtest.h>

#include "rules/skill_data.h"
#include "support/language_world.h"

namespace game {
namespace {

// Only the bonus and the duration are set, so the 5 stacks come from the effect's defaults. Korean
// and Japanese put the duration before the bonus and English puts it after, so a shared pattern
// must place its numbers per language. Whole numbers lose their decimals: 4.0 prints as 4, while
// 2.5 stays 2.5.
TEST(SetEffects, CritAttackSpeedOrdersItsNumbersPerLanguage) {
    testing_support::LanguageWorld world;
    SetEffectCritAttackSpeed effect;
    effect.attackSpeedBonus = 4.0f;
    effect.duration = 2.5f;
    EXPECT_EQ(effect.GetDescription(), "치명타 시 2.5초 동안 공격 속도 +4% (최대 5회 중첩)");
    world.Select("en");
    EXPECT_EQ(effect.GetDescription(), "Critical hits grant +4% attack speed for 2.5s (stacks up to 5 times)");
    world.Select("ja");
    EXPECT_EQ(effect.GetDescription(), "クリティカル時、2.5秒間攻撃速度+4%（最大5回重複）");
}

TEST(SetEffects, CriticalProcNamesItsSkill) {
    testing_support::LanguageWorld world;
    // The 25% is the default chance, as the test does not set it.
    SetEffectCriticalProc effect;
    EXPECT_EQ(effect.GetDescription(), "치명타 시 25% 확률로 스킬 발동") << "no skill";

    auto meteor = std::make_shared<SkillData>();
    meteor->skillName = "메테오";
    meteor->skillNameEn = "Meteor";
    meteor->elementType = ElementType::Fire;
    meteor->damageType = SkillDamageType::Magic;
    // The effect shares this skill object, so the later edits through meteor show up in its text
    // without assigning it again.
    effect.procSkillData = meteor;
    effect.procSkillLevel = 3;
    effect.procCooldown = 8.0f;
    EXPECT_EQ(effect.GetDescription(), "치명타 시 25% 확률로 화염 마법 [메테오] Lv.3 발동 (재사용 대기 8초)");
    world.Select("en");
    EXPECT_EQ(effect.GetDescription(), "25% chance on critical hit to cast Fire magic Meteor Lv.3 (cooldown 8s)");

    // damageType stays Magic, yet the text drops the word for it.
    meteor->elementType = ElementType::None;
    meteor->skillType = SkillType::Passive;
    effect.procCooldown = 0.0f;
    world.Select("ja");
    EXPECT_EQ(effect.GetDescription(), "クリティカル時25%の確率で「메테오」Lv.3を発動")
        << "no element, no damage kind for a passive, no cooldown, the default name without a Japanese one";
}

}  // namespace
}  // namespace game
