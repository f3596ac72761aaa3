#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Colour.h"
#include "engine/base/Describe.h"
#include "engine/base/OrderedMap.h"
#include "engine/render/Mesh.h"

namespace greenhold {

DESCRIBE_ENUM(Detail, Fine, Normal, Coarse)

// One entry of a model: a simple solid, a group of further shapes, or both. docs/content.md explains each key.
struct Shape {
    // A row centred on the shape's place. Given a `Length`, the copies are counted and stretched to fill it.
    struct Row {
        int Count = 1;
        float Length = 0;
        Vec3 Step{};
        DESCRIBE(Row, (), Count, Length, Step);
    };
    struct Patch {
        int Count = 1;
        float Radius = 1;
        DESCRIBE(Patch, (), Count, Radius);
    };
    // How far each copy may stray, either way.
    struct Variation {
        Vec3 At{};
        Vec3 Turn{};
        float Size = 0;
        float Tint = 0;
        DESCRIBE(Variation, (), At, Turn, Size, Tint);
    };
    // What a morph does to the shape at weight 100.
    struct Change {
        Vec3 Move{};
        Vec3 Turn{};
        Vec3 Scale{1};
        std::optional<greenhold::Colour> Colour;
        DESCRIBE(Change, (), Move, Turn, Scale, Colour);
    };

    void Validate() const;

    // The solid: at most one of these. Between `From` and `To`, the first four leave out their height.
    std::vector<float> Box, Cylinder, Cone, Capsule;
    std::optional<Vec3> Sphere, Dome, Wedge, Roof;
    std::optional<Vec2> Torus;
    std::vector<Vec2> Lathe, Outline;
    float Depth = 0.1f;
    float Arc = 360;
    float Square = 0;
    float Rough = 0;
    Vec2 Taper{1};

    std::vector<Shape> Shapes;

    Vec3 At{};
    std::optional<Vec3> On, From, To;
    Vec3 Turn{};
    Vec3 Scale{1};
    OrderedMap<std::string, Change> Morph;

    Row Repeat;
    std::optional<Patch> Scatter;
    int Ring = 1;
    std::string Mirror;
    Variation Vary;
    int Seed = 0;

    // The shapes of a group take these from it, unless they have their own.
    std::optional<greenhold::Colour> Colour;
    std::vector<greenhold::Colour> Stripes;
    std::optional<float> Glow, Shade, Bevel;
    std::optional<int> Sides;
    std::optional<bool> Smooth;
    // The coarsest detail that shows the shape, and the finest: a stand-in for what a crowd cannot afford says
    // `finest: Coarse`.
    std::optional<greenhold::Detail> Detail, Finest;
    std::string Bone;
    OrderedMap<greenhold::Colour, greenhold::Colour> Recolour;

    DESCRIBE(Shape, (), Box, Cylinder, Cone, Capsule, Sphere, Dome, Wedge, Roof, Torus, Lathe, Outline, Depth, Arc,
             Square, Rough, Taper, Shapes, At, On, From, To, Turn, Scale, Morph, Repeat, Scatter, Ring, Mirror, Vary,
             Seed, Colour, Stripes, Glow, Shade, Bevel, Sides, Smooth, Detail, Finest, Bone, Recolour);
};

struct Solid;

// How finely a shape's solid is cut.
struct Cut {
    Detail Level = Detail::Normal;
    // How much the shape is enlarged in its model.
    float Magnification = 1;
    std::optional<int> Sides;
    std::optional<float> Bevel;
};

// The shape's own solid about the origin, before it is scaled, turned or placed; none for a mere group.
std::optional<Solid> MakeSolid(const Shape& shape, const Cut& cut);

} // namespace greenhold
