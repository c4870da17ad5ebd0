// Colour conversions for rich-text markup.
#include "engine/color.h"

#include <gtest/gtest.h>

TEST(Color, HtmlStringsRoundComponentsHalfToEven) {
    EXPECT_EQ(engine::Color(1.0f, 0.0f, 0.5f).ToHtmlStringRGB(), "FF0080");  // 127.5 rounds to 128
    EXPECT_EQ(engine::Color::FromBytes(18, 52, 86, 120).ToHtmlStringRGBA(), "12345678");
    EXPECT_EQ(engine::Color(2.0f, -1.0f, 0.0f, 0.0f).ToHtmlStringRGBA(), "FF000000");  // clamped
}
