#pragma once

#include <span>
#include <vector>

#include "engine/base/Math.h"

namespace greenhold {

// Bare geometry: points, and convex faces over them that wind as a Mesh's triangles do.
// The mesher makes one for each shape, then places, lights and colours it.
struct Solid {
    std::vector<Vec3> Points;
    std::vector<std::vector<int>> Faces;

    static Solid Box(Vec3 size, float bevel);
    // Turns a profile of (radius, height) points, listed from the foot up, about the y axis. Its open ends are capped,
    // unless it is a ring. An arc under 360 degrees is centred on +z.
    static Solid Lathe(std::span<const Vec2> profile, int sides, float arc = 360, bool ring = false);
    // Extrudes an outline in x and y along z. The outline may be concave and wind either way.
    static Solid Prism(std::span<const Vec2> outline, float depth, float bevel);

    Bounds Box() const;
    // Points outwards; its length is twice the face's area.
    Vec3 AreaNormal(const std::vector<int>& face) const;
    // Faces still point outwards after a mirroring.
    void Transform(const Mat4& matrix);
};

} // namespace greenhold
