#pragma once

#include <vector>

#include "engine/assets/Colour.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"

namespace greenhold {

// A plain coloured figure in the world.
class VectorShape : public Drawable {
public:
    int SortOrder() const override { return Order; }

    Colour Tint;
    // Shows through whatever is in front of it.
    bool OnTop = false;
    int Order = 0;

protected:
    DrawState State() const { return {.DepthTest = !OnTop}; }

private:
    DESCRIBE(VectorShape, (Drawable), Tint, OnTop, Order);
};

// Lies in its object's x-y plane: turn the object by 90° about x to lay it on the ground, with its y along z.
class FlatShape : public VectorShape {
public:
    void Draw(const Camera& camera, DrawList& list) final;

    // When above 0, only a band of this width along the outline is drawn.
    float Thickness = 0;

private:
    virtual std::vector<Vec2> Outline() const = 0;
    virtual std::vector<std::uint32_t> Triangles(const std::vector<Vec2>& outline) const;

    DESCRIBE(FlatShape, (VectorShape), Thickness);
};

class DiscShape : public FlatShape {
public:
    float Radius = 1;
    // Below 360 it is a slice, centred on the y axis.
    float Arc = 360;

private:
    std::vector<Vec2> Outline() const override;

    DESCRIBE(DiscShape, (FlatShape), Radius, Arc);
};

class RectangleShape : public FlatShape {
public:
    float Width = 1;
    float Height = 1;
    float CornerRadius = 0;
    // Where the object is in the rectangle, from (0, 0) at the bottom left to (1, 1).
    Vec2 Pivot{0.5f};

private:
    std::vector<Vec2> Outline() const override;

    DESCRIBE(RectangleShape, (FlatShape), Width, Height, CornerRadius, Pivot);
};

// The outline may be hollow in places, but must not cross itself.
class PolygonShape : public FlatShape {
public:
    std::vector<Vec2> Points;

private:
    std::vector<Vec2> Outline() const override { return Points; }
    std::vector<std::uint32_t> Triangles(const std::vector<Vec2>& outline) const override;

    DESCRIBE(PolygonShape, (FlatShape), Points);
};

// A ribbon through points, turned to the camera.
class LineShape : public VectorShape {
public:
    void Draw(const Camera& camera, DrawList& list) override;

    std::vector<Vec3> Points;
    float Width = 0.1f;
    // The points are the world's rather than the object's.
    bool InWorld = false;

private:
    DESCRIBE(LineShape, (VectorShape), Points, Width, InWorld);
};

} // namespace greenhold
