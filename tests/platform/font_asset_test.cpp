#include "platform/font_asset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace {

using platform::CoverageTableFontSource;
using platform::FontAsset;

constexpr char32_t kGa = U'\uAC00';   // 가
constexpr char32_t kGak = U'\uAC01';  // 각
constexpr char32_t kHiA = U'\u3042';  // あ

std::shared_ptr<CoverageTableFontSource> Coverage(std::vector<CoverageTableFontSource::Entry> entries) {
    return std::make_shared<CoverageTableFontSource>("Test", std::move(entries));
}

TEST(FontAsset, HasCharacterLooksInTheTableThenAddsThenAsksFallbacks) {
    auto korean = std::make_shared<FontAsset>("korean", Coverage({{kGa, 5, 10, 12}, {kGak, 6, 10, 12}}));
    auto japanese = std::make_shared<FontAsset>("japanese", Coverage({{kHiA, 9, 11, 11}}));
    korean->fallbackFontAssetTable = {{}, japanese};  // a missing entry is skipped
    japanese->fallbackFontAssetTable = {korean};            // a loop is asked once

    struct Case {
        const char* name;
        char32_t c;
        bool searchFallbacks;
        bool tryAdd;
        bool expected;
    } cases[] = {
        {"not yet in the table", kGa, false, false, false},
        {"covered by the source, added", kGa, false, true, true},
        {"now in the table", kGa, false, false, true},
        {"in a fallback's source only", kHiA, true, false, false},
        {"added to the fallback", kHiA, true, true, true},
        {"now in the fallback's table", kHiA, true, false, true},
        {"fallbacks not searched", kHiA, false, false, false},
        {"covered nowhere", U'Z', true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(korean->HasCharacter(c.c, c.searchFallbacks, c.tryAdd), c.expected);
    }
    EXPECT_FALSE(korean->characterLookupTable().contains(kHiA));  // the fallback got it, not the asset
    EXPECT_TRUE(japanese->characterLookupTable().contains(kHiA));
}

TEST(FontAsset, AddingDrawsExactlyTheMissingGlyphsIntoTheAtlas) {
    auto source = Coverage({{kGa, 5, 10, 12}, {kGak, 6, 14, 12}, {U'가' + 2, 6, 14, 12}, {U' ', 3, 0, 0}});
    FontAsset font("korean", source, platform::FontAssetSettings{.atlasWidth = 64, .atlasHeight = 64, .padding = 2});

    std::u32string missing;
    EXPECT_FALSE(font.HasCharacters("가각 Z가", &missing));
    EXPECT_EQ(missing, std::u32string({kGa, kGak, U' ', U'Z'}));  // in order, no repeats

    std::u32string stillMissing;
    EXPECT_FALSE(font.TryAddCharacters(missing, &stillMissing));
    EXPECT_EQ(stillMissing, U"Z");
    EXPECT_TRUE(font.HasCharacters(U"가각 "));
    EXPECT_TRUE(font.TryAddCharacters(U"\uAC02"));  // shares glyph 6 with 각: no second drawing

    ASSERT_EQ(font.glyphLookupTable().size(), 3u);
    const platform::FontGlyph& ga = font.glyphLookupTable().at(5);
    const platform::FontGlyph& gak = font.glyphLookupTable().at(6);
    EXPECT_EQ(ga.rect.width, 10);
    EXPECT_EQ(ga.rect.height, 12);
    EXPECT_EQ(font.glyphLookupTable().at(3).rect.width, 0);  // a blank glyph takes no room
    EXPECT_GE(gak.rect.x, ga.rect.x + ga.rect.width + 2 * 2);  // padded, not overlapping
    ASSERT_EQ(font.atlasPages().size(), 1u);
    const platform::FontAtlasPage& page = font.atlasPages()[0];
    EXPECT_EQ(page.pixels[static_cast<std::size_t>(ga.rect.y * page.width + ga.rect.x)], 255);
    EXPECT_EQ(page.pixels[0], 0);  // the padding stays clear
}

TEST(FontAsset, EntriesAreSizedAtOnceAndDrawnAtTheirFirstUse) {
    auto source = Coverage({{kGa, 5, 10, 12}, {kGak, 6, 14, 12}, {U'가' + 2, 6, 14, 12}, {U' ', 3, 0, 0}, {kHiA, 8, 70, 9}});
    FontAsset font("korean", source, platform::FontAssetSettings{.atlasWidth = 64, .atlasHeight = 64, .padding = 2});

    std::u32string missing;
    EXPECT_FALSE(font.TryAddCharacterEntries(U"가각갂 Zあ", &missing));
    EXPECT_EQ(missing, U"Zあ");  // not covered; wider than a page
    EXPECT_EQ(source->RenderCount(), 0);
    EXPECT_TRUE(font.atlasPages().empty());
    EXPECT_TRUE(font.HasCharacters(U"가각갂 "));

    const platform::FontGlyph& sized = font.glyphLookupTable().at(5);
    EXPECT_FALSE(sized.inAtlas);
    EXPECT_EQ(sized.rect.width, 10);  // the size the nickname check reads, before any drawing
    EXPECT_EQ(sized.rect.height, 12);
    EXPECT_FLOAT_EQ(sized.advance, 10.0f);
    EXPECT_TRUE(font.glyphLookupTable().at(3).inAtlas);  // a blank glyph has nothing to draw

    const platform::FontGlyph* ga = font.GlyphToDraw(kGa);
    ASSERT_NE(ga, nullptr);
    EXPECT_TRUE(ga->inAtlas);
    EXPECT_EQ(ga->rect.width, 10);
    EXPECT_EQ(ga->rect.height, 12);
    ASSERT_EQ(font.atlasPages().size(), 1u);
    const platform::FontAtlasPage& page = font.atlasPages()[0];
    EXPECT_EQ(page.pixels[static_cast<std::size_t>(ga->rect.y * page.width + ga->rect.x)], 255);
    EXPECT_EQ(font.GlyphToDraw(kGa), ga);  // drawn once
    EXPECT_EQ(source->RenderCount(), 1);

    EXPECT_NE(font.GlyphToDraw(U' '), nullptr);
    EXPECT_EQ(font.GlyphToDraw(U'Z'), nullptr);
    EXPECT_EQ(source->RenderCount(), 1);

    // Adding draws the glyphs that were only sized; a glyph shared by two characters once.
    EXPECT_TRUE(font.TryAddCharacters(U"각갂가"));
    EXPECT_EQ(source->RenderCount(), 2);
    EXPECT_TRUE(font.glyphLookupTable().at(6).inAtlas);
    EXPECT_GE(font.glyphLookupTable().at(6).rect.x, ga->rect.x + ga->rect.width + 2 * 2);
}

// Glyphs sized apart, in parts and by another source of the same face, make the tables that
// sizing them in the asset makes.
TEST(FontAsset, EntriesSizedElsewhereAreTheEntriesSizedHere) {
    const std::vector<CoverageTableFontSource::Entry> face = {
        {kGa, 5, 10, 12}, {kGak, 6, 14, 12}, {U'가' + 2, 6, 14, 12}, {U' ', 3, 0, 0}, {kHiA, 8, 70, 9}};
    const platform::FontAssetSettings settings{.atlasWidth = 64, .atlasHeight = 64, .padding = 2};
    const std::u32string text = U"가각갂 Zあ가";
    FontAsset here("korean", Coverage(face), settings);
    std::u32string missingHere;
    const bool allHere = here.TryAddCharacterEntries(text, &missingHere);

    FontAsset apart("korean", Coverage(face), settings);
    auto other = Coverage(face);
    std::vector<platform::SizedCharacter> sized = platform::SizeGlyphs(*other, std::u32string_view(text).substr(0, 3), settings.samplingPointSize);
    const std::vector<platform::SizedCharacter> rest = platform::SizeGlyphs(*other, std::u32string_view(text).substr(3), settings.samplingPointSize);
    sized.insert(sized.end(), rest.begin(), rest.end());
    std::u32string missingApart;
    EXPECT_EQ(apart.TryAddSizedCharacterEntries(sized, &missingApart), allHere);

    EXPECT_EQ(missingApart, missingHere);
    ASSERT_EQ(apart.characterLookupTable().size(), here.characterLookupTable().size());
    for (const auto& [unicode, character] : here.characterLookupTable()) {
        EXPECT_EQ(apart.characterLookupTable().at(unicode).glyphIndex, character.glyphIndex);
    }
    ASSERT_EQ(apart.glyphLookupTable().size(), here.glyphLookupTable().size());
    for (const auto& [index, glyph] : here.glyphLookupTable()) {
        SCOPED_TRACE(index);
        const platform::FontGlyph& other = apart.glyphLookupTable().at(index);
        EXPECT_EQ(other.inAtlas, glyph.inAtlas);
        EXPECT_EQ(other.rect.width, glyph.rect.width);
        EXPECT_EQ(other.rect.height, glyph.rect.height);
        EXPECT_FLOAT_EQ(other.advance, glyph.advance);
        EXPECT_FLOAT_EQ(other.bearingY, glyph.bearingY);
    }
    EXPECT_TRUE(apart.atlasPages().empty());
}

TEST(FontAsset, AFullAtlasStartsAPageOrStops) {
    std::vector<CoverageTableFontSource::Entry> entries;
    for (char32_t c = kGa; c < kGa + 8; ++c) entries.push_back({c, static_cast<std::uint32_t>(c - kGa + 1), 14, 14});
    const std::u32string eight(U"\uAC00\uAC01\uAC02\uAC03\uAC04\uAC05\uAC06\uAC07");

    FontAsset paged("paged", Coverage(entries), {.atlasWidth = 32, .atlasHeight = 32, .padding = 1});
    EXPECT_TRUE(paged.TryAddCharacters(eight));
    EXPECT_EQ(paged.atlasPages().size(), 2u);  // four 16 × 16 cells a page
    EXPECT_EQ(paged.glyphLookupTable().at(5).atlasIndex, 1);

    FontAsset single("single", Coverage(entries),
                     {.atlasWidth = 32, .atlasHeight = 32, .padding = 1, .multiAtlasPages = false});
    std::u32string missing;
    EXPECT_FALSE(single.TryAddCharacters(eight, &missing));
    EXPECT_EQ(missing.size(), 4u);

    // Sized entries fit a page each; only drawing finds the page full, and leaves the entry sized.
    FontAsset sized("sized", Coverage(entries),
                    {.atlasWidth = 32, .atlasHeight = 32, .padding = 1, .multiAtlasPages = false});
    EXPECT_TRUE(sized.TryAddCharacterEntries(eight));
    for (char32_t c : eight.substr(0, 4)) EXPECT_NE(sized.GlyphToDraw(c), nullptr);
    EXPECT_EQ(sized.GlyphToDraw(eight[4]), nullptr);
    EXPECT_FALSE(sized.glyphLookupTable().at(5).inAtlas);
    EXPECT_EQ(sized.glyphLookupTable().at(5).rect.width, 14);
    missing.clear();
    EXPECT_FALSE(sized.TryAddCharacters(eight, &missing));
    EXPECT_EQ(missing.size(), 4u);

    FontAsset frozen("static", Coverage(entries), {.mode = platform::AtlasPopulationMode::Static});
    EXPECT_FALSE(frozen.HasCharacter(kGa, false, true));
    EXPECT_FALSE(frozen.TryAddCharacterEntries(eight));
    EXPECT_TRUE(frozen.glyphLookupTable().empty());
}

TEST(FontAsset, AuthoredTablesAreReportedAsTheyStand) {
    // An editor-made asset can hold a character whose glyph index is 0 or whose glyph is empty;
    // the table answers for them as they are, for callers that check glyphs themselves.
    FontAsset font("authored", nullptr);
    font.SetCharacterEntry(kGa, 0);
    font.SetCharacterEntry(kGak, 7);
    font.SetGlyphEntry(platform::FontGlyph{.index = 7, .rect = {0, 0, 0, 12}});
    EXPECT_TRUE(font.HasCharacter(kGa));
    EXPECT_EQ(font.characterLookupTable().at(kGa).glyphIndex, 0u);
    EXPECT_EQ(font.glyphLookupTable().at(7).rect.width, 0);
    EXPECT_FALSE(font.HasCharacter(kHiA, true, true));  // no source: nothing can be added
}

// A glyph measured without drawing has the box that drawing it gives.
void ExpectMeasuredAsDrawn(platform::FontSource& source, std::uint32_t glyphIndex, int pixelSize) {
    SCOPED_TRACE(testing::Message() << "glyph " << glyphIndex);
    platform::GlyphMetrics measured;
    platform::GlyphImage drawn;
    ASSERT_TRUE(source.MeasureGlyph(glyphIndex, pixelSize, measured));
    ASSERT_TRUE(source.RenderGlyph(glyphIndex, pixelSize, drawn));
    EXPECT_EQ(measured.width, drawn.width);
    EXPECT_EQ(measured.height, drawn.height);
    EXPECT_EQ(measured.bearingX, drawn.bearingX);
    EXPECT_EQ(measured.bearingY, drawn.bearingY);
    EXPECT_EQ(measured.advance, drawn.advance);
}

// A tiny bitmap font in BDF, the plain-text format FreeType reads, so the FreeType path is
// tested without any system font.
void WriteBdfFont(const std::filesystem::path& file) {
    auto glyph = [](const char* name, int code, int width) {
        std::string g = std::string("STARTCHAR ") + name + "\nENCODING " + std::to_string(code) +
                        "\nSWIDTH 500 0\nDWIDTH 8 0\n";
        if (width == 0) return g + "BBX 0 0 0 0\nBITMAP\nENDCHAR\n";
        g += "BBX 8 8 0 0\nBITMAP\n";
        for (int i = 0; i < 8; ++i) g += "FF\n";
        return g + "ENDCHAR\n";
    };
    std::ofstream out(file);
    out << "STARTFONT 2.1\nFONT -test-tiny-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
           "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 5\nFAMILY_NAME \"Tiny\"\nFONT_ASCENT 8\nFONT_DESCENT 0\n"
           "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 3\n"
        << glyph("space", 0x20, 0) << glyph("A", 0x41, 8) << glyph("uniAC00", 0xAC00, 8) << "ENDFONT\n";
}

TEST(FreeTypeFontSource, ReadsCoverageAndDrawsGlyphsFromAFontFile) {
    testing_support::TempDir dir;
    const auto file = dir / "tiny.bdf";
    WriteBdfFont(file);
    std::string error;
    std::shared_ptr<platform::FontSource> source = platform::FreeTypeFontSource::Open(file, 0, &error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->FamilyName(), "Tiny");
    EXPECT_NE(source->GlyphIndexOf(kGa), 0u);
    EXPECT_EQ(source->GlyphIndexOf(kGak), 0u);

    FontAsset font("tiny", source, {.padding = 1});
    std::u32string missing;
    EXPECT_FALSE(font.TryAddCharacters("A가각 ", &missing));
    EXPECT_EQ(missing, U"각");
    const auto& ga = font.glyphLookupTable().at(font.characterLookupTable().at(kGa).glyphIndex);
    EXPECT_EQ(ga.rect.width, 8);
    EXPECT_EQ(ga.rect.height, 8);
    EXPECT_FLOAT_EQ(ga.advance, 8.0f);
    const auto& page = font.atlasPages().at(0);
    EXPECT_EQ(page.pixels[static_cast<std::size_t>(ga.rect.y * page.width + ga.rect.x)], 255);
    ExpectMeasuredAsDrawn(*source, source->GlyphIndexOf(kGa), 36);
    ExpectMeasuredAsDrawn(*source, source->GlyphIndexOf(U' '), 36);

    EXPECT_EQ(platform::FreeTypeFontSource::Open(dir / "absent.ttf", 0, &error), nullptr);
    EXPECT_NE(error.find("absent.ttf"), std::string::npos);
}

TEST(FreeTypeFontSource, TheInstalledGameFontsCoverTheirScripts) {
    struct Case {
        const char* file;
        std::u32string covered;
    } cases[] = {{platform::SystemFontFiles::Hangul, U"가나다힣"}, {platform::SystemFontFiles::Japanese, U"あア漢"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!std::filesystem::exists(c.file)) GTEST_SKIP() << c.file << " is not installed";
        auto source = platform::FreeTypeFontSource::Open(c.file);
        ASSERT_TRUE(source);
        for (char32_t covered : c.covered) ExpectMeasuredAsDrawn(*source, source->GlyphIndexOf(covered), 36);
        FontAsset font("system", std::move(source));
        EXPECT_TRUE(font.TryAddCharacters(c.covered));
        for (const auto& [index, glyph] : font.glyphLookupTable()) EXPECT_GT(glyph.rect.width, 0);
    }
}

}  // namespace
