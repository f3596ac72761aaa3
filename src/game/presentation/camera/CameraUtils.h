#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/VectorShapes.h"

namespace greenhold {

// Where a camera that looks down sees the ground plane, y = 0.
namespace CameraUtils {

Vec3 GroundPoint(const Ray& ray);
Vec3 ScreenToWorldPosition(Vec2 screenPoint, const Camera& camera);
Vec3 FrustumCenter(const Camera& camera);
// Bottom left, bottom right, centre.
std::array<Vec3, 3> FrustumBottomCornersAndCenter(const Camera& camera);
// Bottom left, top left, bottom right, top right, centre.
std::array<Vec3, 5> FrustumCornersAndCenter(const Camera& camera);
// False for an object with no renderer on or below it.
bool IsObjectInCameraFrustum(const Camera& camera, const Object& object);

} // namespace CameraUtils

// Reads the points of a polygon shape as world (x, z), wherever its object stands.
class PolygonUtility {
public:
    explicit PolygonUtility(Ref<const PolygonShape> polygon) : _polygon(polygon) {}

    const std::vector<Vec2>& Points() const { return _polygon->Points; }
    bool IsPointInPolygon(Vec2 point) const;
    bool IsPointInPolygon(Vec3 point) const { return IsPointInPolygon(Vec2(point.x, point.z)); }
    // Keeps the point's height.
    Vec3 ClosestPointInPolygon(Vec3 point) const;
    static Vec2 ClosestPointOnSegment(Vec2 point, Vec2 a, Vec2 b);

private:
    Ref<const PolygonShape> _polygon;
};

} // namespace greenhold
