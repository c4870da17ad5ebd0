// Level-effect tooltip lines: names and suffixes per language, the next-level and comparison
// branches and the cap marker.
#include "rules/skill_level_effect.h"

#include <gtest/gtest.h>

#include "support/language_world.h"

namespace game {
namespace {

using platform::TextLanguage;

// The shared sample effect is worth 1.0, 1.5, 2.0 and 2.5 at levels 1 to 4. Its authored name
// differs from the built-in Korean one, so a text shows which of the two was used. decimalPlaces
// keeps its default, which prints one decimal.
SkillLevelEffect Stun() {
    SkillLevelEffect effect;
    effect.effectType = SkillLevelEffectType::StunDuration;
    effect.baseValue = 1.0f;
    effect.valuePerLevel = 0.5f;
    effect.unitSuffix = "초";
    effect.displayName = "스턴";
    return effect;
}

// The default language prefers the authored name and falls back to the built-in one. English and
// Japanese prefer the built-in name, then the authored one, then kDefaultText.
TEST(SkillLevelEffect, NamesAndSuffixesPerLanguage) {
    SkillLevelEffect effect = Stun();
    EXPECT_EQ(effect.GetEffectDisplayName(TextLanguage::Default), "스턴") << "the authored name";
    EXPECT_EQ(effect.GetEffectDisplayName(TextLanguage::English), "Stun Duration") << "never the authored name";
    EXPECT_EQ(effect.GetEffectDisplayName(TextLanguage::Japanese), "スタン時間");
    effect.displayName.clear();
    EXPECT_EQ(effect.GetEffectDisplayName(TextLanguage::Default), "기절 시간");

    // displayName is still empty at this point, so neither source has a name and the last fallback
    // shows.
    effect.effectType = SkillLevelEffectType::None;
    EXPECT_EQ(effect.GetEffectDisplayName(TextLanguage::English), SkillLevelEffect::kDefaultText);
    effect.displayName = "특수";
    EXPECT_EQ(effect.GetEffectDisplayName(TextLanguage::English), "특수") << "no built-in name for None";
    // A number outside the enumeration is handled like None.
    effect.effectType = static_cast<SkillLevelEffectType>(40);
    EXPECT_EQ(effect.GetEffectDisplayName(TextLanguage::Japanese), "특수");

    struct Case {
        const char* suffix;
        TextLanguage language;
        const char* shown;
    };
    // Only the two Korean units are translated; other suffixes, the empty one included, pass
    // through unchanged. The English " hits" carries its own leading space because the suffix is
    // joined directly to the number.
    const Case cases[] = {
        {"초", TextLanguage::Default, "초"},  {"초", TextLanguage::English, "s"},
        {"초", TextLanguage::Japanese, "秒"}, {"회", TextLanguage::English, " hits"},
        {"회", TextLanguage::Japanese, "回"}, {"%", TextLanguage::English, "%"},
        {"pt", TextLanguage::Japanese, "pt"}, {"", TextLanguage::English, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        effect.unitSuffix = c.suffix;
        EXPECT_EQ(effect.GetUnitSuffixText(c.language), c.shown);
    }
}

// The second argument is the next level, and -1 asks for none. The green part needs a next level
// above the current one and a value that really differs.
TEST(SkillLevelEffect, TooltipShowsTheNextLevelOnlyWhenTheValueMoves) {
    testing_support::LanguageWorld world;
    SkillLevelEffect effect = Stun();
    EXPECT_EQ(effect.GetTooltipText(3, -1), "스턴: 2.0초");
    EXPECT_EQ(effect.GetTooltipText(3, 4), "스턴: 2.0초 <color=#00FF00>→ 2.5초</color>");
    EXPECT_EQ(effect.GetTooltipText(4, 3), "스턴: 2.5초") << "no next level below the current one";

    // Level 3 is worth 1.001 and level 4 is worth 1.0015. Without a tolerance the line would show
    // an arrow from 1.0 to 1.0.
    effect.valuePerLevel = 0.0005f;
    EXPECT_EQ(effect.GetTooltipText(3, 4), "스턴: 1.0초") << "a change of 0.0005 does not count";

    world.Select("en");
    effect.valuePerLevel = 0.5f;
    effect.decimalPlaces = 2;
    EXPECT_EQ(effect.GetTooltipText(1, 2), "Stun Duration: 1.00s <color=#00FF00>→ 1.50s</color>");
    // Level 2 is worth 1.5, which is rounded to 2 rather than cut to 1.
    effect.decimalPlaces = 0;
    world.Select("ja");
    EXPECT_EQ(effect.GetTooltipText(2, -1), "スタン時間: 2秒");
}

// Reaching the cap already counts as capped: level 3 is 1 + 0.5 * 2 = 2.0, exactly the maximum.
// GetTooltipText marks only the current value, so its next value of 2.0 carries no marker, while
// GetTooltipTextWithComparison marks that one too.
TEST(SkillLevelEffect, TheCapMarkerFollowsACappedValue) {
    testing_support::LanguageWorld world;
    world.Select("en");
    SkillLevelEffect effect = Stun();
    effect.useMaxValue = true;
    effect.maxValue = 2.0f;
    EXPECT_EQ(effect.GetTooltipText(3, -1), "Stun Duration: 2.0s (MAX)");
    EXPECT_EQ(effect.GetTooltipText(2, 3), "Stun Duration: 1.5s <color=#00FF00>→ 2.0s</color>");
    // Uncapped, level 4 would be 2.5. The cap makes both levels 2.0, so there is no change to
    // show.
    EXPECT_EQ(effect.GetTooltipTextWithComparison(3, 4), "Stun Duration: 2.0s (MAX)") << "both capped";
    EXPECT_EQ(effect.GetTooltipTextWithComparison(2, 3), "Stun Duration: 1.5s <color=#00FF00>→ 2.0s (MAX)</color>");
    world.Select("ja");
    // The raw value at level 5 is 3.0, and the line shows the capped 2.0.
    EXPECT_EQ(effect.GetTooltipText(5, -1), "スタン時間: 2.0秒 (最大)");
}

TEST(SkillLevelEffect, ComparisonMarksARiseAFallAndNoChange) {
    testing_support::LanguageWorld world;
    SkillLevelEffect effect = Stun();
    // Without an authored name the Korean lines use the built-in one.
    effect.displayName.clear();
    EXPECT_EQ(effect.GetTooltipTextWithComparison(1, 2), "기절 시간: 1.0초 <color=#00FF00>→ 1.5초</color>");
    EXPECT_EQ(effect.GetTooltipTextWithComparison(2, 2), "기절 시간: 1.5초") << "not above the current level";

    // Level 2 now drops from 1.0 to 0.5. A fall uses a down arrow and has no colour tag.
    effect.valuePerLevel = -0.5f;
    EXPECT_EQ(effect.GetTooltipTextWithComparison(1, 2), "기절 시간: 1.0초 ↓ 0.5초");
    effect.effectType = SkillLevelEffectType::None;
    effect.displayName = "특수";
    EXPECT_EQ(effect.GetTooltipTextWithComparison(1, 2), "특수: 1.0초 <color=#00FF00>→ 0.5초</color>")
        << "None shows a fall as a rise";

    // With no growth both levels are worth 1.0, so the arrow is left out even though level 3 is
    // above level 1.
    effect.valuePerLevel = 0.0f;
    EXPECT_EQ(effect.GetTooltipTextWithComparison(1, 3), "특수: 1.0초");
}

}  // namespace
}  // namespace game
