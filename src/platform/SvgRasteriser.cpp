/*
 * Draws an SVG file into a bitmap of RGBA bytes by way of SDL_image, and throws when the file
 * cannot be opened or drawn.
 */
#include "platform/SvgRasteriser.h"

#include <SDL_image.h>

namespace greenhold {

Bitmap SvgRasteriser::Rasterise(const std::string& file, int size) {
    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> stream(SDL_RWFromFile(file.c_str(), "rb"), SDL_RWclose);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        stream ? IMG_LoadSizedSVG_RW(stream.get(), size, size) : nullptr, SDL_FreeSurface);
    if (!surface) throw Error("{} cannot be drawn: {}", file, SDL_GetError());

    // Takes its measures from the surface, since the loader keeps the drawing's proportions: one
    // of 2:1 at size 64 comes out as 64 by 32.
    Bitmap bitmap{surface->w, surface->h, std::vector<std::uint8_t>(surface->w * surface->h * 4)};
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, bitmap.Pixels.data(), surface->w * 4);
    return bitmap;
}

} // namespace greenhold
