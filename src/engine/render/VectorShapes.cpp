/*
 * Turns outlines and lists of points into coloured triangles in world space. A flat shape supplies
 * its outline, and the shared Draw either fills it through Triangles or lays a mitred band along
 * it. The indices from Triangles count into the outline after repeated points are dropped, so
 * vertices must be added in that same order. Lines build their own pairs of vertices, and share
 * the ribbon indices with the bands.
 */
#include "engine/render/VectorShapes.h"

#include <algorithm>
#include <numeric>

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

// Angles count clockwise from the y axis; both ends are added.
void AddArc(std::vector<Vec2>& outline, Vec2 centre, float radius, float from, float to, int steps) {
    for (int step = 0; step <= steps; ++step) {
        const float angle = glm::radians(Lerp(from, to, static_cast<float>(step) / steps));
        outline.push_back(centre + radius * Vec2(std::sin(angle), std::cos(angle)));
    }
}

// From a corner of an outline to the edge of a band of half-width 1 along it.
Vec2 Mitre(Vec2 before, Vec2 corner, Vec2 after) {
    const Vec2 in = Normalized(corner - before);
    // The dot product below is the cosine of half the turn, so dividing by it keeps the band's
    // width around a bend: a right angle gives a length of 1.41. The floor of 0.3 stops sharp
    // corners from shooting out beyond 3.33.
    const Vec2 along = Normalized(in + Normalized(after - corner));
    return Vec2(-along.y, along.x) / std::max(glm::dot(along, in), 0.3f);
}

// Joins pairs of vertices, left and right, into a ribbon.
std::vector<std::uint32_t> RibbonIndices(std::size_t vertexCount) {
    std::vector<std::uint32_t> indices;
    // Adding 3 to i, rather than taking it from the count, keeps the unsigned sum from wrapping
    // when there are fewer than four vertices.
    for (std::uint32_t i = 0; i + 3 < vertexCount; i += 2)
        indices.insert(indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
    return indices;
}

} // namespace

REGISTER(DiscShape);
REGISTER(RectangleShape);
REGISTER(PolygonShape);
REGISTER(LineShape);

void FlatShape::Draw(const Camera&, DrawList& list) {
    if (Tint.A <= 0) return;
    std::vector<Vec2> outline = Outline();
    // Neighbours that coincide have no direction for Mitre to use; a rectangle without rounding
    // gives five equal points at each corner.
    outline.erase(std::ranges::unique(outline).begin(), outline.end());
    const std::size_t count = outline.size();
    if (count < 3) return;

    std::vector<FlatVertex> vertices;
    const auto add = [&](Vec2 point) {
        vertices.push_back({.Position = Owner().TransformPoint({point, 0}), .Rgba = Pack(Tint)});
    };
    if (Thickness <= 0) {
        std::ranges::for_each(outline, add);
        return list.AddTriangles(State(), vertices, Triangles(outline));
    }
    // Starts at count so that i - 1 cannot fall below zero, and runs one past a full round to
    // repeat the first pair, which closes the band: 4 corners give 10 vertices and 8 triangles.
    for (std::size_t i = count; i <= 2 * count; ++i) {
        const Vec2 corner = outline[i % count];
        const Vec2 side = Mitre(outline[(i - 1) % count], corner, outline[(i + 1) % count]) * (Thickness / 2);
        add(corner - side);
        add(corner + side);
    }
    list.AddTriangles(State(), vertices, RibbonIndices(vertices.size()));
}

std::vector<std::uint32_t> FlatShape::Triangles(const std::vector<Vec2>& outline) const {
    // A fan from point 0 fits convex outlines, and also slices wider than 180°, since their first
    // point is the centre.
    std::vector<std::uint32_t> fan;
    for (std::uint32_t i = 2; i < outline.size(); ++i) fan.insert(fan.end(), {0, i - 1, i});
    return fan;
}

std::vector<Vec2> DiscShape::Outline() const {
    constexpr int Steps = 64;
    const bool isSlice = Arc < 360;
    const float half = std::min(Arc, 360.f) / 2;
    std::vector<Vec2> outline;
    if (isSlice) outline.emplace_back(0);
    AddArc(outline, {}, Radius, -half, half, Steps);
    // The arc's two ends meet at the bottom of a full circle, but rounding can keep them from
    // being equal, so the last is dropped here.
    if (!isSlice) outline.pop_back();
    return outline;
}

std::vector<Vec2> RectangleShape::Outline() const {
    const Vec2 size(Width, Height);
    // With at most half the shorter side, low cannot pass high: a 4 by 2 rectangle asked for a
    // radius of 3 gets 1, and round ends.
    const float radius = Clamp(CornerRadius, 0.f, std::min(Width, Height) / 2);
    const Vec2 low = -Pivot * size + radius;
    const Vec2 high = (1.f - Pivot) * size - radius;
    std::vector<Vec2> outline;
    float angle = 0;
    // The centres go clockwise from the top right, in step with the quarter turns; the straight
    // sides come from joining one arc's end to the next one's start.
    for (const Vec2& centre : {high, Vec2(high.x, low.y), low, Vec2(low.x, high.y)}) {
        AddArc(outline, centre, radius, angle, angle + 90, 4);
        angle += 90;
    }
    return outline;
}

// Cuts off, one after another, corners that point outwards and hold no other point.
std::vector<std::uint32_t> PolygonShape::Triangles(const std::vector<Vec2>& outline) const {
    std::vector<std::uint32_t> left(outline.size());
    std::iota(left.begin(), left.end(), 0);
    float area = 0;
    // The sum is twice the signed area. The tests below need a positive winding, so an outline
    // that runs the other way is walked backwards.
    for (const std::uint32_t i : left) area += Cross(outline[i], outline[(i + 1) % outline.size()]);
    if (area < 0) std::ranges::reverse(left);

    std::vector<std::uint32_t> triangles;
    for (std::size_t i = 0; left.size() >= 3 && i < left.size();) {
        const std::array corner{left[(i + left.size() - 1) % left.size()], left[i], left[(i + 1) % left.size()]};
        const Vec2 a = outline[corner[0]], b = outline[corner[1]], c = outline[corner[2]];
        const auto isInside = [&](std::uint32_t other) {
            const Vec2 p = outline[other];
            // Points at the same place as a corner do not block the cut, but others on the
            // triangle's edge do.
            return p != a && p != b && p != c && Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 &&
                   Cross(a - c, p - c) >= 0;
        };
        if (Cross(b - a, c - b) < 0 || std::ranges::any_of(left, isInside)) {
            ++i;
            continue;
        }
        triangles.insert(triangles.end(), corner.begin(), corner.end());
        // Removing a point changes its neighbours' corners, so the search starts again from 0. It
        // ends when two points are left or a whole pass finds nothing to cut.
        left.erase(left.begin() + std::exchange(i, 0));
    }
    return triangles;
}

void LineShape::Draw(const Camera& camera, DrawList& list) {
    const auto point = [&](int index) {
        // Clamping lets the ends stand in for their missing neighbours, so the first point takes
        // its direction from the first stretch alone.
        const Vec3 given = Points[Clamp<int>(index, 0, Points.size() - 1)];
        return InWorld ? given : Owner().TransformPoint(given);
    };
    std::vector<FlatVertex> vertices;
    for (int i = 0; i < std::ssize(Points); ++i) {
        const Vec3 toCamera = camera.Owner().Position() - point(i);
        // At right angles to both the line's course and the line of sight, so the ribbon shows its
        // full width to the camera.
        const Vec3 side = Normalized(glm::cross(point(i + 1) - point(i - 1), toCamera)) * (Width / 2);
        for (const Vec3& edge : {point(i) - side, point(i) + side})
            vertices.push_back({.Position = edge, .Rgba = Pack(Tint)});
    }
    list.AddTriangles(State(), vertices, RibbonIndices(vertices.size()));
}

} // namespace greenhold
