#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/ui/Atlas.h"

namespace greenhold {

enum class FontWeight { Black, Bold };
DESCRIBE_ENUM(FontWeight, Black, Bold)

// A face that is installed on the machine.
struct Font : Asset {
    void CheckContent() const override;

    std::string File;

    DESCRIBE(Font, (Asset), File);
};

// One letter of one face.
struct Glyph {
    std::uint8_t Face = 0;
    std::uint32_t Index = 0;
    // In ems.
    float Advance = 0;
};

// The game's type, with a fallback for the letters it lacks. One per run, behind `Global`.
class Fonts {
public:
    // Throws when a font file is not installed.
    Fonts();
    ~Fonts();

    // For the letters that the standing fallback lacks too; null for none. Throws, and changes nothing, when the font
    // cannot be opened.
    void SetExtraFallback(const Font* font);

    const Glyph& Find(char32_t character, FontWeight weight);
    // White, at `size` pixels to the em, and fattened by `outline` pixels all round.
    Bitmap Rasterise(const Glyph& glyph, int size, float outline) const;

private:
    struct Faces;

    std::unique_ptr<Faces> _faces;
    std::uint8_t _extraFace = 0;
    // Never dropped, because the atlas knows a glyph by its address.
    std::unordered_map<std::uint32_t, Glyph> _glyphs;
};

} // namespace greenhold
