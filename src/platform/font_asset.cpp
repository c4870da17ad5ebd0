// Character and glyph tables with a dynamic atlas.
#include "platform/font_asset.h"

#include <algorithm>

#include "engine/text.h"

namespace platform {

namespace {

// Answers which characters a font has and fills its tables and atlas from the font source on
// demand. Adding a character either draws its glyph at once or records only its size; DrawGlyph
// later renders a sized glyph and has PlaceInAtlas pack it in rows on the last page. Characters
// that map to the same glyph index share one glyph, which is drawn once. A character added from
// the source enters its table only after its glyph has succeeded, so a failed add leaves no
// character behind.
void SetMetrics(FontGlyph& glyph, const GlyphMetrics& metrics) {
    glyph.width = static_cast<float>(metrics.width);
    glyph.height = static_cast<float>(metrics.height);
    glyph.bearingX = metrics.bearingX;
    glyph.bearingY = metrics.bearingY;
    glyph.advance = metrics.advance;
}

}  // namespace

FontAsset::FontAsset(std::string name, std::shared_ptr<FontSource> fontSource, FontAssetSettings settings)
    : name_(std::move(name)), source(std::move(fontSource)), settings_(settings) {}

void FontAsset::SetCharacterEntry(char32_t unicode, std::uint32_t glyphIndex) {
    // The index is not checked against the glyph table, so a character may stand without a glyph;
    // GlyphToDraw then returns null.
    characters[unicode] = FontCharacter{unicode, glyphIndex};
}

// A glyph is marked as in the atlas by default, so an authored one is not drawn from the source
// unless its inAtlas is cleared.
void FontAsset::SetGlyphEntry(FontGlyph glyph) { glyphs[glyph.index] = glyph; }

bool FontAsset::HasCharacter(char32_t unicode, bool searchFallbacks, bool tryAddCharacter) {
    std::vector<const FontAsset*> seen;
    return HasCharacterVisiting(unicode, searchFallbacks, tryAddCharacter, seen);
}

bool FontAsset::HasCharacterVisiting(char32_t unicode, bool searchFallbacks, bool tryAdd,
                                     std::vector<const FontAsset*>& seen) {
    // Marked before the fallbacks are asked, so a loop from A to B and back to A ends at B.
    seen.push_back(this);
    if (characters.contains(unicode)) return true;
    // Adding comes before the fallbacks: a dynamic asset whose source covers the character takes
    // it in even when a fallback already has it.
    if (tryAdd && AddCharacter(unicode, /*draw=*/true)) return true;
    if (!searchFallbacks) return false;
    for (const std::weak_ptr<FontAsset>& entry : fallbackFontAssetTable) {
        // The lock keeps the fallback alive while it is being asked.
        const std::shared_ptr<FontAsset> fallback = entry.lock();
        // Fallback chains may loop back; ask each asset once.
        if (!fallback || std::find(seen.begin(), seen.end(), fallback.get()) != seen.end()) continue;
        if (fallback->HasCharacterVisiting(unicode, true, tryAdd, seen)) return true;
    }
    return false;
}

bool FontAsset::HasCharacters(std::u32string_view text, std::u32string* missing, bool searchFallbacks,
                              bool tryAddCharacter) {
    bool all = true;
    for (char32_t c : text) {
        if (HasCharacter(c, searchFallbacks, tryAddCharacter)) continue;
        all = false;
        // `missing` is appended to and not cleared, so characters it already held are not added
        // again.
        if (missing && missing->find(c) == std::u32string::npos) missing->push_back(c);
    }
    return all;
}

bool FontAsset::HasCharacters(std::string_view utf8, std::u32string* missing, bool searchFallbacks,
                              bool tryAddCharacter) {
    // The converted code points are a temporary that lives until the call returns, which is as
    // long as the view needs them.
    return HasCharacters(std::u32string_view(engine::text::ToCodePoints(utf8)), missing, searchFallbacks, tryAddCharacter);
}

bool FontAsset::TryAddCharacters(std::u32string_view text, std::u32string* missing) {
    return AddCharacters(text, missing, /*draw=*/true);
}

bool FontAsset::TryAddCharacters(std::string_view utf8, std::u32string* missing) {
    return AddCharacters(std::u32string_view(engine::text::ToCodePoints(utf8)), missing, /*draw=*/true);
}

bool FontAsset::TryAddCharacterEntries(std::u32string_view text, std::u32string* missing) {
    return AddCharacters(text, missing, /*draw=*/false);
}

bool FontAsset::TryAddCharacterEntries(std::string_view utf8, std::u32string* missing) {
    return AddCharacters(std::u32string_view(engine::text::ToCodePoints(utf8)), missing, /*draw=*/false);
}

bool FontAsset::TryAddSizedCharacterEntries(const std::vector<SizedCharacter>& sized, std::u32string* missing) {
    bool all = true;
    for (const SizedCharacter& c : sized) {
        if (AddSizedCharacter(c)) continue;
        all = false;
        if (missing && missing->find(c.unicode) == std::u32string::npos) missing->push_back(c.unicode);
    }
    return all;
}

std::vector<SizedCharacter> SizeGlyphs(FontSource& source, std::u32string_view text, int pixelSize) {
    std::vector<SizedCharacter> out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        SizedCharacter sized{c, source.GlyphIndexOf(c), false, {}};
        // Index 0 is not measured but still gets an entry, so the result matches the text one for
        // one and in order.
        if (sized.glyphIndex != 0) sized.sized = source.MeasureGlyph(sized.glyphIndex, pixelSize, sized.metrics);
        out.push_back(sized);
    }
    return out;
}

bool FontAsset::AddCharacters(std::u32string_view text, std::u32string* missing, bool draw) {
    bool all = true;
    for (char32_t c : text) {
        // A failure does not stop the loop: a smaller glyph may still fit after a larger one did
        // not.
        if (AddCharacter(c, draw)) continue;
        all = false;
        if (missing && missing->find(c) == std::u32string::npos) missing->push_back(c);
    }
    return all;
}

const FontGlyph* FontAsset::GlyphToDraw(char32_t unicode) {
    auto character = characters.find(unicode);
    if (character == characters.end()) return nullptr;
    auto glyph = glyphs.find(character->second.glyphIndex);
    if (glyph == glyphs.end()) return nullptr;
    // Draws into the table's own entry, so the next call finds the glyph in the atlas.
    if (!glyph->second.inAtlas && !DrawGlyph(glyph->second)) return nullptr;
    return &glyph->second;
}

bool FontAsset::AddCharacter(char32_t unicode, bool draw) {
    if (auto character = characters.find(unicode); character != characters.end()) {
        auto glyph = glyphs.find(character->second.glyphIndex);
        // DrawGlyph is reached only when drawing is asked for and the glyph is in the table but
        // not yet in the atlas.
        return !draw || glyph == glyphs.end() || glyph->second.inAtlas || DrawGlyph(glyph->second);
    }
    if (settings_.mode != AtlasPopulationMode::Dynamic || !source) return false;
    const std::uint32_t index = source->GlyphIndexOf(unicode);
    if (index == 0) return false;
    if (!draw) {
        // Sized only when its glyph is new to the table.
        SizedCharacter sized{unicode, index, true, {}};
        // For a known glyph `sized` stays false, which does no harm: AddSizedCharacter reads it
        // only when the glyph is new.
        if (!glyphs.contains(index)) sized.sized = source->MeasureGlyph(index, settings_.samplingPointSize, sized.metrics);
        return AddSizedCharacter(sized);
    }
    if (auto known = glyphs.find(index); known == glyphs.end()) {
        FontGlyph glyph;
        glyph.index = index;
        // Drawn as a local first, so a failure leaves no entry in the glyph table.
        if (!DrawGlyph(glyph)) return false;
        glyphs.emplace(index, glyph);
    } else if (!known->second.inAtlas && !DrawGlyph(known->second)) {
        return false;
    }
    characters[unicode] = FontCharacter{unicode, index};
    return true;
}

bool FontAsset::AddSizedCharacter(const SizedCharacter& c) {
    // One search of each table: its place serves as the hint of the insertion.
    const auto character = characters.lower_bound(c.unicode);
    if (character != characters.end() && character->first == c.unicode) return true;
    if (settings_.mode != AtlasPopulationMode::Dynamic || !source || c.glyphIndex == 0) return false;
    if (const auto known = glyphs.lower_bound(c.glyphIndex); known == glyphs.end() || known->first != c.glyphIndex) {
        // Refused here, a glyph too large for a page never enters the table as one waiting to be
        // drawn.
        if (!c.sized || !FitsAPage(c.metrics)) return false;
        FontGlyph glyph;
        glyph.index = c.glyphIndex;
        SetMetrics(glyph, c.metrics);
        if (c.metrics.width == 0 || c.metrics.height == 0) {
            GlyphImage blank;
            static_cast<GlyphMetrics&>(blank) = c.metrics;
            // Sets an empty rectangle and a page index. inAtlas keeps its default of true, so the
            // blank glyph is never sent to DrawGlyph.
            PlaceInAtlas(blank, glyph);  // a blank glyph has nothing to draw
        } else {
            // Only the size is known yet: a 20 by 30 glyph gets {0, 0, 20, 30} until PlaceInAtlas
            // gives it a position.
            glyph.rect = GlyphRect{0, 0, c.metrics.width, c.metrics.height};
            glyph.inAtlas = false;
        }
        glyphs.emplace_hint(known, c.glyphIndex, glyph);
    }
    // The hint is still valid, because the insertion above went into the other map.
    characters.emplace_hint(character, c.unicode, FontCharacter{c.unicode, c.glyphIndex});
    return true;
}

bool FontAsset::DrawGlyph(FontGlyph& glyph) {
    if (settings_.mode != AtlasPopulationMode::Dynamic || !source) return false;
    GlyphImage image;
    if (!source->RenderGlyph(glyph.index, settings_.samplingPointSize, image)) return false;
    // The drawn bitmap's box is the glyph's size from now on.
    FontGlyph drawn = glyph;
    SetMetrics(drawn, image);
    // Works on the copy, so a glyph that finds no room keeps its sized entry unchanged.
    if (!PlaceInAtlas(image, drawn)) return false;
    drawn.inAtlas = true;
    glyph = drawn;
    return true;
}

bool FontAsset::FitsAPage(const GlyphMetrics& metrics) const {
    if (metrics.width == 0 || metrics.height == 0) return true;
    const int pad = settings_.padding;
    // Padding counts on both sides: with a page 1024 wide and padding 4, a glyph may be up to 1016
    // wide.
    return metrics.width + 2 * pad <= settings_.atlasWidth && metrics.height + 2 * pad <= settings_.atlasHeight;
}

bool FontAsset::PlaceInAtlas(const GlyphImage& image, FontGlyph& glyph) {
    // A blank glyph (a space) takes no room.
    if (image.width == 0 || image.height == 0) {
        glyph.rect = GlyphRect{};
        // The cast comes before the subtraction, because an unsigned 0 - 1 would wrap. With no
        // pages yet the result is 0.
        glyph.atlasIndex = std::max(0, static_cast<int>(pages.size()) - 1);
        return true;
    }
    // Checked before any page is opened, and it guarantees that the glyph fits at the start of an
    // empty page.
    if (!FitsAPage(image)) return false;
    const int pad = settings_.padding;
    const int w = image.width + 2 * pad;
    const int h = image.height + 2 * pad;
    auto newPage = [&] {
        pages.push_back(FontAtlasPage{settings_.atlasWidth, settings_.atlasHeight,
                                      std::vector<std::uint8_t>(static_cast<std::size_t>(settings_.atlasWidth) *
                                                                    static_cast<std::size_t>(settings_.atlasHeight),
                                                                0)});
        // One pen serves the last page only, so room left on earlier pages is not used again.
        penX = penY = shelfHeight = 0;
    };
    if (pages.empty()) newPage();
    // Starts a new row below the tallest cell of this one. Glyphs 100 wide with padding 4 take 108
    // each: nine reach 972, and the tenth would end at 1080, past 1024.
    if (penX + w > settings_.atlasWidth) {
        penX = 0;
        penY += shelfHeight;
        shelfHeight = 0;
    }
    if (penY + h > settings_.atlasHeight) {
        if (!settings_.multiAtlasPages) return false;
        newPage();
    }
    // Taken only after a page may have been added, since push_back can move the pages and leave an
    // earlier reference dangling.
    FontAtlasPage& page = pages.back();
    const int x0 = penX + pad;
    const int y0 = penY + pad;
    for (int y = 0; y < image.height; ++y) {
        // Rows are copied one by one because the page is wider than the image; the image's pixels
        // must be packed without gaps, width bytes to a row.
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                    page.pixels.begin() + static_cast<std::ptrdiff_t>(y0 + y) * page.width + x0);
    }
    glyph.rect = GlyphRect{x0, y0, image.width, image.height};
    glyph.atlasIndex = static_cast<int>(pages.size()) - 1;
    // Advances by the padded width: with padding 4, a first glyph 20 wide sits at x = 4, the pen
    // moves to 28 and the next starts at 32, leaving 8 empty pixels between them.
    penX += w;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

}  // namespace platform
