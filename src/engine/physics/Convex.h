#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace greenhold {

// A convex solid in world space: every point within Radius of a box-shaped core.
// A sphere's core is a point, a capsule's a stretch of its y axis, and a box has no radius.
struct Convex {
    struct Hit {
        float Distance = 0;
        Vec3 Normal{0};
    };

    static Convex Sphere(Vec3 centre, float radius) { return {.Centre = centre, .Radius = radius}; }
    static Convex Box(Vec3 centre, Vec3 halfSize, Quat rotation) { return {centre, rotation, halfSize, 0}; }

    Bounds WorldBounds() const;
    // The point itself when it lies inside.
    Vec3 ClosestPoint(Vec3 point) const;
    // A ray that starts inside hits nothing.
    std::optional<Hit> Raycast(const Ray& ray) const;
    bool Overlaps(const Convex& other) const;
    // For a shape that has just moved here by `move`: the fraction of the way at which it first touched the other.
    std::optional<float> FirstTouch(Vec3 move, const Convex& other) const;

    Vec3 Centre{0};
    Quat Rotation = NoRotation;
    Vec3 Core{0}; // half sizes
    float Radius = 0;
};

} // namespace greenhold
