#pragma once

#include <vector>

#include "engine/assets/Colour.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Area.h"
#include "engine/ui/Atlas.h"

namespace greenhold {

class Camera;

// A colour that runs from the foot of what is painted to its top.
struct Shade {
    Shade(Colour colour) : Foot(colour), Top(colour) {}
    Shade(Colour foot, Colour top) : Foot(foot), Top(top) {}

    Colour At(float height) const { return Lerp(Foot, Top, height); }

    Colour Foot;
    Colour Top;
};

// Turns what widgets paint in their own space into triangles. It cuts them to masks and fills itself, so that neither
// costs a draw. Made by a canvas for one drawing.
class Painter {
public:
    struct State {
        // From the space of the object being painted to the world.
        Mat4 Matrix{1};
        float Alpha = 1;
        bool Grey = false;
        // Inside a group that forbids touches and shows it on its controls.
        bool Locked = false;
        BlendMode Blend = BlendMode::Alpha;
    };

    // Puts the state and the cuts back as they were when it goes.
    class Saved {
    public:
        explicit Saved(Painter& painter) : _painter(painter), _state(painter.Now), _cuts(painter._cuts.size()) {}
        ~Saved() {
            _painter.Now = _state;
            _painter._cuts.resize(_cuts);
        }

    private:
        Painter& _painter;
        State _state;
        std::size_t _cuts;
    };

    // Without a camera the world is screen pixels. `usualDensity` is the one at which pictures are at their sharpest.
    Painter(DrawList& list, const Camera* camera, bool depthTest, float usualDensity);

    // Pixels to a unit of the current space, in coarse steps.
    float Density() const;
    // True when nothing in or near the area can show.
    bool Misses(const Area& area) const;
    // Keeps only what lies on the side of a line to which `inwards` points.
    void Cut(Vec2 point, Vec2 inwards);
    void ClipTo(const Area& area);

    // `part` is in fractions of the picture.
    void Quad(const Area& area, const Picture& picture, const Shade& shade, const Area& part = {{0, 0}, {1, 1}});
    // Stretches the middle and keeps the corners, which are `corner` large and take `cornerPart` of the picture.
    void Sliced(const Area& area, const Picture& picture, const Shade& shade, Vec2 corner, Vec2 cornerPart,
                bool hollow = false);

    State Now;

private:
    struct Corner {
        Vec3 Position;
        Vec2 Uv;
        Colour Tint;
    };

    void Trim(const Vec4& plane);
    Colour Finished(Colour colour) const;

    DrawList& _list;
    const Camera* _camera;
    float _usualDensity;
    DrawState _drawState;
    // Planes in the world.
    std::vector<Vec4> _cuts;
    std::vector<Corner> _polygon;
    std::vector<Corner> _trimmed;
};

// How bright a colour looks, which is what is left of it when it is greyed.
float Brightness(Vec3 colour);

} // namespace greenhold
