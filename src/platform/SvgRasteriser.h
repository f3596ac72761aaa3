#pragma once

#include "engine/ui/Sprite.h"

namespace greenhold {

// Draws SVG files with SDL's image library. It needs no display.
class SvgRasteriser : public ISvgRasteriser {
public:
    Bitmap Rasterise(const std::string& file, int size) override;
};

} // namespace greenhold
