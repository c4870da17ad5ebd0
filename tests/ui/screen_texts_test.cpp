// The screens' shared texts and the field-name rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/language_world.h"
#include "ui/field_names.h"
#include "ui/screen_texts.h"

namespace {

TEST(ScreenTexts, EveryTranslatedTextHasAllThreeLanguages) {
    for (const game::LocalizedText& text : game::screen_texts::All()) {
        SCOPED_TRACE(std::string(text.defaultText));
        EXPECT_FALSE(text.defaultText.empty());
        EXPECT_FALSE(text.english.empty());
        EXPECT_FALSE(text.japanese.empty());
    }
}

TEST(ScreenTexts, TheSharedFormats) {
    using namespace game::screen_texts;
    EXPECT_EQ(FormatAmount(0), "0");
    EXPECT_EQ(FormatAmount(3824468992), "3,824,468,992") << "costs past 32 bits";
    EXPECT_EQ(FormatPercent(50.0f), "50.00%");
    EXPECT_EQ(FormatPercent(116.66666f), "116.67%");
    EXPECT_EQ(FormatLevel(12), "Lv.12");
    EXPECT_EQ(FormatRateLine("Success rate", 8.0f), "Success rate: 8.00%");
}

TEST(FieldNames, TheNameFollowsTheLanguageAndAnEmptyTranslationFallsBack) {
    testing_support::LanguageWorld languages;
    const game::FieldNames meadow{"초원", "Meadow", ""};
    const struct {
        std::optional<std::string> code;
        const char* shown;
    } cases[] = {
        {std::nullopt, "초원"}, {"ko", "초원"}, {"en", "Meadow"}, {"ja", "초원"}, {"fr", "초원"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or("none"));
        languages.Select(c.code);
        EXPECT_EQ(game::GetLocalizedFieldName(&meadow, "-"), c.shown);
    }
    const game::FieldNames cave{"동굴", "", "洞窟"};
    languages.Select("en");
    EXPECT_EQ(game::GetLocalizedFieldName(&cave, "-"), "동굴") << "an empty English name shows the default one";
    languages.Select("ja");
    EXPECT_EQ(game::GetLocalizedFieldName(&cave, "-"), "洞窟");
    EXPECT_EQ(game::GetLocalizedFieldName<game::FieldNames>(nullptr, "no field"), "no field");
}

}  // namespace
