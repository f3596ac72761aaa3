/*
 * Builds boxes, turned profiles and extruded outlines as points and faces that index them. The
 * makers lay their points out in blocks, one for each corner, profile row or loop, and the faces
 * find them by arithmetic, so a change to that order must reach both. Cut ends and outlines may be
 * concave, so they are split into triangles to keep faces convex. Faces are wound to look
 * outwards, and a transform that mirrors has to turn them round again.
 */
#include "engine/render/Solid.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace greenhold {
namespace {

// The sum is twice the signed area, below zero for a clockwise outline. Inset and Triangulate rely
// on the direction, so Prism calls this first.
std::vector<Vec2> Anticlockwise(std::span<const Vec2> outline) {
    std::vector<Vec2> points(outline.begin(), outline.end());
    float area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) area += Cross(points[i], points[(i + 1) % points.size()]);
    if (area < 0) std::ranges::reverse(points);
    return points;
}

// Clips ears off an anticlockwise outline. One that crosses itself is covered as far as it can be.
std::vector<std::array<int, 3>> Triangulate(std::span<const Vec2> outline) {
    std::vector<int> left(outline.size());
    std::iota(left.begin(), left.end(), 0);
    // An ear turns left and has no other remaining point inside its triangle or on its edge. A
    // point in line with its neighbours gives 0 and is no ear.
    const auto isEar = [&](int a, int b, int c) {
        const auto side = [&](int from, int to, int point) {
            return Cross(outline[to] - outline[from], outline[point] - outline[from]);
        };
        return side(a, b, c) > 0 && std::ranges::none_of(left, [&](int p) {
                   return p != a && p != b && p != c && side(a, b, p) >= 0 && side(b, c, p) >= 0 && side(c, a, p) >= 0;
               });
    };

    std::vector<std::array<int, 3>> triangles;
    for (std::size_t i = 0; left.size() >= 3 && i < left.size();) {
        const int a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
        if (isEar(a, b, c)) {
            triangles.push_back({a, b, c});
            left.erase(left.begin() + i);
            // Clipping changes the neighbours' corners, so the search starts afresh. A square
            // gives {3, 0, 1}, then {3, 1, 2}. A pass without an ear ends the loop, even with
            // points left over.
            i = 0;
        } else {
            ++i;
        }
    }
    return triangles;
}

// Shifts both edges at a point inwards by `distance`. At a square corner with normals (1, 0) and
// (0, 1) the dot product is 0, so the point moves by (distance, distance). Count and order of the
// points stay, which Prism needs.
std::vector<Vec2> Inset(std::span<const Vec2> outline, float distance) {
    // Keeps a sharp tip from running far into the shape.
    constexpr float ShortestMitre = 0.3f;
    const std::size_t count = outline.size();
    const auto inwards = [&](std::size_t edge) {
        const Vec2 along = outline[(edge + 1) % count] - outline[edge];
        // The left of an edge is the inside only if the outline is anticlockwise. The lower limit
        // keeps two equal points from dividing by zero.
        return Vec2(-along.y, along.x) / std::max(glm::length(along), 1e-6f);
    };
    std::vector<Vec2> inset;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 before = inwards((i + count - 1) % count), after = inwards(i);
        inset.push_back(outline[i] +
                        (before + after) * distance / std::max(1 + glm::dot(before, after), ShortestMitre));
    }
    return inset;
}

} // namespace

Solid Solid::Box(Vec3 size, float bevel) {
    // Each corner has one point, or with a bevel three: one on each of the faces that meet there.
    const int perCorner = bevel > 0 ? 3 : 1;
    Solid box;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        for (int axis = 0; axis < perCorner; ++axis) {
            // With size 2 and bevel 0.25, corner 7 gets (1, 0.75, 0.75), (0.75, 1, 0.75) and
            // (0.75, 0.75, 1).
            Vec3 point = size / 2.f - bevel;
            point[axis] += bevel;
            box.Points.push_back(point * sign);
        }
    }
    const auto on = [&](int axis, int corner) { return corner * perCorner + axis % perCorner; };
    const auto add = [&](std::vector<int> face) {
        // The box is convex about the origin, so an outward normal agrees with any point of its
        // face. Corners may be listed either way, but must go round the rim.
        if (glm::dot(box.AreaNormal(face), box.Points[face[0]]) < 0) std::ranges::reverse(face);
        box.Faces.push_back(std::move(face));
    };

    // Each axis gives two faces and, with a bevel, strips along the four edges parallel to it.
    // With the corners that makes 6 + 12 + 8 = 26.
    for (int axis = 0; axis < 3; ++axis) {
        const int second = (axis + 1) % 3, third = (axis + 2) % 3;
        const int w = 1 << axis, u = 1 << second, v = 1 << third;
        for (int side : {0, w}) add({on(axis, side), on(axis, side | u), on(axis, side | u | v), on(axis, side | v)});
        if (bevel <= 0) continue;
        for (int edge : {0, u, v, u | v})
            add({on(second, edge), on(second, edge | w), on(third, edge | w), on(third, edge)});
    }
    for (int corner = 0; bevel > 0 && corner < 8; ++corner) add({on(0, corner), on(1, corner), on(2, corner)});
    return box;
}

Solid Solid::Lathe(std::span<const Vec2> given, int sides, float arc, bool ring) {
    const bool whole = arc >= 360;
    std::vector<Vec2> profile(given.begin(), given.end());
    if (!whole && !ring) {
        // A slice is closed along the axis too.
        if (profile.front().x > 0) profile.insert(profile.begin(), {0, profile.front().y});
        if (profile.back().x > 0) profile.push_back({0, profile.back().y});
    }

    Solid lathe;
    // A whole turn comes back to spoke 0, while a slice needs one more spoke for its far end.
    const int spokes = whole ? sides : sides + 1;
    const float step = glm::radians(std::min(arc, 360.f)) / sides;
    // Either way a flat side, not a ridge, looks along +z.
    const float start = glm::radians(90.f) + (whole ? step / 2 : -step * sides / 2);
    std::vector<int> firsts;
    for (Vec2 point : profile) {
        firsts.push_back(static_cast<int>(lathe.Points.size()));
        // A point on the axis is the same at every spoke, so it is stored once. `firsts` is needed
        // because rows thus differ in length.
        for (int spoke = 0; spoke < (point.x > 0 ? spokes : 1); ++spoke) {
            const float angle = start + step * spoke;
            lathe.Points.emplace_back(point.x * std::cos(angle), point.y, point.x * std::sin(angle));
        }
    }

    const int rows = static_cast<int>(profile.size());
    const auto at = [&](int row, int spoke) {
        return firsts[row % rows] + (profile[row % rows].x > 0 ? spoke % spokes : 0);
    };
    for (int row = 0; row < (ring ? rows : rows - 1); ++row) {
        for (int side = 0; side < sides; ++side) {
            std::vector<int> face{at(row, side), at(row + 1, side), at(row + 1, side + 1), at(row, side + 1)};
            // Where a row lies on the axis, two corners of the quad are one point. This drops
            // equal neighbours, and the next line a last corner equal to the first. With both rows
            // on the axis two corners are left, and no face is added.
            face.erase(std::unique(face.begin(), face.end()), face.end());
            if (face.front() == face.back()) face.pop_back();
            if (face.size() >= 3) lathe.Faces.push_back(std::move(face));
        }
    }

    if (!whole) {
        // Needs the profile to run anticlockwise in radius and height. The two ends look opposite
        // ways, so the first is reversed.
        for (auto [a, b, c] : Triangulate(profile)) {
            lathe.Faces.push_back({at(c, 0), at(b, 0), at(a, 0)});
            lathe.Faces.push_back({at(a, sides), at(b, sides), at(c, sides)});
        }
    } else if (!ring) {
        for (int row : {0, rows - 1}) {
            if (profile[row].x <= 0) continue;
            std::vector<int>& cap = lathe.Faces.emplace_back();
            for (int spoke = 0; spoke < spokes; ++spoke) cap.push_back(at(row, row == 0 ? spoke : spokes - 1 - spoke));
        }
    }
    return lathe;
}

// Stacks loops from back to front. Depth 1 with bevel 0.1 puts them at -0.5, -0.4, 0.4 and 0.5,
// the outer two inset by 0.1. Without a bevel there are just the two ends.
Solid Solid::Prism(std::span<const Vec2> given, float depth, float bevel) {
    const std::vector<Vec2> outline = Anticlockwise(given), face = Inset(outline, bevel);
    const int count = static_cast<int>(outline.size());
    Solid prism;
    const auto addLoop = [&](const std::vector<Vec2>& loop, float z) {
        for (Vec2 point : loop) prism.Points.emplace_back(point, z);
    };
    addLoop(face, -depth / 2);
    if (bevel > 0) {
        addLoop(outline, bevel - depth / 2);
        addLoop(outline, depth / 2 - bevel);
    }
    const int front = static_cast<int>(prism.Points.size());
    addLoop(face, depth / 2);

    for (int loop = 0; loop < front; loop += count) {
        for (int i = 0; i < count; ++i) {
            const int next = (i + 1) % count;
            prism.Faces.push_back({loop + i, loop + next, loop + count + next, loop + count + i});
        }
    }
    // Indices into the full outline fit both end loops, since the inset keeps its order.
    for (auto [a, b, c] : Triangulate(outline)) {
        prism.Faces.push_back({c, b, a});
        prism.Faces.push_back({front + a, front + b, front + c});
    }
    return prism;
}

Bounds Solid::Box() const {
    Bounds box;
    for (Vec3 point : Points) box.Include(point);
    return box;
}

// Adds up a fan of triangles from the first point: a 2 by 3 rectangle gives 6 + 6 = 12. Fewer than
// three points give zero.
Vec3 Solid::AreaNormal(const std::vector<int>& face) const {
    Vec3 sum(0);
    for (std::size_t i = 2; i < face.size(); ++i)
        sum += glm::cross(Points[face[i - 1]] - Points[face[0]], Points[face[i]] - Points[face[0]]);
    return sum;
}

void Solid::Transform(const Mat4& matrix) {
    for (Vec3& point : Points) point = Vec3(matrix * Vec4(point, 1));
    // A negative determinant means mirroring, such as a scale of -1 along x, which would leave the
    // faces inside out.
    if (glm::determinant(matrix) < 0)
        for (std::vector<int>& face : Faces) std::ranges::reverse(face);
}

} // namespace greenhold
