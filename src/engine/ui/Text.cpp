/*
 * Parses, measures and paints rich text, doing the costly steps only when their input changes. The
 * parsed characters are kept until the text changes, and the layout until the text or its frame
 * does. Measuring lays out separately with open room and leaves the kept layout alone. Painting
 * pairs characters with the layout's pens by index, outlines first and then the letters and
 * pictures.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Content.h"
#include "engine/ui/Image.h"
#include "engine/ui/Painter.h"

namespace greenhold {

NEEDS_CONTENT("icons/");

REGISTER(Text);

namespace {

// The outline is drawn again this many times its width lower, which gives the type its thickness.
constexpr float OutlineDrop = 0.7f;
// Larger letters are magnified, as their pictures would crowd the atlas.
constexpr int LargestGlyph = 256;

} // namespace

void Text::SetText(std::string text) {
    // Setting the same text again costs neither a parse nor a layout.
    if (text == _text) return;
    _text = std::move(text);
    Invalidate();
}

std::string Text::PlainText() const {
    std::string plain;
    for (const RichCharacter& character : Characters())
        if (character.Code != RichCharacter::Picture) AppendCharacter(plain, character.Code);
    return plain;
}

const TextLayout& Text::CurrentLayout() const {
    const TextFrame frame = FrameOf(GetRect().Size());
    // An empty `_laidOutIn` differs from every frame, so Invalidate forces a new layout; a resize
    // does so through the frame's size.
    if (_laidOutIn != frame) {
        _layout = LayOutText(Characters(), frame, Global<Fonts>());
        _laidOutIn = frame;
    }
    return _layout;
}

float Text::PreferredWidth() const {
    // FrameOf takes the padding off, so it is added back here. Infinite room stays infinite.
    return LayOutText(Characters(), FrameOf(Vec2(Infinity)), Global<Fonts>()).Extent.x + _padding.Total().x;
}

float Text::PreferredHeight(float width) const {
    // Only the height is open: at width 200 with 10 of padding across, lines have 190.
    return LayOutText(Characters(), FrameOf({width, Infinity}), Global<Fonts>()).Extent.y + _padding.Total().y;
}

void Text::CheckContent() const {
    for (const RichCharacter& character : Characters()) {
        // A numbered sprite outside the list passes if the bullet exists, as FindSprite falls back
        // to it.
        if (character.Code == RichCharacter::Picture && !FindSprite(character.Sprite))
            throw Error("'{}' shows the icon '{}', which does not exist", Owner().Path(), character.Sprite);
    }
}

void Text::PaintInto(Painter& painter, const Area& area) {
    // Must come before any painting, as PaintCharacter and PaintGlyph read `_layout` directly for
    // its scale.
    const TextLayout& layout = CurrentLayout();
    const int count = Clamp(VisibleCharacters, 0, CharacterCount());
    const Vec2 origin = area.Inset(_padding).Min;
    const float density = painter.Density();

    // All outlines go first, so that none covers the letter before it.
    const Colour ink = OutlineColour.value_or(Ink());
    for (int i = 0; i < count && Outline > 0; ++i) {
        const RichCharacter& character = Characters()[i];
        if (character.Code == RichCharacter::Picture) continue;
        // Each outline is drawn twice: at size 44, scale 1 and outline 0.09, the second lies about
        // 2.8 units lower.
        for (const float drop : {0.f, character.Size * layout.Scale * Outline * OutlineDrop})
            PaintGlyph(painter, character, origin + layout.Pens[i] - Vec2(0, drop), density, Outline, ink);
    }
    for (int i = 0; i < count; ++i) PaintCharacter(painter, Characters()[i], origin + layout.Pens[i], density);
}

void Text::PaintCharacter(Painter& painter, const RichCharacter& character, Vec2 pen, float density) const {
    if (character.Code != RichCharacter::Picture) {
        const Colour top = character.Tint.value_or(GetColour().WithAlpha(1));
        // A tint from a tag colours the letter evenly and overrides the gradient.
        return PaintGlyph(painter, character, pen, density, 0, {character.Tint ? top : Gradient.value_or(top), top});
    }
    const float size = character.Size * _layout.Scale;
    const float side = size * TextLayout::PictureSide;
    const Sprite* sprite = FindSprite(character.Sprite);
    // A missing sprite or picture draws nothing, but the layout still keeps its place.
    if (const auto picture = sprite ? sprite->PictureAt(side * density, painter.Now.Grey) : std::nullopt)
        painter.Quad(Area::Around(pen + Vec2(side / 2, size * TextLayout::Waist), Vec2(side)), *picture,
                     Colour::White());
}

void Text::PaintGlyph(Painter& painter, const RichCharacter& character, Vec2 pen, float density, float outline,
                      const Shade& shade) const {
    // Spaces and control characters, line breaks among them, have a pen but nothing to draw.
    if (character.Code <= U' ') return;
    Fonts& fonts = Global<Fonts>();
    const Glyph& glyph = fonts.Find(character.Code, _weight);
    const float size = character.Size * _layout.Scale;
    const int pixels = std::min(Atlas::SizeFor(size * density), LargestGlyph);
    // The outline is keyed in whole hundredths, 0.09 as 9, so fill and outline are separate
    // pictures and nearly equal outlines share one.
    const Picture& picture = Global<Atlas>().Find({&glyph, pixels, RoundToInt(outline * 100)}, [&] {
        return fonts.Rasterise(glyph, pixels, outline * static_cast<float>(pixels));
    });
    // Makes up for both the rounding of the picture's size and its limit: a size of 512 drawn from
    // 256 pixels gives 2 units a pixel.
    const float unit = size / static_cast<float>(pixels);
    painter.Quad(Area{{}, picture.PixelSize * unit}.Moved(pen + picture.Offset * unit), picture, shade);
}

void Text::Invalidate() {
    _characters.reset();
    _laidOutIn.reset();
    Rect* rect = Owner().Get<Rect>();
    // Only a rectangle that fits its content depends on the text's size; others need no new
    // layout.
    if (rect && rect->Fits()) rect->InvalidateLayout();
}

const std::vector<RichCharacter>& Text::Characters() const {
    // The reference returned holds only until Invalidate drops the list.
    if (!_characters) _characters = ParseRichText(_text, _size);
    return *_characters;
}

TextFrame Text::FrameOf(Vec2 size) const {
    // CurrentLayout compares this to decide whether its layout still holds, so a setting that
    // affects layout belongs in it.
    return {size - _padding.Total(), _align.Point, _weight, _lineSpacing, _wrap, _shrink};
}

const Sprite* Text::FindSprite(const std::string& name) const {
    // A whole number is read as a place in `_sprites`, so an icon with such a name cannot be
    // reached by it.
    const Value index = Value::Word(name);
    if (index.GetKind() != Value::Kind::Integer) return Content::Find<Sprite>("icons/" + name);
    const bool isListed = index.AsInteger() >= 0 && index.AsInteger() < std::ssize(_sprites);
    return isListed ? _sprites[index.AsInteger()] : Content::Find<Sprite>("icons/bullet");
}

} // namespace greenhold
