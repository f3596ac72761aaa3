#include "engine/physics/Convex.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace greenhold {
namespace {

constexpr float Parallel = 1e-9f;
// Bounds the work for a sweep that only grazes.
constexpr float ShortestAdvance = 0.02f;

Vec3 ClosestOnCore(const Convex& shape, Vec3 point) {
    const Vec3 local = glm::conjugate(shape.Rotation) * (point - shape.Centre);
    const Vec3 clamped = glm::clamp(local, -shape.Core, shape.Core);
    return clamped == local ? point : shape.Centre + shape.Rotation * clamped;
}

// How far a box may lean from the other's axes and still be measured as lying along them: well within the
// accuracy of the general search below.
constexpr float Aligned = 1e-5f;

// When the sides of `a` lie along those of `b` (a capsule's core is one side only, so an upright figure's lies along
// any building turned about the vertical), the two are boxes of one frame, whose distance is that of their sides on
// each axis.
std::optional<float> DistanceOfAlignedCores(const Convex& a, const Convex& b) {
    const glm::mat3 inB = glm::mat3_cast(glm::conjugate(b.Rotation) * a.Rotation);
    Vec3 half(0);
    for (int axis = 0; axis < 3; ++axis) {
        if (a.Core[axis] == 0) continue;
        const Vec3 along = glm::abs(inB[axis]);
        const int onto = along.x > along.y ? (along.x > along.z ? 0 : 2) : (along.y > along.z ? 1 : 2);
        if (along[(onto + 1) % 3] > Aligned || along[(onto + 2) % 3] > Aligned) return {};
        half[onto] += a.Core[axis];
    }
    const Vec3 centre = glm::conjugate(b.Rotation) * (a.Centre - b.Centre);
    return glm::length(glm::max(glm::abs(centre) - half - b.Core, Vec3(0)));
}

float DistanceOfCores(const Convex& a, const Convex& b) {
    if (a.Core == Vec3(0)) return glm::distance(a.Centre, ClosestOnCore(b, a.Centre));
    if (b.Core == Vec3(0)) return DistanceOfCores(b, a);
    if (const auto aligned = DistanceOfAlignedCores(a, b)) return *aligned;
    if (const auto aligned = DistanceOfAlignedCores(b, a)) return *aligned;
    btBoxShape first(ToBullet(a.Core));
    btBoxShape second(ToBullet(b.Core));
    first.setMargin(0);
    second.setMargin(0);
    btGjkEpaSolver2::sResults result;
    const bool apart =
        btGjkEpaSolver2::Distance(&first, FrameOf(a), &second, FrameOf(b), ToBullet(a.Centre - b.Centre), result);
    return apart ? result.distance : 0;
}

float Gap(const Convex& a, const Convex& b) {
    return DistanceOfCores(a, b) - a.Radius - b.Radius;
}

std::optional<Convex::Hit> RayOnBox(Vec3 origin, Vec3 direction, Vec3 halfSize) {
    Convex::Hit entry{.Distance = -1};
    float exit = Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < Parallel) {
            if (std::abs(origin[axis]) > halfSize[axis]) return {};
            continue;
        }
        const float side = direction[axis] > 0 ? -1.f : 1.f;
        const float near = (side * halfSize[axis] - origin[axis]) / direction[axis];
        exit = std::min(exit, (-side * halfSize[axis] - origin[axis]) / direction[axis]);
        if (near > entry.Distance) {
            entry = {.Distance = near};
            entry.Normal[axis] = side;
        }
    }
    if (entry.Distance < 0 || entry.Distance > exit) return {};
    return entry;
}

// Negative when the ray does not enter the ball round the origin. The direction may have any length.
float EntryIntoBall(Vec3 origin, Vec3 direction, float radius) {
    const float speed = glm::dot(direction, direction);
    if (speed < Parallel) return -1;
    const float nearest = -glm::dot(origin, direction) / speed;
    const Vec3 miss = origin + direction * nearest;
    const float depth = radius * radius - glm::dot(miss, miss);
    return depth < 0 ? -1 : nearest - std::sqrt(depth / speed);
}

std::optional<Convex::Hit> RayOnCapsule(Vec3 origin, Vec3 direction, float halfLength, float radius) {
    const auto fromAxis = [&](Vec3 point) { return point - Vec3(0, std::clamp(point.y, -halfLength, halfLength), 0); };
    if (glm::length(fromAxis(origin)) < radius) return {};

    const Vec3 flat(1, 0, 1);
    float distance = EntryIntoBall(origin * flat, direction * flat, radius);
    if (std::abs(origin.y + direction.y * distance) > halfLength) distance = -1;
    for (const float end : {-halfLength, halfLength}) {
        const float onCap = EntryIntoBall(origin - Vec3(0, end, 0), direction, radius);
        if (onCap >= 0 && (distance < 0 || onCap < distance)) distance = onCap;
    }
    if (distance < 0) return {};
    return Convex::Hit{distance, fromAxis(origin + direction * distance) / radius};
}

} // namespace

Bounds Convex::WorldBounds() const {
    const glm::mat3 axes = glm::mat3_cast(Rotation);
    const Vec3 reach = glm::abs(axes[0]) * Core.x + glm::abs(axes[1]) * Core.y + glm::abs(axes[2]) * Core.z + Radius;
    return {Centre - reach, Centre + reach};
}

Vec3 Convex::ClosestPoint(Vec3 point) const {
    const Vec3 onCore = ClosestOnCore(*this, point);
    const float distance = glm::distance(onCore, point);
    return distance <= Radius ? point : onCore + (point - onCore) * (Radius / distance);
}

std::optional<Convex::Hit> Convex::Raycast(const Ray& ray) const {
    const Quat toLocal = glm::conjugate(Rotation);
    const Vec3 origin = toLocal * (ray.Origin - Centre);
    const Vec3 direction = toLocal * ray.Direction;
    auto hit = Radius > 0 ? RayOnCapsule(origin, direction, Core.y, Radius) : RayOnBox(origin, direction, Core);
    if (hit) hit->Normal = Rotation * hit->Normal;
    return hit;
}

bool Convex::Overlaps(const Convex& other) const {
    return Gap(*this, other) <= 0;
}

std::optional<float> Convex::FirstTouch(Vec3 move, const Convex& other) const {
    const float length = glm::length(move);
    Convex moving = *this;
    // Nothing can be met within the gap, so each try may advance by all of it.
    for (float left = length; left > 0;) {
        moving.Centre = Centre - move * (left / length);
        const float gap = Gap(moving, other);
        if (gap <= 0) return 1 - left / length;
        if (gap > left) return {};
        left -= std::max(gap, ShortestAdvance);
    }
    return Overlaps(other) ? std::optional(1.f) : std::nullopt;
}

} // namespace greenhold
