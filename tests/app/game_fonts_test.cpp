// The game's font assets as the program makes them: the nickname font holds the common syllables
// sized from the start, and draws each the first time it is drawn.
#include "app/game_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/font_source.h"
#include "startup/nickname_validator.h"

namespace {

using platform::FontGlyph;

class GameFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(platform::SystemFontFiles::Hangul)) {
            GTEST_SKIP() << platform::SystemFontFiles::Hangul << " is not installed";
        }
        ASSERT_TRUE(fonts.nickname);
    }

    app::GameFonts fonts = app::GameFonts::Load();
};

// The first code point whose glyph differs between the two, or none.
std::string FirstDifference(const FontGlyph& sized, const FontGlyph& drawn, char32_t unicode) {
    if (sized.rect.width == drawn.rect.width && sized.rect.height == drawn.rect.height && sized.width == drawn.width &&
        sized.height == drawn.height && sized.bearingX == drawn.bearingX && sized.bearingY == drawn.bearingY &&
        sized.advance == drawn.advance) {
        return {};
    }
    return fmt::format("U+{:04X}", static_cast<unsigned>(unicode));
}

TEST_F(GameFontsTest, TheCommonSyllablesAreSizedAtStartAndDrawnAtFirstUseAsSized) {
    platform::FontAsset& font = *fonts.nickname;
    EXPECT_EQ(fonts.problems, std::vector<std::string>{});
    EXPECT_EQ(font.characterLookupTable().size(), 2350u);
    EXPECT_TRUE(font.atlasPages().empty());  // nothing drawn before the first frame

    std::string firstDifference;
    int inAtlasAtStart = 0;
    int notDrawn = 0;
    for (const auto& [unicode, character] : font.characterLookupTable()) {
        const FontGlyph sized = font.glyphLookupTable().at(character.glyphIndex);
        inAtlasAtStart += sized.inAtlas ? 1 : 0;
        const FontGlyph* drawn = font.GlyphToDraw(unicode);
        if (drawn == nullptr || !drawn->inAtlas) {
            ++notDrawn;
            continue;
        }
        if (firstDifference.empty()) firstDifference = FirstDifference(sized, *drawn, unicode);
    }
    EXPECT_EQ(inAtlasAtStart, 0);
    EXPECT_EQ(notDrawn, 0);
    EXPECT_EQ(firstDifference, "") << "a syllable is drawn at another size than it was given at start";
    EXPECT_FALSE(font.atlasPages().empty());
}

TEST_F(GameFontsTest, TheNicknameCheckAnswersAsIfEverySyllableHadBeenDrawnAtStart) {
    // The same font with every common syllable drawn into the atlas at once, and the same fallbacks.
    auto source = platform::FreeTypeFontSource::Open(platform::SystemFontFiles::Hangul);
    ASSERT_TRUE(source);
    platform::FontAsset drawnAtStart("drawn", std::move(source));
    std::u32string common;
    for (const auto& [unicode, character] : fonts.nickname->characterLookupTable()) common.push_back(unicode);
    ASSERT_TRUE(drawnAtStart.TryAddCharacters(common));
    drawnAtStart.fallbackFontAssetTable = fonts.nickname->fallbackFontAssetTable;

    int drawable = 0;
    for (char32_t c = game::NicknameValidator::kHangulFirst; c <= game::NicknameValidator::kHangulLast; ++c) {
        const bool answer = game::NicknameValidator::FontCanDraw(*fonts.nickname, c);
        ASSERT_EQ(answer, game::NicknameValidator::FontCanDraw(drawnAtStart, c)) << fmt::format("U+{:04X}", static_cast<unsigned>(c));
        drawable += answer ? 1 : 0;
    }
    EXPECT_GE(drawable, 2350);
}

}  // namespace
