/*
 * Projects camera rays onto the ground plane y = 0 and brings points into a polygon. The functions
 * that return ground points all go through GroundPoint. The polygon lies flat, its 2D points
 * holding x and z, so a point's height plays no part in the search and comes back unchanged.
 */
#include "game/presentation/camera/CameraUtils.h"

#include "engine/scene/Object.h"
#include "game/core/utility/GeometryUtils.h"
#include "game/core/utility/ObjectDestroyer.h"

namespace greenhold {
namespace CameraUtils {

Vec3 GroundPoint(const Ray& ray) {
    // A ray at or above the horizon never lands; a far point in its direction keeps the callers' sums finite.
    constexpr float LeastDescent = 0.001f;
    // From a height of 20 with a downward part of 0.5 the ground is 40 along; a level ray is cut
    // off at 20 / 0.001 = 20000.
    const Vec3 point = ray.At(ray.Origin.y / std::max(-ray.Direction.y, LeastDescent));
    // A ray cut off like that has not come down to the ground, so the height is set outright.
    return {point.x, 0, point.z};
}

Vec3 ScreenToWorldPosition(Vec2 screenPoint, const Camera& camera) {
    return GroundPoint(camera.ScreenPointToRay(screenPoint));
}

Vec3 FrustumCenter(const Camera& camera) {
    return GroundPoint(camera.ViewportPointToRay({0.5f, 0.5f}));
}

namespace {

// The camera asks for these in every frame.
template <std::size_t Count>
std::array<Vec3, Count> GroundPoints(const Camera& camera, const std::array<Vec2, Count>& viewportPoints) {
    std::array<Vec3, Count> points;
    std::ranges::transform(viewportPoints, points.begin(),
                           [&](Vec2 point) { return GroundPoint(camera.ViewportPointToRay(point)); });
    return points;
}

} // namespace

std::array<Vec3, 3> FrustumBottomCornersAndCenter(const Camera& camera) {
    return GroundPoints<3>(camera, {{{0, 0}, {1, 0}, {0.5f, 0.5f}}});
}

std::array<Vec3, 5> FrustumCornersAndCenter(const Camera& camera) {
    return GroundPoints<5>(camera, {{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0.5f, 0.5f}}});
}

bool IsObjectInCameraFrustum(const Camera& camera, const Object& object) {
    return IsInView(camera, object);
}

} // namespace CameraUtils

// Counts the edges crossed on the way from the point towards greater x; an odd number means
// inside. Edges of constant y fail the first test, which keeps the division from having a zero
// divisor.
bool PolygonUtility::IsPointInPolygon(Vec2 point) const {
    const std::vector<Vec2>& points = Points();
    bool inside = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % points.size()];
        if ((a.y < point.y) != (b.y < point.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// From outside, the result lies on the nearest edge. With no edges the point comes back as it was,
// since closest starts out there.
Vec3 PolygonUtility::ClosestPointInPolygon(Vec3 point) const {
    if (IsPointInPolygon(point)) return point;
    const std::vector<Vec2>& points = Points();
    const Vec2 flat(point.x, point.z);
    Vec2 closest = flat;
    float least = Infinity;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 candidate = ClosestPointOnSegment(flat, points[i], points[(i + 1) % points.size()]);
        if (const float distance = glm::distance(flat, candidate); distance < least) {
            least = distance;
            closest = candidate;
        }
    }
    return {closest.x, point.y, closest.y};
}

Vec2 PolygonUtility::ClosestPointOnSegment(Vec2 point, Vec2 a, Vec2 b) {
    return GeometryUtils::ClosestPointOnLineSegment({point, 0}, {a, 0}, {b, 0});
}

} // namespace greenhold
