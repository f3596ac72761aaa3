#pragma once

#include <string>

#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widget.h"

namespace greenhold {

struct Shade;

// Rich text in its rectangle: heavy white type with an ink outline unless told otherwise. It wraps, and shrinks rather
// than overflow. In the world it stands on a canvas in `World` mode. The tags are listed at `ParseRichText`.
class Text : public Graphic, public IMeasured {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // Fills in "{0}", "{1}" and so on.
    template <class... Args>
        requires(sizeof...(Args) > 0)
    void SetText(std::string_view format, const Args&... args) {
        SetText(fmt::format(fmt::runtime(format), args...));
    }
    // As a player reads it: without tags and pictures.
    std::string PlainText() const;

    float FontSize() const { return _size; }
    // Pictures count, and tags do not.
    int CharacterCount() const { return static_cast<int>(Characters().size()); }
    const TextLayout& CurrentLayout() const;

    float PreferredWidth() const override;
    float PreferredHeight(float width) const override;
    void CheckContent() const override;

    // The rest keep their places but are not drawn.
    int VisibleCharacters = IntMax;
    // In ems.
    float Outline = 0.09f;
    // The palette's ink when absent.
    std::optional<Colour> OutlineColour;

private:
    void PaintInto(Painter& painter, const Area& area) override;
    void PaintCharacter(Painter& painter, const RichCharacter& character, Vec2 pen, float density) const;
    void PaintGlyph(Painter& painter, const RichCharacter& character, Vec2 pen, float density, float outline,
                    const Shade& shade) const;

    void Invalidate();
    const std::vector<RichCharacter>& Characters() const;
    TextFrame FrameOf(Vec2 size) const;
    const Sprite* FindSprite(const std::string& name) const;

    std::string _text;
    float _size = 44;
    FontWeight _weight = FontWeight::Black;
    Alignment _align;
    Insets _padding;
    float _lineSpacing = 1;
    bool _wrap = true;
    bool _shrink = true;
    // What <sprite index=N> shows. Without any, it is a bullet.
    std::vector<Sprite*> _sprites;

    mutable std::optional<std::vector<RichCharacter>> _characters;
    mutable std::optional<TextFrame> _laidOutIn;
    mutable TextLayout _layout;

    DESCRIBE(Text, (Graphic), _text, _size, _weight, _align, _padding, _lineSpacing, _wrap, _shrink, _sprites,
             VisibleCharacters, Outline, OutlineColour);
};

} // namespace greenhold
