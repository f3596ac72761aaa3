#pragma once

#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace greenhold {

// Shows a sprite or a texture, whole and as large as fits its rectangle. With neither it shows nothing.
class Image : public Graphic {
public:
    Sprite* GetSprite() const { return _sprite; }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    // Shown in place of the sprite while there is one.
    void SetTexture(std::shared_ptr<const Texture> texture) { _texture = std::move(texture); }

private:
    void PaintInto(Painter& painter, const Area& area) override;
    bool Stretches() const override { return _slice > 0; }

    Sprite* _sprite = nullptr;
    std::shared_ptr<const Texture> _texture;
    // Covers the rectangle, whatever that does to the picture's shape.
    bool _stretch = false;
    // Nine-slices it: the outer third on each side is drawn this many units wide.
    float _slice = 0;
    // Adds its light to what is behind, for glows.
    bool _additive = false;

    DESCRIBE(Image, (Graphic), _sprite, _stretch, _slice, _additive);
};

// A rounded box in the game's style. From the outside in: shadow, outline, a darker lip along the foot, and the face
// with a gloss on its upper half. It stops touches unless told otherwise.
class Panel : public Graphic {
public:
    Panel() { Blocks = true; }

    // Never more than half the shorter side, so a large one makes a pill or a disc.
    float Radius = 0;
    float Outline = 0;
    // The palette's ink when absent.
    std::optional<Colour> OutlineColour;
    float Lip = 0;
    // How much lighter the face is at its top, in 0..1.
    float Sheen = 0;
    // The opacity of the gloss.
    float Gloss = 0;
    // How far the shadow falls.
    float Shadow = 0;
    // Leaves only the outline, in the panel's colour: a frame or a ring.
    bool Hollow = false;

private:
    void PaintInto(Painter& painter, const Area& area) override;
    bool Stretches() const override { return Radius > 0; }

    DESCRIBE(Panel, (Graphic), Radius, Outline, OutlineColour, Lip, Sheen, Gloss, Shadow, Hollow);
};

// The colour of outlines and shadows.
Colour Ink();

} // namespace greenhold
