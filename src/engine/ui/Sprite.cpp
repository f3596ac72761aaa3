/*
 * Gives a sprite's picture at the size asked for, from one of three sources. Loading settles
 * whether it is an SVG file or a portrait, and a portrait supplies its own image. Files are
 * rasterised on demand into the shared atlas, or, when large and coloured, into a texture the
 * sprite owns until DrawnCache has it let go.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/Content.h"
#include "engine/render/DrawnCache.h"
#include "engine/render/Portrait.h"
#include "engine/render/Texture.h"
#include "engine/ui/Painter.h"

namespace greenhold {

REGISTER(Sprite);
REGISTER_FILES(Sprite, ".svg");
REGISTER_FOLDER(Sprite, "icons");

namespace {

Bitmap Greyed(Bitmap bitmap) {
    // Four bytes a pixel; the fourth, alpha, is kept.
    for (auto pixel = bitmap.Pixels.begin(); pixel != bitmap.Pixels.end(); pixel += 4)
        std::fill_n(pixel, 3, static_cast<std::uint8_t>(Brightness(Vec3(pixel[0], pixel[1], pixel[2]))));
    return bitmap;
}

} // namespace

std::optional<Picture> Sprite::PictureAt(float pixels, bool grey) const {
    if (_portrait) return Picture::Whole(_portrait->Image());
    ISvgRasteriser* rasteriser = Globals::Find<ISvgRasteriser>();
    if (!rasteriser) return std::nullopt;
    // Grey pictures go to the atlas at any size, as the large texture has no grey form.
    if (pixels > Atlas::LargestPicture && !grey) return LargePictureAt(pixels, *rasteriser);
    const int size = Atlas::SizeFor(pixels);
    // Grey is part of the key, so both forms can be held side by side.
    return Global<Atlas>().Find({this, size, grey}, [&] {
        Bitmap bitmap = rasteriser->Rasterise(_file, size);
        return grey ? Greyed(std::move(bitmap)) : bitmap;
    });
}

Sprite::~Sprite() {
    // The cache's callback captures this sprite, so it must not outlive it.
    if (DrawnCache* cache = Globals::Find<DrawnCache>(); cache && _isCached) cache->Remove(this);
}

// It would crowd everything else out of the atlas. While it is drawn it only grows, in steps, as drawing it anew
// takes a while.
Picture Sprite::LargePictureAt(float pixels, ISvgRasteriser& rasteriser) const {
    constexpr int Step = 192;
    constexpr float Largest = 2400;
    DrawnCache& cache = Global<DrawnCache>();
    _largeAskedAt = cache.Now();
    // Registers on the first call only; later calls just renew the time the callback compares.
    if (!std::exchange(_isCached, true)) {
        cache.Add(this, [this](int oldestKept) {
            if (_largeAskedAt >= oldestKept) return;
            _large.reset();
            _largeSize = 0;
        });
    }
    // 500 pixels round up to 576. The limit applies before rounding, so the largest drawn is 2496.
    const int size = CeilToInt(std::min(pixels, Largest) / Step) * Step;
    // A smaller request is served by the larger texture already there.
    if (size > _largeSize) {
        const Bitmap bitmap = rasteriser.Rasterise(_file, size);
        _large = std::make_shared<Texture>(bitmap.Width, bitmap.Height);
        _large->Write(0, 0, bitmap.Width, bitmap.Height, bitmap.Pixels);
        _largeSize = size;
    }
    return Picture::Whole(_large);
}

void Sprite::CheckContent() const {
    ISvgRasteriser* rasteriser = Globals::Find<ISvgRasteriser>();
    // The bitmap is thrown away; the call is made for the error an unreadable file throws.
    if (rasteriser && !_portrait) rasteriser->Rasterise(_file, Atlas::SizeFor(0));
}

void Sprite::Load(const Value& value, Reader&) {
    // A file wins: with one given, portrait fields are not read.
    if (const Value* file = value.Find("file")) return void(_file = file->AsText());
    _portraitFields = value;
    _portraitFields.Remove("type");
    _portrait = &static_cast<Portrait&>(Global<Content>().MakeInPlace(_portraitFields, TypeId::Of<Portrait>(), true));
}

} // namespace greenhold
