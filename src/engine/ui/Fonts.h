#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/base/Describe.h"
#include "engine/ui/Atlas.h"

namespace greenhold {

enum class FontWeight { Black, Bold };
DESCRIBE_ENUM(FontWeight, Black, Bold)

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

    const Glyph& Find(char32_t character, FontWeight weight);
    // White, at `size` pixels to the em, and fattened by `outline` pixels all round.
    Bitmap Rasterise(const Glyph& glyph, int size, float outline) const;

private:
    struct Faces;

    std::unique_ptr<Faces> _faces;
    std::unordered_map<std::uint32_t, Glyph> _glyphs;
};

} // namespace greenhold
