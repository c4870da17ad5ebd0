// A font asset as text rendering uses it: a character table (code point → glyph index), a glyph
// table (glyph index → metrics and place in the atlas), a list of fallback fonts, and, for a
// dynamic asset, an atlas that characters are added to on demand from the asset's font source.
// A character can also be added with its glyph only sized: its bitmap is drawn into the atlas
// the first time it is drawn. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_source.h"

namespace platform {

struct GlyphRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FontGlyph {
    std::uint32_t index = 0;
    float width = 0.0f;
    float height = 0.0f;
    float bearingX = 0.0f;
    float bearingY = 0.0f;
    float advance = 0.0f;
    GlyphRect rect{};    // where the glyph sits in its atlas page; only its size while not drawn
    int atlasIndex = 0;  // which page
    bool inAtlas = true;  // false while the glyph is only sized: its bitmap is drawn at first use
};

struct FontCharacter {
    char32_t unicode = 0;
    std::uint32_t glyphIndex = 0;
};

struct FontAtlasPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 8-bit coverage, row-major
};

enum class AtlasPopulationMode : std::uint8_t { Static = 0, Dynamic = 1 };

// A character with its glyph as a source sized it (see SizeGlyphs): glyph index 0 when the
// source does not cover it, `sized` false when the glyph could not be loaded.
struct SizedCharacter {
    char32_t unicode = 0;
    std::uint32_t glyphIndex = 0;
    bool sized = false;
    GlyphMetrics metrics;
};

// The glyphs of `text` sized by `source` at `pixelSize` without drawing them, as a font asset
// sizes them. Uses nothing but `source`: a program may size parts of a long text on threads of
// their own, each with a source of the same face, and add them with TryAddSizedCharacterEntries.
[[nodiscard]] std::vector<SizedCharacter> SizeGlyphs(FontSource& source, std::u32string_view text, int pixelSize);

struct FontAssetSettings {
    AtlasPopulationMode mode = AtlasPopulationMode::Dynamic;
    int samplingPointSize = 36;
    int atlasWidth = 1024;
    int atlasHeight = 1024;
    int padding = 4;
    bool multiAtlasPages = true;  // a full page starts another; otherwise adding stops there
};

class FontAsset {
public:
    // `source` may be null: an asset whose tables are authored only (nothing can be added).
    FontAsset(std::string name, std::shared_ptr<FontSource> source, FontAssetSettings settings = {});

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const FontAssetSettings& settings() const { return settings_; }

    [[nodiscard]] const std::map<char32_t, FontCharacter>& characterLookupTable() const { return characters; }
    [[nodiscard]] const std::map<std::uint32_t, FontGlyph>& glyphLookupTable() const { return glyphs; }
    [[nodiscard]] const std::vector<FontAtlasPage>& atlasPages() const { return pages; }

    // Authored table entries, as an editor-made asset holds them (including broken ones: a
    // glyph index 0, an empty rectangle).
    void SetCharacterEntry(char32_t unicode, std::uint32_t glyphIndex);
    void SetGlyphEntry(FontGlyph glyph);

    // Fallbacks in their order, not owned (fallbacks may point back at each other); an empty
    // or expired entry (a missing asset) is skipped.
    std::vector<std::weak_ptr<FontAsset>> fallbackFontAssetTable;

    // Whether the character table holds `unicode`; failing that, with `tryAddCharacter`, whether
    // it could be added from the source; failing that, with `searchFallbacks`, whether a
    // fallback has it (asked the same way, each asset at most once).
    bool HasCharacter(char32_t unicode, bool searchFallbacks = false, bool tryAddCharacter = false);
    // True when every character is had as above; `missing` gets those that are not, in order,
    // without repeats.
    bool HasCharacters(std::u32string_view text, std::u32string* missing = nullptr, bool searchFallbacks = false,
                       bool tryAddCharacter = false);
    bool HasCharacters(std::string_view utf8, std::u32string* missing = nullptr, bool searchFallbacks = false,
                       bool tryAddCharacter = false);

    // Adds the characters that are not in the table yet, drawing their glyphs into the atlas,
    // and draws those whose glyphs were only sized so far. True when all are in the table and
    // the atlas afterwards; `missing` gets those the source does not cover or that no longer
    // fit. A static asset adds nothing.
    bool TryAddCharacters(std::u32string_view text, std::u32string* missing = nullptr);
    bool TryAddCharacters(std::string_view utf8, std::u32string* missing = nullptr);

    // Adds the characters that are not in the table yet with their glyphs sized, as drawing
    // them would size them, but not drawn: a glyph is drawn into the atlas at its first use
    // (`GlyphToDraw`, `TryAddCharacters`). True when all are in the table afterwards;
    // `missing` gets those the source does not cover or whose glyph is larger than a page. A
    // static asset adds nothing.
    bool TryAddCharacterEntries(std::u32string_view text, std::u32string* missing = nullptr);
    bool TryAddCharacterEntries(std::string_view utf8, std::u32string* missing = nullptr);
    // The same with the glyphs sized already (SizeGlyphs at the asset's sampling size, with a
    // source of the asset's face): the entries are as TryAddCharacterEntries makes them.
    bool TryAddSizedCharacterEntries(const std::vector<SizedCharacter>& sized, std::u32string* missing = nullptr);

    // The glyph that draws `unicode`, with its bitmap in the atlas: drawn now if it was only
    // sized so far. Null when the character is not in the table or its glyph cannot be drawn
    // (no source, or no room left); an entry that fails to draw stays sized, and is tried again
    // next time. The pointer is valid until the glyph table next changes.
    const FontGlyph* GlyphToDraw(char32_t unicode);

private:
    bool HasCharacterVisiting(char32_t unicode, bool searchFallbacks, bool tryAdd, std::vector<const FontAsset*>& seen);
    bool AddCharacters(std::u32string_view text, std::u32string* missing, bool draw);
    // Puts `unicode` in the table with its glyph, drawn into the atlas when `draw`; a character
    // already in the table only has its glyph drawn.
    bool AddCharacter(char32_t unicode, bool draw);
    // Puts a sized character in the table, its glyph sized but not drawn.
    bool AddSizedCharacter(const SizedCharacter& character);
    bool DrawGlyph(FontGlyph& glyph);
    [[nodiscard]] bool FitsAPage(const GlyphMetrics& metrics) const;
    bool PlaceInAtlas(const GlyphImage& image, FontGlyph& glyph);

    std::string name_;
    std::shared_ptr<FontSource> source;
    FontAssetSettings settings_;
    std::map<char32_t, FontCharacter> characters;
    std::map<std::uint32_t, FontGlyph> glyphs;
    std::vector<FontAtlasPage> pages;
    // Shelf packing of the last page.
    int penX = 0;
    int penY = 0;
    int shelfHeight = 0;
};

}  // namespace platform
