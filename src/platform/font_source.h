// Where a font asset takes its glyphs from: a font file read through FreeType, or a small
// coverage table that stands for one in tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The Debian font files the game's font assets are made from (installed by
// scripts/install-deps.sh): Hangul from fonts-nanum, Japanese from fonts-ipafont-gothic.
struct SystemFontFiles {
    static constexpr const char* Hangul = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    static constexpr const char* HangulBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
    static constexpr const char* Japanese = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
};

// A glyph's box at the asset's size, in pixels: the width × height its bitmap fills (0 for a
// blank glyph such as a space), its bearings and its advance.
struct GlyphMetrics {
    int width = 0;
    int height = 0;
    float bearingX = 0.0f;
    float bearingY = 0.0f;
    float advance = 0.0f;
};

// One glyph drawn: its metrics and an 8-bit coverage bitmap of width × height (row-major; empty
// for a blank glyph).
struct GlyphImage : GlyphMetrics {
    std::vector<std::uint8_t> pixels;
};

class FontSource {
public:
    virtual ~FontSource() = default;
    [[nodiscard]] virtual const std::string& FamilyName() const = 0;
    // The glyph that draws `codePoint`; 0 when the font does not cover it.
    [[nodiscard]] virtual std::uint32_t GlyphIndexOf(char32_t codePoint) const = 0;
    // The box a glyph's bitmap will fill at `pixelSize`, without drawing it (the same box
    // `RenderGlyph` then draws); false when the glyph cannot be loaded.
    virtual bool MeasureGlyph(std::uint32_t glyphIndex, int pixelSize, GlyphMetrics& out) = 0;
    // Draws a glyph at `pixelSize`; false when it cannot be drawn.
    virtual bool RenderGlyph(std::uint32_t glyphIndex, int pixelSize, GlyphImage& out) = 0;
};

// A font file (TrueType, OpenType, BDF, PCF: whatever FreeType reads), with its Unicode map.
class FreeTypeFontSource final : public FontSource {
public:
    // Null, with `error` filled, when the file cannot be read as a font with a Unicode map.
    static std::unique_ptr<FreeTypeFontSource> Open(const std::filesystem::path& file, int faceIndex = 0,
                                                    std::string* error = nullptr);
    ~FreeTypeFontSource() override;
    FreeTypeFontSource(const FreeTypeFontSource&) = delete;
    FreeTypeFontSource& operator=(const FreeTypeFontSource&) = delete;

    [[nodiscard]] const std::string& FamilyName() const override { return family; }
    [[nodiscard]] std::uint32_t GlyphIndexOf(char32_t codePoint) const override;
    bool MeasureGlyph(std::uint32_t glyphIndex, int pixelSize, GlyphMetrics& out) override;
    bool RenderGlyph(std::uint32_t glyphIndex, int pixelSize, GlyphImage& out) override;

private:
    FreeTypeFontSource() = default;
    // Loads the glyph into the face's slot at `pixelSize`, drawn or not.
    bool LoadGlyph(std::uint32_t glyphIndex, int pixelSize, bool render);
    struct Handles;
    std::unique_ptr<Handles> handles;
    std::string family;
};

// A font given as a table of covered code points, each with its glyph and box size. Glyphs are
// drawn as solid boxes.
class CoverageTableFontSource final : public FontSource {
public:
    struct Entry {
        char32_t codePoint = 0;
        std::uint32_t glyphIndex = 0;
        int width = 0;
        int height = 0;
    };
    CoverageTableFontSource(std::string familyName, std::vector<Entry> entries);

    [[nodiscard]] const std::string& FamilyName() const override { return family; }
    [[nodiscard]] std::uint32_t GlyphIndexOf(char32_t codePoint) const override;
    bool MeasureGlyph(std::uint32_t glyphIndex, int pixelSize, GlyphMetrics& out) override;
    bool RenderGlyph(std::uint32_t glyphIndex, int pixelSize, GlyphImage& out) override;

    // How many glyphs were drawn: tests count the drawing a change saves.
    [[nodiscard]] int RenderCount() const { return renders; }

private:
    std::string family;
    std::vector<Entry> entries;
    int renders = 0;
};

}  // namespace platform
