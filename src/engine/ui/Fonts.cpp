/*
 * Finds which opened face has a character and turns its outline into pixels with FreeType. Faces
 * owns the library, the stroker and the opened faces, and a face's number is its place in both
 * vectors. Find picks the face and caches the glyph's index and advance; Rasterise takes such a
 * glyph and draws it afresh on each call.
 */
#include "engine/ui/Fonts.h"

#include <array>
#include <filesystem>

#include <freetype/freetype.h>
#include <freetype/ftstroke.h>

namespace greenhold {
namespace {

// In the order of `FontWeight`, then the fallback.
constexpr std::array FontFiles{"/usr/share/fonts/opentype/mplus/Mplus2-Black.otf",
                               "/usr/share/fonts/opentype/mplus/Mplus2-Bold.otf",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// Must match the place of the last file above, as the constructor opens them in order and Open
// numbers them by position.
constexpr std::uint8_t FallbackFace = 2;

// The font library counts in 64ths of a pixel.
constexpr int Subpixels = 64;

// With a clear pixel all round, which smooths the edge when it is drawn between pixels.
Bitmap ToBitmap(const FT_BitmapGlyphRec& glyph) {
    const int width = static_cast<int>(glyph.bitmap.width);
    const int height = static_cast<int>(glyph.bitmap.rows);
    // The last value is the lower left corner from the glyph's origin: a 10 by 12 glyph with left
    // 1 and top 12 gives a 12 by 14 bitmap at (0, -1).
    Bitmap bitmap{width + 2, height + 2, {}, Vec2(glyph.left - 1, glyph.top - height - 1)};
    for (int y = -1; y <= height; ++y) {
        for (int x = -1; x <= width; ++x) {
            const bool isInside = x >= 0 && x < width && y >= 0 && y < height;
            const std::uint8_t coverage = isInside ? glyph.bitmap.buffer[y * glyph.bitmap.pitch + x] : 0;
            bitmap.Pixels.insert(bitmap.Pixels.end(), {255, 255, 255, coverage});
        }
    }
    return bitmap;
}

} // namespace

struct Fonts::Faces {
    ~Faces() {
        // The stroker goes before the library that it was made from. Closing the library also
        // closes its faces.
        FT_Stroker_Done(Stroker);
        FT_Done_FreeType(Library);
    }

    // Its number. Each file is opened once.
    std::uint8_t Open(const std::string& file) {
        // For a new file this is the vector's size, which is the place it takes once added.
        const auto number = static_cast<std::uint8_t>(std::ranges::find(Files, file) - Files.begin());
        if (number < Files.size()) return number;
        FT_Face face = nullptr;
        if (FT_New_Face(Library, file.c_str(), 0, &face)) throw Error("The font {} is not installed", file);
        // Added only after the face has opened, so both vectors stay in step when it throws.
        Files.push_back(file);
        All.push_back(face);
        return number;
    }

    FT_Library Library = nullptr;
    FT_Stroker Stroker = nullptr;
    std::vector<std::string> Files;
    std::vector<FT_Face> All;
};

REGISTER(Font);

void Font::CheckContent() const {
    if (!std::filesystem::exists(File)) throw Error("the font {} is not installed", File);
}

Fonts::Fonts() : _faces(std::make_unique<Faces>()) {
    if (FT_Init_FreeType(&_faces->Library) || FT_Stroker_New(_faces->Library, &_faces->Stroker))
        throw Error("The font library could not be started");
    for (const char* file : FontFiles) _faces->Open(file);
    SetExtraFallback(nullptr);
}

// Defined here because the unique_ptr needs the complete Faces to delete it.
Fonts::~Fonts() = default;

void Fonts::SetExtraFallback(const Font* font) {
    // Without a font this repeats the standing fallback, so the third try in Find changes nothing.
    _extraFace = font ? _faces->Open(font->File) : FallbackFace;
}

const Glyph& Fonts::Find(char32_t character, FontWeight weight) {
    const auto preferred = static_cast<std::uint8_t>(weight);
    // The weight takes one bit and the extra face eight: 'A' in Bold with extra face 2 is (65 * 2
    // + 1) << 8 | 2, or 33538. A changed extra face leads to new entries, and glyphs already
    // handed out stay as they were.
    const auto [entry, isNew] = _glyphs.try_emplace((character * 2 + preferred) << 8 | _extraFace);
    Glyph& glyph = entry->second;
    if (!isNew) return glyph;

    const std::array faces{preferred, FallbackFace, _extraFace};
    const auto found =
        std::ranges::find_if(faces, [&](std::uint8_t face) { return FT_Get_Char_Index(_faces->All[face], character); });
    // Index 0 means that a face lacks the character. When all lack it, the fallback's glyph 0
    // stands in.
    glyph.Face = found == faces.end() ? FallbackFace : *found;
    const FT_Face face = _faces->All[glyph.Face];
    glyph.Index = FT_Get_Char_Index(face, character);
    // Unscaled metrics are in font units: 600 at 1000 units to the em is 0.6. If loading fails,
    // the advance stays 0.
    if (!FT_Load_Glyph(face, glyph.Index, FT_LOAD_NO_SCALE)) {
        glyph.Advance = static_cast<float>(face->glyph->metrics.horiAdvance) / face->units_per_EM;
    }
    return glyph;
}

Bitmap Fonts::Rasterise(const Glyph& glyph, int size, float outline) const {
    const FT_Face face = _faces->All[glyph.Face];
    // Set on each call, because the face is shared and keeps the size of its last use.
    FT_Set_Pixel_Sizes(face, 0, size);
    if (FT_Load_Glyph(face, glyph.Index, FT_LOAD_NO_HINTING)) return {};

    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape)) return {};
    if (outline > 0) {
        FT_Stroker_Set(_faces->Stroker, RoundToInt(outline * Subpixels), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_StrokeBorder(&shape, _faces->Stroker, false, true);
    }
    // On success this frees the outline and puts the bitmap in its place; on failure the shape is
    // left alone. Either way one release below is enough.
    const bool failed = FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true);
    Bitmap bitmap = failed ? Bitmap() : ToBitmap(*reinterpret_cast<FT_BitmapGlyph>(shape));
    FT_Done_Glyph(shape);
    return bitmap;
}

} // namespace greenhold
