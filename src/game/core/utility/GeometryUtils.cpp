/*
 * Answers questions of containment, distance and shape for points, segments and polygons, some on
 * the ground plane and some in a plane of any tilt. Nothing is kept between calls. Distances
 * between polygons are built in layers: closest times on two lines, then closest points on two
 * segments, then a search over pairs of edges. ConvexHull2D yields the outline that
 * OrientedMinimumBoundingBox2D expects, and the corners of that box suit RotationForBox. For
 * textures, PolygonUVPoseFromPlanePose makes the pose that PolygonVertexToUV takes.
 */
#include "game/core/utility/GeometryUtils.h"

#include <algorithm>
#include <numbers>

#include "engine/base/Error.h"
#include "game/core/utility/MathUtility.h"

namespace greenhold::GeometryUtils {
namespace {

using MathUtility::ApproximatelyZero;

// Compared with the height of a unit normal, so it is the cosine of a tilt of about 18 degrees.
constexpr float MostlyVertical = 0.95f;

// The modulo closes the outline: with four vertices, index 3 joins vertex 3 to vertex 0. The
// polygon must not be empty.
Segment EdgeOf(Polygon polygon, std::size_t index) {
    return {polygon[index], polygon[(index + 1) % polygon.size()]};
}

// Positive when the shorter turn from a to b goes from the x axis towards the z axis: (1, 0, 0)
// and (0, 0, 1) give 1. Zero means parallel on the ground.
float CrossXZ(Vec3 a, Vec3 b) {
    return a.x * b.z - a.z * b.x;
}

float DotXZ(Vec3 a, Vec3 b) {
    return a.x * b.x + a.z * b.z;
}

// The side of the line z = point.z on which the outline arrives at its first vertex.
bool StartsBelow(Vec3 point, Polygon polygon) {
    // Vertices level with the point say nothing about the side, so the walk goes back from the
    // last one until a vertex does.
    for (auto vertex = polygon.rbegin(); vertex != polygon.rend(); ++vertex) {
        if (!ApproximatelyZero(vertex->z - point.z)) return vertex->z < point.z;
    }
    return false;
}

// When two segments do not come closest within both, an end of one of them takes part in the
// nearest pair, so trying the four ends is enough. The last two candidates project onto a, which
// keeps OnA on a and OnB on b.
Approach NearestOfEnds(Segment a, Segment b) {
    const Approach candidates[] = {{a.Start, ClosestPointOnLineSegment(a.Start, b.Start, b.End)},
                                   {a.End, ClosestPointOnLineSegment(a.End, b.Start, b.End)},
                                   {ClosestPointOnLineSegment(b.Start, a.Start, a.End), b.Start},
                                   {ClosestPointOnLineSegment(b.End, a.Start, a.End), b.End}};
    return *std::ranges::min_element(candidates, {}, [](const Approach& c) { return SqrLength(c.OnA - c.OnB); });
}

std::optional<Approach> MiddleOfOverlap(Segment a, Segment b) {
    const Vec3 directionA = Normalized(a.End - a.Start);
    const Vec3 directionB = Normalized(b.End - b.Start);
    const bool sameWay = glm::dot(directionA, directionB) > 0;
    const float half = glm::dot(sameWay ? b.End - a.Start : a.End - b.End, directionA) / 2;
    if (half <= 0 || half >= Distance(a.Start, a.End)) return std::nullopt;
    return Approach{sameWay ? a.Start + directionA * half : a.End - directionA * half, b.End - directionB * half};
}

// One step of gift wrapping: picks the point that leaves all others on the clockwise side of the
// line from `current`. Index 0 is only a first candidate; should it be `current` itself, its zero
// vector makes the turn zero and any point elsewhere replaces it.
std::size_t NextHullPoint(std::span<const Vec3> points, std::size_t current, const std::vector<bool>& taken) {
    std::size_t end = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (i == current || taken[i]) continue;
        const Vec3 toPoint = points[i] - points[current];
        const Vec3 toEnd = points[end] - points[current];
        const float turn = CrossXZ(toPoint, toEnd);
        // Of points in one line the farthest wins, which leaves vertices in the middle of a side
        // out of the hull.
        if (ApproximatelyZero(turn) ? SqrLength(toPoint) > SqrLength(toEnd) : turn < 0) end = i;
    }
    return end;
}

// Sets four calipers against the hull, the first of them along `direction`, and returns the rectangle they enclose.
OrientedBox RotateCalipers(Polygon hull, Vec3 origin, Vec3 direction) {
    const Vec3 across{direction.z, 0, -direction.x};
    // Zero is a valid start for both extremes only because `origin` is itself a vertex of the
    // hull.
    Vec2 least{0};
    Vec2 most{0};
    for (const Vec3& vertex : hull) {
        const Vec2 along{DotXZ(vertex - origin, direction), DotXZ(vertex - origin, across)};
        least = glm::min(least, along);
        most = glm::max(most, along);
    }
    const auto corner = [&](float x, float y) { return origin + direction * x + across * y; };
    // Corners 0 and 3 differ along `direction` and corners 0 and 1 across it, which matches the
    // order of x and y in the size. All four lie at the height of `origin`.
    return {{corner(most.x, least.y), corner(most.x, most.y), corner(least.x, most.y), corner(least.x, least.y)},
            most - least};
}

} // namespace

// Counts how often the outline crosses the line z = point.z at a greater x than the point; an odd
// count means inside.
bool PointInPolygon(Vec3 point, Polygon polygon) {
    if (polygon.size() < 3) return false;
    const auto relative = [&](Vec3 vertex) { return Vec3{vertex.x - point.x, vertex.y, vertex.z - point.z}; };

    bool inside = false;
    bool below = StartsBelow(point, polygon);
    Vec3 start = relative(polygon.back());
    for (const Vec3& vertex : polygon) {
        const Vec3 end = relative(vertex);
        const Vec3 edge = end - start;
        const bool withinEdge = std::max(SqrLength(start), SqrLength(end)) <= SqrLength(edge);
        if (withinEdge && ApproximatelyZero(CrossXZ(edge, end))) return true;

        // A vertex on the line does not change the side. The crossing is counted once, at the next
        // vertex clearly beyond it, so an outline that only touches the line is not counted.
        if (!ApproximatelyZero(end.z) && (end.z < 0) != below) {
            below = !below;
            // The quotient is the x at which the edge crosses, relative to the point. From (1, 1)
            // to (1, -1) it is -2 / -2 = 1, which counts; from (-1, -1) to (-1, 1) it is -2 / 2 =
            // -1, which does not.
            if (CrossXZ(start, end) / edge.z > 0) inside = !inside;
        }
        start = end;
    }
    return inside;
}

// Adds up the angles under which the point sees each edge. Within a convex outline they make a
// full turn, as four right angles do at the centre of a square; elsewhere in the plane they make
// less.
bool PointInPolygon3D(Vec3 point, Polygon polygon) {
    if (polygon.size() < 3) return false;
    double angleSum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto [start, end] = EdgeOf(polygon, i);
        const float lengths = SqrLength(start - point) * SqrLength(end - point);
        // The point coincides with a vertex here, and the division below would have no usable
        // divisor.
        if (lengths <= MathUtility::EpsilonScaled) return true;
        const double cosine = glm::dot(start - point, end - point) / std::sqrt(static_cast<double>(lengths));
        // Rounding can carry the cosine just past 1, where acos gives NaN and would spoil the
        // whole sum.
        angleSum += std::acos(Clamp(cosine, -1.0, 1.0));
    }
    return std::abs(angleSum - 2 * std::numbers::pi) < 0.01;
}

// Testing the vertices is enough because `outer` is convex. The check for an empty `inner` is
// needed since all_of holds for an empty range.
bool PolygonInPolygon(Polygon inner, Polygon outer) {
    return !inner.empty() && std::ranges::all_of(inner, [&](Vec3 vertex) { return PointInPolygon3D(vertex, outer); });
}

// Both products scale with the segment's length, so `epsilon` is no plain distance: with a segment
// 10 long, 0.1 allows 0.01 to the side. It has to be above zero, as the sideways comparison is
// strict.
bool PointOnLineSegmentXZ(Vec3 point, Vec3 start, Vec3 end, float epsilon) {
    const Vec3 segment = end - start;
    if (std::abs(CrossXZ(point - start, segment)) >= epsilon) return false;
    const float along = DotXZ(point - start, segment);
    return along >= -epsilon && along <= DotXZ(segment, segment) + epsilon;
}

bool PointOnPolygonBoundsXZ(Vec3 point, Polygon polygon, float epsilon) {
    if (polygon.size() < 2) return false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto [start, end] = EdgeOf(polygon, i);
        if (PointOnLineSegmentXZ(point, start, end, epsilon)) return true;
    }
    return false;
}

// Since `direction` has unit length, `along` is a distance from a. The negative case must go first
// because squaring loses the sign: -6 on a segment 4 long would otherwise give 36 > 16 and return
// b.
Vec3 ClosestPointOnLineSegment(Vec3 point, Vec3 a, Vec3 b) {
    const Vec3 direction = Normalized(b - a);
    const float along = glm::dot(point - a, direction);
    if (along < 0) return a;
    return SqrLength(b - a) < along * along ? b : a + direction * along;
}

// Of equally near edges the first is kept. An empty polygon has none to return.
std::optional<Segment> FindClosestEdge(Polygon polygon, Vec3 point) {
    std::optional<Segment> closest;
    float least = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Segment edge = EdgeOf(polygon, i);
        const float distance = SqrLength(point - ClosestPointOnLineSegment(point, edge.Start, edge.End));
        if (closest && distance >= least) continue;
        closest = edge;
        least = distance;
    }
    return closest;
}

// Solves for the two times at which the line between the points is perpendicular to both
// velocities. For A from (0, 0, 0) along (1, 0, 0) and B from (2, 0, -1) along (0, 0, 1), d is -2
// and e is 1, so S = 2 and T = 1, and both reach (2, 0, 0).
std::optional<LineTimes> ClosestTimesOnTwoLines(Vec3 positionA, Vec3 velocityA, Vec3 positionB, Vec3 velocityB,
                                                double parallelThreshold) {
    const glm::dvec3 alongA = velocityA;
    const glm::dvec3 alongB = velocityB;
    const glm::dvec3 offset = glm::dvec3(positionA) - glm::dvec3(positionB);
    const double a = glm::dot(alongA, alongA);
    const double b = glm::dot(alongA, alongB);
    const double c = glm::dot(alongB, alongB);
    const double d = glm::dot(alongA, offset);
    const double e = glm::dot(alongB, offset);
    // Equals the squared lengths of both velocities times the squared sine of their angle. The
    // threshold therefore depends on speed as well as angle, and a line without velocity counts as
    // parallel.
    const double denominator = a * c - b * b;
    // Even a threshold of 0 must not let a division by zero through.
    if (std::abs(denominator) < std::max(parallelThreshold, ExactlyParallel)) return std::nullopt;
    return LineTimes{static_cast<float>((b * e - c * d) / denominator),
                     static_cast<float>((a * e - b * d) / denominator)};
}

std::optional<LineTimes> ClosestTimesOnTwoLinesXZ(Vec3 positionA, Vec3 velocityA, Vec3 positionB, Vec3 velocityB,
                                                  double parallelThreshold) {
    const Vec3 ground{1, 0, 1};
    return ClosestTimesOnTwoLines(positionA * ground, velocityA * ground, positionB * ground, velocityB * ground,
                                  parallelThreshold);
}

Approach ClosestPointsOnTwoLineSegments(Vec3 startA, Vec3 vectorA, Vec3 startB, Vec3 vectorB,
                                        double parallelThreshold) {
    const Segment a{startA, startA + vectorA};
    const Segment b{startB, startB + vectorB};
    if (const auto times = ClosestTimesOnTwoLines(startA, vectorA, startB, vectorB, parallelThreshold)) {
        const auto [s, t] = *times;
        // A time of exactly 0 lies on the segment too, but goes to NearestOfEnds, which finds the
        // same place from that end.
        if (s > 0 && s <= 1 && t > 0 && t <= 1) return {startA + vectorA * s, startB + vectorB * t};
        return NearestOfEnds(a, b);
    }
    Approach approach = MiddleOfOverlap(a, b).value_or(NearestOfEnds(a, b));
    approach.Parallel = true;
    return approach;
}

// Tries each edge of one polygon against each of the other. With a bias of 0.1, a pair that is not
// parallel and 1.05 apart is ranked as 0.95 and beats a parallel pair 1 apart. The bias affects
// only this ranking and the test for parallels; the points returned are the true ones.
Approach ClosestPolygonApproach(Polygon a, Polygon b, float bias) {
    Approach closest;
    float least = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            const auto [startA, endA] = EdgeOf(a, i);
            const auto [startB, endB] = EdgeOf(b, j);
            const Approach approach =
                ClosestPointsOnTwoLineSegments(startA, endA - startA, startB, endB - startB, bias);
            const float distance = Distance(approach.OnA, approach.OnB) - (approach.Parallel ? 0 : bias);
            if (distance >= least) continue;
            closest = approach;
            least = distance;
        }
    }
    return closest;
}

bool PolygonsWithinRange(Polygon a, Polygon b, float maxDistance) {
    return PolygonsWithinSqRange(a, b, maxDistance * maxDistance);
}

// Distance between outlines is not enough when one polygon lies within the other: a square of side
// 1 in the middle of one of side 21 is 10 from its outline, yet within any range. PolygonInPolygon
// covers that case and needs convex outlines.
bool PolygonsWithinSqRange(Polygon a, Polygon b, float maxSquaredDistance) {
    const Approach approach = ClosestPolygonApproach(a, b);
    return SqrLength(approach.OnA - approach.OnB) <= maxSquaredDistance || PolygonInPolygon(a, b) ||
           PolygonInPolygon(b, a);
}

// Sends a ray from the mean of the vertices away from the point and returns the first edge it
// meets. For a square from (0, 0, 0) to (2, 0, 2) and the point (5, 0, 1), the ray runs from (1,
// 0, 1) towards negative x and leaves at (0, 0, 1). The first three vertices must not lie in one
// line, as they define the plane.
Vec3 PointOnOppositeSideOfPolygon(Polygon polygon, Vec3 point) {
    if (polygon.size() < 3) return Vec3{0};
    Vec3 centre{0};
    for (const Vec3& vertex : polygon) centre += vertex;
    centre /= static_cast<float>(polygon.size());
    const Vec3 normal = glm::cross(polygon[1] - polygon[0], polygon[2] - polygon[0]);
    // A plane through zero is used because this projects a direction, not a position.
    const Vec3 ray = ProjectPointOnPlane(normal, Vec3{0}, point - centre) * -100.f;

    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto [start, end] = EdgeOf(polygon, i);
        const auto times = ClosestTimesOnTwoLines(start, end - start, centre, ray);
        // T has no upper limit, so the ray's length does not restrict its reach; a negative T
        // would be the side nearer the point.
        if (times && times->T >= 0 && times->S >= 0 && times->S <= 1) return start + (end - start) * times->S;
    }
    return Vec3{0};
}

Vec3 ProjectPointOnPlane(Vec3 planeNormal, Vec3 planePoint, Vec3 point) {
    const Vec3 normal = Normalized(planeNormal);
    return point - normal * glm::dot(point - planePoint, normal);
}

bool ConvexHull2D(std::span<const Vec3> points, std::vector<Vec3>& hull) {
    if (points.size() < 3) return false;
    // The point with the least x, and the least z among those, is certain to be a corner of the
    // hull.
    const auto leftmost = std::ranges::min_element(
        points, [](Vec3 a, Vec3 b) { return MathUtility::Approximately(a.x, b.x) ? a.z < b.z : a.x < b.x; });
    const auto start = static_cast<std::size_t>(leftmost - points.begin());

    std::vector<bool> taken(points.size());
    std::size_t current = start;
    // Coinciding points can lead the walk back to a point other than its start, so it ends at any point it has seen.
    do {
        hull.push_back(points[current]);
        // The start stays unmarked so that NextHullPoint can choose it again and close the
        // outline.
        taken[current] = current != start;
        current = NextHullPoint(points, current, taken);
    } while (current != start && !taken[current]);
    return true;
}

// Weights each edge by its signed cross product, so the signs cancel and either winding works. A
// square with corners at 0 and 2 gives a doubled area of 8 and sums of 24, hence 24 / (3 * 8) = 1
// on both axes. The polygon must enclose an area, which is the divisor.
Vec3 PolygonCentroid2D(Polygon polygon) {
    if (polygon.empty()) throw Error("An empty polygon has no centroid");
    double doubleArea = 0;
    glm::dvec3 sum{0};
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::dvec3 start = EdgeOf(polygon, i).Start;
        const glm::dvec3 end = EdgeOf(polygon, i).End;
        const double cross = start.x * end.z - end.x * start.z;
        doubleArea += cross;
        sum += (start + end) * cross;
    }
    return {sum.x / (3 * doubleArea), 0, sum.z / (3 * doubleArea)};
}

float ConvexPolygonArea(Polygon polygon) {
    if (polygon.size() < 3) return 0;
    float doubleArea = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto [start, end] = EdgeOf(polygon, i);
        doubleArea += CrossXZ(start, end);
    }
    // The sign of the sum only tells the winding.
    return std::abs(doubleArea) / 2;
}

OrientedBox OrientedMinimumBoundingBox2D(Polygon convexHull) {
    // The least rectangle has a side along one of the hull's edges.
    std::optional<OrientedBox> least;
    for (std::size_t i = 0; i < convexHull.size(); ++i) {
        const auto [start, end] = EdgeOf(convexHull, i);
        const Vec3 direction = Normalized((end - start) * Vec3{1, 0, 1});
        // Corners that repeat or differ only in height give no direction on the ground.
        if (direction == Vec3{0}) continue;
        const OrientedBox box = RotateCalipers(convexHull, start, direction);
        if (!least || box.Size.x * box.Size.y < least->Size.x * least->Size.y) least = box;
    }
    return least.value_or(OrientedBox{});
}

// Turns the right axis onto the side from corner 0 to corner 3, the one whose length is Size.x.
Quat RotationForBox(const std::array<Vec3, 4>& corners) {
    return Quat(Axis::Right, Normalized(corners[3] - corners[0]));
}

// Builds the rotation from the plane's normal alone, which discards any spin about it. The double
// cross product points downhill: a wall with normal (1, 0, 0) gives (0, -1, 0). It shrinks to
// nothing as the normal nears the vertical, so such planes take their heading from the forward
// axis.
Quat NormalizeRotationKeepingUp(Quat rotation) {
    const Vec3 up = Normalized(rotation * Axis::Up);
    const Vec3 forward =
        std::abs(up.y) > MostlyVertical ? glm::cross(Axis::Forward, up) : glm::cross(up, glm::cross(up, Axis::Up));
    return LookRotation(forward, up);
}

// The zero position ties the texture to the world, so neighbouring planes of equal tilt continue
// one pattern.
PlanePose PolygonUVPoseFromPlanePose(const PlanePose& planePose) {
    return {Vec3{0}, NormalizeRotationKeepingUp(planePose.Rotation)};
}

// The vertex is local to the plane: it goes to world space first and then into the texture's
// frame, where y, the distance along the normal, is dropped.
Vec2 PolygonVertexToUV(Vec3 vertex, const PlanePose& planePose, const PlanePose& uvPose) {
    const Vec3 world = planePose.Rotation * vertex + planePose.Position;
    const Vec3 local = glm::inverse(uvPose.Rotation) * (world - uvPose.Position);
    // Half a turn about the vertical keeps pictures on walls upright.
    return {-local.x, -local.z};
}

} // namespace greenhold::GeometryUtils
