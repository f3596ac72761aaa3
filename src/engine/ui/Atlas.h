#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Global.h"
#include "engine/base/Math.h"

namespace greenhold {

class Texture;

// Four bytes a pixel with straight alpha, top row first.
struct Bitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
    // Of a letter: its bottom left corner from the pen, in pixels.
    Vec2 Offset{0};
};

// A part of a texture, ready to be drawn.
struct Picture {
    std::shared_ptr<const Texture> Page;
    // The texture coordinates of the bottom left and top right corners.
    Vec2 UvMin{0, 1};
    Vec2 UvMax{1, 0};
    Vec2 PixelSize{0};
    Vec2 Offset{0};

    static Picture Whole(std::shared_ptr<const Texture> texture);

    Vec2 Uv(Vec2 fraction) const { return glm::mix(UvMin, UvMax, fraction); }
};

// Keeps the letters and icons in use on one texture, so that a window costs few draws. One per run, behind `Global`.
// A full page is dropped and the next one fills with what is still shown.
class Atlas {
public:
    static constexpr int LargestPicture = 512;

    // Something that can be rasterised, its size in pixels, and whatever else changes its look.
    struct Key {
        const void* Source = nullptr;
        int Size = 0;
        int Variant = 0;

        bool operator==(const Key&) const = default;
    };

    // Rounds up to one of a few sizes, so that something that grows is not rasterised in every frame.
    static int SizeFor(float pixels);

    // The result holds until the next call.
    const Picture& Find(const Key& key, const auto& rasterise) {
        const auto found = _pictures.find(key);
        return found != _pictures.end() ? found->second : Add(key, rasterise());
    }
    // For plain shapes, which then share a draw with their neighbours.
    const Picture& White();
    std::size_t PictureCount() const { return _pictures.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Shelf {
        int Top = 0;
        int Height = 0;
        int Used = 0;
    };

    const Picture& Add(const Key& key, const Bitmap& bitmap);
    Shelf& ShelfFor(int width, int height);

    std::shared_ptr<Texture> _page;
    std::vector<Shelf> _shelves;
    std::unordered_map<Key, Picture, KeyHash> _pictures;
};

} // namespace greenhold
