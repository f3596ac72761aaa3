#pragma once

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Math.h"

// Points, segments and polygons. "2D" and "XZ" mean the ground plane, with heights ignored.
namespace greenhold::GeometryUtils {

// The last edge runs from the last vertex back to the first.
using Polygon = std::span<const Vec3>;

struct Segment {
    Vec3 Start;
    Vec3 End;
};

// How far along two lines, in units of their velocities, they come closest.
struct LineTimes {
    float S;
    float T;
};

struct Approach {
    Vec3 OnA{0};
    Vec3 OnB{0};
    bool Parallel = false;
};

struct OrientedBox {
    std::array<Vec3, 4> Corners{};
    Vec2 Size{0};
};

struct PlanePose {
    Vec3 Position{0};
    Quat Rotation = NoRotation;
};

inline constexpr double ExactlyParallel = std::numeric_limits<double>::denorm_min();

// On the ground plane; the outline counts as inside.
bool PointInPolygon(Vec3 point, Polygon polygon);
// For a convex polygon in any plane; the point has to lie in that plane.
bool PointInPolygon3D(Vec3 point, Polygon polygon);
bool PolygonInPolygon(Polygon inner, Polygon outer);
bool PointOnLineSegmentXZ(Vec3 point, Vec3 start, Vec3 end, float epsilon);
bool PointOnPolygonBoundsXZ(Vec3 point, Polygon polygon, float epsilon);

Vec3 ClosestPointOnLineSegment(Vec3 point, Vec3 a, Vec3 b);
std::optional<Segment> FindClosestEdge(Polygon polygon, Vec3 point);

// Nothing for parallel lines.
std::optional<LineTimes> ClosestTimesOnTwoLines(Vec3 positionA, Vec3 velocityA, Vec3 positionB, Vec3 velocityB,
                                                double parallelThreshold = ExactlyParallel);
std::optional<LineTimes> ClosestTimesOnTwoLinesXZ(Vec3 positionA, Vec3 velocityA, Vec3 positionB, Vec3 velocityB,
                                                  double parallelThreshold = ExactlyParallel);

// Parallel segments that overlap meet in the middle of the overlap.
Approach ClosestPointsOnTwoLineSegments(Vec3 startA, Vec3 vectorA, Vec3 startB, Vec3 vectorB,
                                        double parallelThreshold = ExactlyParallel);
// `bias` favours edges that are not parallel.
Approach ClosestPolygonApproach(Polygon a, Polygon b, float bias = 0);
bool PolygonsWithinRange(Polygon a, Polygon b, float maxDistance);
bool PolygonsWithinSqRange(Polygon a, Polygon b, float maxSquaredDistance);

// Where the line from the point through the polygon's centre leaves it; zero when there is no such place.
Vec3 PointOnOppositeSideOfPolygon(Polygon polygon, Vec3 point);
Vec3 ProjectPointOnPlane(Vec3 planeNormal, Vec3 planePoint, Vec3 point);

// Appends the hull, clockwise seen from above. False for fewer than three points.
bool ConvexHull2D(std::span<const Vec3> points, std::vector<Vec3>& hull);
Vec3 PolygonCentroid2D(Polygon polygon);
float ConvexPolygonArea(Polygon polygon);

// The rectangle of least area round a hull as ConvexHull2D gives it. Its size is the sides 0-3 and 0-1.
OrientedBox OrientedMinimumBoundingBox2D(Polygon convexHull);
Quat RotationForBox(const std::array<Vec3, 4>& corners);

// Texture coordinates that do not turn when a plane spins about its own normal.
Quat NormalizeRotationKeepingUp(Quat rotation);
PlanePose PolygonUVPoseFromPlanePose(const PlanePose& planePose);
Vec2 PolygonVertexToUV(Vec3 vertex, const PlanePose& planePose, const PlanePose& uvPose);

} // namespace greenhold::GeometryUtils
