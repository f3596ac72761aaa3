#pragma once

#include <cmath>

#include "engine/base/Math.h"

// Copies of a vector with one thing changed, and sums on the ground plane.
namespace greenhold {

inline Vec3 SetX(Vec3 v, float x) {
    return {x, v.y, v.z};
}
inline Vec3 SetY(Vec3 v, float y) {
    return {v.x, y, v.z};
}
inline Vec3 SetZ(Vec3 v, float z) {
    return {v.x, v.y, z};
}
inline Vec3 AddX(Vec3 v, float x) {
    return SetX(v, v.x + x);
}
inline Vec3 AddY(Vec3 v, float y) {
    return SetY(v, v.y + y);
}
inline Vec3 AddZ(Vec3 v, float z) {
    return SetZ(v, v.z + z);
}
inline glm::ivec2 AddX(glm::ivec2 v, int x) {
    return {v.x + x, v.y};
}
inline glm::ivec2 AddY(glm::ivec2 v, int y) {
    return {v.x, v.y + y};
}

// The cell of the ground that a point is in.
inline glm::ivec2 FloorToInt2(Vec3 v) {
    return {FloorToInt(v.x), FloorToInt(v.z)};
}
inline glm::ivec3 FloorToInt3(Vec3 v) {
    return {FloorToInt(v.x), FloorToInt(v.y), FloorToInt(v.z)};
}

// How far along the line from `a` to `b` the point is; not clamped.
inline float InverseLerp(Vec3 a, Vec3 b, Vec3 value) {
    return glm::dot(b - a, value - a) / SqrLength(b - a);
}
inline float Distance(float a, float b) {
    return std::abs(a - b);
}

inline Vec3 To3XZ(Vec3 v) {
    return SetY(v, 0);
}
inline Vec3 Vector2ToVector3XZ(Vec2 v) {
    return {v.x, 0, v.y};
}
inline Vec3 Vector3XYtoXZ(Vec3 v) {
    return Vector2ToVector3XZ(Vec2(v));
}
inline Vec3 DeltaXZ(Vec3 first, Vec3 second) {
    return To3XZ(first - second);
}

// Anticlockwise seen from above, which is against a rotation's yaw; the result lies on the ground.
inline Vec3 RotateVector3(Vec3 direction, float degrees) {
    return AngleAxis(-degrees, Axis::Up) * To3XZ(direction);
}

inline Vec3 RotateVector3AroundY(Vec3 point, Vec3 pivot, float degrees) {
    return SetY(pivot + RotateVector3(point - pivot, degrees), point.y);
}

// Faces `to` without looking up or down.
inline Quat LookAtY(Vec3 from, Vec3 to) {
    return LookRotation(DeltaXZ(to, from));
}

} // namespace greenhold
