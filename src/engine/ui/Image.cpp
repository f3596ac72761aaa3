#include "engine/ui/Image.h"

#include "engine/render/Texture.h"
#include "engine/ui/Painter.h"

namespace greenhold {

REGISTER(Image);
REGISTER(Panel);

namespace {

constexpr float ShadowOpacity = 0.42f;
// A blur is smooth at any density.
constexpr int SoftRadius = 16;

struct Theme {
    Colour Ink = Colour::Parse("ink");
};

// Darker and also richer, because gold that is only darkened looks like mud.
Colour Deepened(Colour colour) {
    const float strongest = std::max({colour.R, colour.G, colour.B, 0.01f});
    const Colour richer = colour * colour.Shaded(1 / strongest);
    return Lerp(colour, richer, 0.8f).Shaded(0.78f);
}

// A white disc inside a clear border of one pixel. Its edge fades over `softness` pixels; `band` makes it a ring.
Bitmap Disc(int radius, float softness, float band) {
    const int side = 2 * radius + 4;
    Bitmap bitmap{side, side};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The two middle rows and columns are straight, as they are what is stretched.
            const Vec2 offset = glm::abs(Vec2(x, y) + 0.5f - side / 2.f);
            const Vec2 curved = glm::max(offset - 1.f, 0.f);
            const float depth = static_cast<float>(radius) - glm::length(curved);
            const float cover = glm::smoothstep(-0.75f, softness - 0.25f, depth) * Clamp01(band - depth + 0.5f);
            bitmap.Pixels.insert(bitmap.Pixels.end(), {255, 255, 255, static_cast<std::uint8_t>(cover * 255)});
        }
    }
    return bitmap;
}

struct RoundedBox {
    enum class Style { Solid, Rim, Soft };

    Area Box;
    float Radius = 0;

    RoundedBox Inset(float by) const { return {Box.Grown(-by), std::max(0.f, Radius - by)}; }

    // A rim is `band` wide. With `hollow`, the part between the four corners is left out.
    void Paint(Painter& painter, const Shade& shade, Style style = Style::Solid, float band = 0,
               bool hollow = false) const {
        if (Box.IsEmpty()) return;
        const float radius = std::min({std::max(Radius, band), Box.Size().x / 2, Box.Size().y / 2});
        Atlas& atlas = Global<Atlas>();
        if (radius <= 0) return painter.Quad(Box, atlas.White(), shade);

        const int pixels = style == Style::Soft ? SoftRadius : Atlas::SizeFor(2 * radius * painter.Density()) / 2;
        const float unit = radius / static_cast<float>(pixels);
        // In quarters of a pixel; the variants below zero are the other styles.
        const int variant = style == Style::Rim ? RoundToInt(band / unit * 4) : -1 - static_cast<int>(style);
        const Picture& disc = atlas.Find({nullptr, pixels, variant}, [&] {
            return Disc(pixels, style == Style::Soft ? pixels * 0.5f : 1,
                        style == Style::Rim ? variant / 4.f : FloatMax);
        });
        painter.Sliced(Box.Grown(unit), disc, shade, Vec2(radius + unit), (pixels + 1.f) / disc.PixelSize, hollow);
    }
};

} // namespace

Colour Ink() {
    return Global<Theme>().Ink;
}

void Image::PaintInto(Painter& painter, const Area& area) {
    const float longerSide = _slice > 0 ? 3 * _slice : std::max(area.Size().x, area.Size().y);
    std::optional<Picture> picture;
    if (_texture) {
        picture = Picture::Whole(_texture);
    } else if (_sprite) {
        picture = _sprite->PictureAt(longerSide * painter.Density(), painter.Now.Grey);
    }
    if (!picture) return;

    if (_additive) painter.Now.Blend = BlendMode::Additive;
    const Colour top = GetColour().WithAlpha(1);
    const Shade shade(Gradient.value_or(top), top);
    if (_slice > 0) return painter.Sliced(area, *picture, shade, Vec2(_slice), Vec2(1 / 3.f));
    const Vec2 scales = area.Size() / picture->PixelSize;
    painter.Quad(_stretch ? area : Area::Around(area.Centre(), picture->PixelSize * std::min(scales.x, scales.y)),
                 *picture, shade);
}

void Panel::PaintInto(Painter& painter, const Area& area) {
    using enum RoundedBox::Style;
    const Colour colour = GetColour().WithAlpha(1);
    const RoundedBox whole{area, std::min({Radius, area.Size().x / 2, area.Size().y / 2})};

    if (Shadow > 0) {
        const RoundedBox shadow{area.Grown(Shadow / 2).Moved({0, -Shadow}), std::max(whole.Radius, Shadow) + Shadow};
        shadow.Paint(painter, Ink().WithAlpha(ShadowOpacity), Soft, 0, true);
    }
    // The face reaches under the outline, so that nothing shows through between them.
    RoundedBox face = whole.Inset(Outline / 2);
    if (Lip > 0) {
        RoundedBox lip = face;
        lip.Box.Max.y = std::min(lip.Box.Max.y, lip.Box.Min.y + Lip + Outline + 2 * face.Radius);
        lip.Paint(painter, Deepened(Gradient.value_or(colour)));
        face.Box.Min.y += Lip + Outline / 2;
    }
    if (!Hollow) face.Paint(painter, {Gradient.value_or(colour), Lerp(colour, Colour::White(), Sheen)});
    if (Gloss > 0) {
        RoundedBox gloss = face.Inset(Outline / 2 + std::min(7.f, face.Box.Size().y / 10));
        gloss.Box.Min.y = face.Box.Centre().y;
        gloss.Paint(painter, {Colour::White().WithAlpha(Gloss / 3), Colour::White().WithAlpha(Gloss)});
    }
    if (Outline > 0) whole.Paint(painter, OutlineColour.value_or(Hollow ? colour : Ink()), Rim, Outline, true);
}

} // namespace greenhold
