// The screens' shared texts.
#include <gtest/gtest.h>

#include <string>

#include "ui/screen_texts.h"

namespace {

TEST(ScreenTexts, EveryTranslatedTextHasAllThreeLanguages) {
    // The trace names the entry by its default text, so a failure inside the loop shows which one
    // lacks a language.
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
    // 3,824,468,992 is above 2,147,483,647, the largest signed 32-bit value, so an amount narrowed
    // to int would lose these digits.
    EXPECT_EQ(FormatAmount(3824468992), "3,824,468,992") << "costs past 32 bits";
    EXPECT_EQ(FormatPercent(50.0f), "50.00%");
    // The third decimal rounds up, and a value over 100 is not clamped.
    EXPECT_EQ(FormatPercent(116.66666f), "116.67%");
    EXPECT_EQ(FormatLevel(12), "Lv.12");
    EXPECT_EQ(FormatRateLine("Success rate", 8.0f), "Success rate: 8.00%");
}

}  // namespace
