#pragma once

#include <string_view>

// The shading language sources. Each holds both stages, told apart by VERTEX, and follows `Common`.
// Colours are lit as authored, without a detour through linear light, so that the palette is what the player sees.
// A uniform whose name begins with an underscore is a material parameter.
namespace greenhold::shaders {

extern const std::string_view Common;
// Variants: POSED, CUT, UNLIT, TEXTURED, and DEPTH_ONLY for the shadow map.
extern const std::string_view Model;
extern const std::string_view Ground;
extern const std::string_view Water;
extern const std::string_view Sky;
// Smooths the steps along the edges of a picture drawn with one sample a pixel.
extern const std::string_view Smooth;
extern const std::string_view Flat;
// Lays a picture of the screen's size over it where it is drawn, as it is.
extern const std::string_view Lay;

} // namespace greenhold::shaders
