// Character and glyph tables with a dynamic atlas.
#include "platform/font_asset.h"

#include <algorithm>

#include "engine/text.h"

namespace platform {

FontAsset::FontAsset(std::string name, std::shared_ptr<FontSource> fontSource, FontAssetSettings settings)
    : name_(std::move(name)), source(std::move(fontSource)), settings_(settings) {}

void FontAsset::SetCharacterEntry(char32_t unicode, std::uint32_t glyphIndex) {
    characters[unicode] = FontCharacter{unicode, glyphIndex};
}

void FontAsset::SetGlyphEntry(FontGlyph glyph) { glyphs[glyph.index] = glyph; }

bool FontAsset::HasCharacter(char32_t unicode, bool searchFallbacks, bool tryAddCharacter) {
    std::vector<const FontAsset*> seen;
    return HasCharacterVisiting(unicode, searchFallbacks, tryAddCharacter, seen);
}

bool FontAsset::HasCharacterVisiting(char32_t unicode, bool searchFallbacks, bool tryAdd,
                                     std::vector<const FontAsset*>& seen) {
    seen.push_back(this);
    if (characters.contains(unicode)) return true;
    if (tryAdd && TryAddCharacter(unicode)) return true;
    if (!searchFallbacks) return false;
    for (const std::weak_ptr<FontAsset>& entry : fallbackFontAssetTable) {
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
        if (missing && missing->find(c) == std::u32string::npos) missing->push_back(c);
    }
    return all;
}

bool FontAsset::HasCharacters(std::string_view utf8, std::u32string* missing, bool searchFallbacks,
                              bool tryAddCharacter) {
    return HasCharacters(std::u32string_view(engine::text::ToCodePoints(utf8)), missing, searchFallbacks, tryAddCharacter);
}

bool FontAsset::TryAddCharacters(std::u32string_view text, std::u32string* missing) {
    bool all = true;
    for (char32_t c : text) {
        if (characters.contains(c) || TryAddCharacter(c)) continue;
        all = false;
        if (missing && missing->find(c) == std::u32string::npos) missing->push_back(c);
    }
    return all;
}

bool FontAsset::TryAddCharacters(std::string_view utf8, std::u32string* missing) {
    return TryAddCharacters(std::u32string_view(engine::text::ToCodePoints(utf8)), missing);
}

bool FontAsset::TryAddCharacter(char32_t unicode) {
    if (settings_.mode != AtlasPopulationMode::Dynamic || !source) return false;
    const std::uint32_t index = source->GlyphIndexOf(unicode);
    if (index == 0) return false;
    if (!glyphs.contains(index)) {
        GlyphImage image;
        if (!source->RenderGlyph(index, settings_.samplingPointSize, image)) return false;
        FontGlyph glyph;
        glyph.index = index;
        glyph.width = static_cast<float>(image.width);
        glyph.height = static_cast<float>(image.height);
        glyph.bearingX = image.bearingX;
        glyph.bearingY = image.bearingY;
        glyph.advance = image.advance;
        if (!PlaceInAtlas(image, glyph)) return false;
        glyphs[index] = glyph;
    }
    characters[unicode] = FontCharacter{unicode, index};
    return true;
}

bool FontAsset::PlaceInAtlas(const GlyphImage& image, FontGlyph& glyph) {
    // A blank glyph (a space) takes no room.
    if (image.width == 0 || image.height == 0) {
        glyph.rect = GlyphRect{};
        glyph.atlasIndex = std::max(0, static_cast<int>(pages.size()) - 1);
        return true;
    }
    const int pad = settings_.padding;
    const int w = image.width + 2 * pad;
    const int h = image.height + 2 * pad;
    if (w > settings_.atlasWidth || h > settings_.atlasHeight) return false;
    auto newPage = [&] {
        pages.push_back(FontAtlasPage{settings_.atlasWidth, settings_.atlasHeight,
                                      std::vector<std::uint8_t>(static_cast<std::size_t>(settings_.atlasWidth) *
                                                                    static_cast<std::size_t>(settings_.atlasHeight),
                                                                0)});
        penX = penY = shelfHeight = 0;
    };
    if (pages.empty()) newPage();
    if (penX + w > settings_.atlasWidth) {
        penX = 0;
        penY += shelfHeight;
        shelfHeight = 0;
    }
    if (penY + h > settings_.atlasHeight) {
        if (!settings_.multiAtlasPages) return false;
        newPage();
    }
    FontAtlasPage& page = pages.back();
    const int x0 = penX + pad;
    const int y0 = penY + pad;
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                    page.pixels.begin() + static_cast<std::ptrdiff_t>(y0 + y) * page.width + x0);
    }
    glyph.rect = GlyphRect{x0, y0, image.width, image.height};
    glyph.atlasIndex = static_cast<int>(pages.size()) - 1;
    penX += w;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

}  // namespace platform
