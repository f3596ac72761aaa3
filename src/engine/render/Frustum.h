#pragma once

#include <array>

#include "engine/base/Math.h"

namespace greenhold {

// The volume that a projection shows.
class Frustum {
public:
    explicit Frustum(const Mat4& worldToClip) {
        const Mat4 rows = glm::transpose(worldToClip);
        for (int axis = 0; axis < 3; ++axis) {
            _planes[2 * axis] = rows[3] + rows[axis];
            _planes[2 * axis + 1] = rows[3] - rows[axis];
        }
    }

    // May be true of a box that passes just outside a corner, but is never false of one that shows.
    bool Touches(const Bounds& box) const {
        if (box.IsEmpty()) return false;
        for (const Vec4& plane : _planes) {
            const Vec3 deepest = glm::mix(box.Min, box.Max, glm::greaterThan(Vec3(plane), Vec3(0)));
            if (glm::dot(Vec3(plane), deepest) + plane.w < 0) return false;
        }
        return true;
    }

private:
    std::array<Vec4, 6> _planes;
};

} // namespace greenhold
