// Font sources: FreeType files and coverage tables.
#include "platform/font_source.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fmt/format.h>

#include <algorithm>

namespace platform {

// Maps code points to glyph indices, and glyph indices to metrics or 8-bit coverage bitmaps,
// either through a FreeType face or from a fixed table of boxes. In the FreeType source, measuring
// and rendering both go through LoadGlyph, which overwrites the face's one glyph slot, so the slot
// is read right after each load and before the next. Handles owns the library and the face and
// releases the face first, because a face belongs to its library. The table source ignores the
// pixel size and fills each box solidly.
struct FreeTypeFontSource::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelSize = 0;  // the size last set on the face
    ~Handles() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<FreeTypeFontSource> FreeTypeFontSource::Open(const std::filesystem::path& file, int faceIndex,
                                                             std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<FreeTypeFontSource> {
        if (error) *error = fmt::format("cannot load the font {}: {}", file.string(), why);
        return nullptr;
    };
    std::unique_ptr<FreeTypeFontSource> source(new FreeTypeFontSource());
    // The handles exist before the first FreeType call, so an early return through fail destroys
    // the source and with it whatever had been opened by then.
    source->handles = std::make_unique<Handles>();
    Handles& h = *source->handles;
    if (FT_Init_FreeType(&h.library) != 0) return fail("the font library could not start");
    if (const FT_Error e = FT_New_Face(h.library, file.c_str(), faceIndex, &h.face); e != 0) {
        // The text is null when FreeType was built without its error strings; the number is
        // reported then.
        const char* text = FT_Error_String(e);
        return fail(text ? text : fmt::format("FreeType error {}", e));
    }
    // GlyphIndexOf hands over code points unchanged, which is only right while the face's active
    // map is the Unicode one.
    if (FT_Select_Charmap(h.face, FT_ENCODING_UNICODE) != 0) return fail("it has no Unicode character map");
    // A face may carry no family name; the file name without its extension stands in, so
    // "ipag.ttf" would give "ipag".
    source->family = h.face->family_name ? h.face->family_name : file.stem().string();
    return source;
}

FreeTypeFontSource::~FreeTypeFontSource() = default;

std::uint32_t FreeTypeFontSource::GlyphIndexOf(char32_t codePoint) const {
    return FT_Get_Char_Index(handles->face, static_cast<FT_ULong>(codePoint));
}

bool FreeTypeFontSource::LoadGlyph(std::uint32_t glyphIndex, int pixelSize, bool render) {
    FT_Face face = handles->face;
    // Setting the size is skipped when it matches the last one. The new size is remembered only
    // after success, so a failed change is tried again on the next load.
    if (handles->pixelSize != pixelSize) {
        // A bitmap font has fixed sizes: take its first strike.
        const FT_Error e = FT_IS_SCALABLE(face) ? FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))
                                                : FT_Select_Size(face, 0);
        if (e != 0) return false;
        handles->pixelSize = pixelSize;
    }
    // No hinting or layout features: the glyph as the font draws it.
    const FT_Int32 flags = FT_LOAD_NO_HINTING | (render ? FT_LOAD_RENDER : 0);
    return FT_Load_Glyph(face, glyphIndex, flags) == 0;
}

namespace {

// The slot's bitmap box. Loading an outline without drawing it already sets the box the
// rasteriser will fill, so a measured glyph and a drawn one agree.
void ReadMetrics(const FT_GlyphSlot slot, GlyphMetrics& out) {
    out.width = static_cast<int>(slot->bitmap.width);
    out.height = static_cast<int>(slot->bitmap.rows);
    out.bearingX = static_cast<float>(slot->bitmap_left);
    out.bearingY = static_cast<float>(slot->bitmap_top);
    // FreeType gives the advance in 1/64 pixel: 640 becomes 10.0. The box and the bearings are
    // already whole pixels.
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
}

}  // namespace

bool FreeTypeFontSource::MeasureGlyph(std::uint32_t glyphIndex, int pixelSize, GlyphMetrics& out) {
    if (!LoadGlyph(glyphIndex, pixelSize, /*render=*/false)) return false;
    ReadMetrics(handles->face->glyph, out);
    return true;
}

bool FreeTypeFontSource::RenderGlyph(std::uint32_t glyphIndex, int pixelSize, GlyphImage& out) {
    if (!LoadGlyph(glyphIndex, pixelSize, /*render=*/true)) return false;
    const FT_GlyphSlot slot = handles->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    ReadMetrics(slot, out);
    // The output is packed to exactly width × height, whatever the source's row layout. A blank
    // glyph leaves it empty, and the loops below then never touch the bitmap's buffer.
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by pitch and not by width, since FreeType may pad each row.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Monochrome bitmaps hold eight pixels per byte, the leftmost in the highest bit:
                // x = 10 tests mask 0x20 of byte 1. Set bits become full coverage, so callers see
                // one format.
                value = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            } else {
                value = row[x];
            }
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
                value;
        }
    }
    return true;
}

CoverageTableFontSource::CoverageTableFontSource(std::string familyName, std::vector<Entry> table)
    : family(std::move(familyName)), entries(std::move(table)) {}

std::uint32_t CoverageTableFontSource::GlyphIndexOf(char32_t codePoint) const {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.codePoint == codePoint; });
    // With duplicate code points the first entry wins.
    return it == entries.end() ? 0 : it->glyphIndex;
}

bool CoverageTableFontSource::MeasureGlyph(std::uint32_t glyphIndex, int, GlyphMetrics& out) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.glyphIndex == glyphIndex; });
    // Index 0 means "not covered", so it is refused even if the table has an entry carrying it.
    if (glyphIndex == 0 || it == entries.end()) return false;
    // Negative sizes become 0, which keeps RenderGlyph's conversion to an unsigned size from
    // turning them into a huge allocation.
    out.width = std::max(0, it->width);
    out.height = std::max(0, it->height);
    out.bearingX = 0.0f;
    // The box stands on the baseline, and its advance equals its width, so neighbouring boxes
    // touch without a gap.
    out.bearingY = static_cast<float>(out.height);
    out.advance = static_cast<float>(out.width);
    return true;
}

bool CoverageTableFontSource::RenderGlyph(std::uint32_t glyphIndex, int pixelSize, GlyphImage& out) {
    if (!MeasureGlyph(glyphIndex, pixelSize, out)) return false;
    // Counted only after the lookup succeeded; measuring alone leaves the count unchanged.
    ++renders;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 255);
    return true;
}

}  // namespace platform
