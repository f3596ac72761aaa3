/*
 * Packs rasterised pictures into a square texture page, on shelves that fill from left to right
 * and are stacked down the page. A lookup that misses adds its picture with a border around it.
 * When neither a shelf nor the page has room, a new page starts and the table of pictures is
 * emptied, so each is rasterised again when next asked for. Copies of a `Picture` keep their old
 * page alive.
 */
#include "engine/ui/Atlas.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace greenhold {
namespace {

constexpr int PageSide = 2048;

// Repeats the outermost pixels once, so that sampling at a picture's edge never reaches its neighbour.
std::vector<std::uint8_t> WithBorder(const Bitmap& bitmap) {
    std::vector<std::uint8_t> pixels((bitmap.Width + 2) * (bitmap.Height + 2) * 4);
    if (bitmap.Pixels.empty()) return pixels;
    auto out = pixels.begin();
    for (int y = -1; y <= bitmap.Height; ++y) {
        for (int x = -1; x <= bitmap.Width; ++x) {
            const int source = Clamp(y, 0, bitmap.Height - 1) * bitmap.Width + Clamp(x, 0, bitmap.Width - 1);
            out = std::copy_n(bitmap.Pixels.begin() + source * 4, 4, out);
        }
    }
    return pixels;
}

} // namespace

Picture Picture::Whole(std::shared_ptr<const Texture> texture) {
    return {.Page = texture, .PixelSize = Vec2(texture->Width(), texture->Height())};
}

int Atlas::SizeFor(float pixels) {
    // Each step adds about a sixth, so 20 pixels give 21. Starting from 8 keeps `size / 6` at 1 or
    // more; from below 6 the loop would not advance.
    int size = 8;
    while (size < pixels && size < LargestPicture) size += size / 6;
    return std::min(size, LargestPicture);
}

const Picture& Atlas::White() {
    return Find({}, [] { return Bitmap{1, 1, {255, 255, 255, 255}}; });
}

std::size_t Atlas::KeyHash::operator()(const Key& key) const {
    return (std::hash<const void*>()(key.Source) * 1021 + key.Size) * 1021 + key.Variant;
}

const Picture& Atlas::Add(const Key& key, const Bitmap& bitmap) {
    // This may replace `_page`, so it has to come before the write.
    Shelf& shelf = ShelfFor(bitmap.Width + 2, bitmap.Height + 2);
    _page->Write(shelf.Used, shelf.Top, bitmap.Width + 2, bitmap.Height + 2, WithBorder(bitmap));
    // Rows count downwards, so the bottom edge has the larger v; the 1 skips the border.
    const Vec2 bottomLeft(shelf.Used + 1, shelf.Top + 1 + bitmap.Height);
    const Vec2 size(bitmap.Width, bitmap.Height);
    shelf.Used += bitmap.Width + 2;
    return _pictures[key] = {_page, bottomLeft / float{PageSide}, (bottomLeft + size * Vec2(1, -1)) / float{PageSide},
                             size, bitmap.Offset};
}

Atlas::Shelf& Atlas::ShelfFor(int width, int height) {
    for (Shelf& shelf : _shelves) {
        // Limits wasted height: a block 24 high goes on shelves of 24 to 40.
        const bool suits = height <= shelf.Height && shelf.Height <= height * 4 / 3 + 8;
        if (suits && shelf.Used + width <= PageSide) return shelf;
    }
    const int top = _shelves.empty() ? 0 : _shelves.back().Top + _shelves.back().Height;
    if (_page && top + height <= PageSide) return _shelves.emplace_back(top, height);

    _page = std::make_shared<Texture>(PageSide, PageSide);
    _pictures.clear();
    _shelves.clear();
    return _shelves.emplace_back(0, height);
}

} // namespace greenhold
