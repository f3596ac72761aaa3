/*
 * Implements the conversions, angles, rotations and boxes declared in the header. Results are kept
 * in range at the edges: conversions saturate, cosines are clamped, and directions too short to
 * normalize become zero, which the rotation functions test for and answer with a fallback.
 */
#include "engine/base/Math.h"

#include <algorithm>
#include <cmath>

namespace greenhold {
namespace {
constexpr float ShortestDirection = 1e-5f;
}

int TruncToInt(float value) {
    if (std::isnan(value)) return 0;
    // This is 2 to the power 31, one above IntMax, which a float cannot hold exactly. Casting a
    // float outside the int range is undefined, so both ends are tested first.
    if (value >= 2147483648.f) return IntMax;
    if (value <= -2147483648.f) return IntMin;
    return static_cast<int>(value);
}

int FloorToInt(float value) {
    return TruncToInt(std::floor(value));
}
int CeilToInt(float value) {
    return TruncToInt(std::ceil(value));
}
int RoundToInt(float value) {
    return TruncToInt(std::nearbyint(value));
}
int SaturateToInt(std::int64_t value) {
    return static_cast<int>(Clamp<std::int64_t>(value, IntMin, IntMax));
}

bool Approximately(float a, float b) {
    const float tolerance = 1e-6f * std::max(std::abs(a), std::abs(b));
    // The tolerance grows with the values, about 0.001 near 1000. The tiny floor keeps it above
    // zero, so that two zeros pass the strict comparison.
    return std::abs(b - a) < std::max(tolerance, 8 * std::numeric_limits<float>::denorm_min());
}

float Repeat(float value, float length) {
    // For -30 and 360 the floor is -1, which gives 330. The clamp catches rounding at the ends.
    return Clamp(value - std::floor(value / length) * length, 0.f, length);
}

float DeltaAngle(float from, float to) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

float MoveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + Sign(to - from) * maxStep;
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const float distance = Distance(from, to);
    return distance == 0 || distance <= maxStep ? to : from + (to - from) / distance * maxStep;
}

Vec2 Normalized(Vec2 v) {
    return Vec2(Normalized(Vec3(v, 0)));
}

Vec3 Normalized(Vec3 v) {
    const float length = glm::length(v);
    return length > ShortestDirection ? v / length : Vec3(0);
}

float Angle(Vec3 from, Vec3 to) {
    const float lengths = std::sqrt(SqrLength(from) * SqrLength(to));
    // Rounding can push the quotient just past 1, where acos gives NaN.
    return lengths < 1e-15f ? 0 : glm::degrees(std::acos(Clamp(glm::dot(from, to) / lengths, -1.f, 1.f)));
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Quat Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, Axis::Up) * AngleAxis(degrees.x, Axis::Right) * AngleAxis(degrees.z, Axis::Forward);
}

Vec3 EulerAngles(Quat rotation) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    // Column 2 is the rotated forward axis: its y gives the pitch, its x and z the yaw.
    const float cosPitch = std::hypot(m[2][0], m[2][2]);
    Vec3 angles{std::atan2(-m[2][1], cosPitch), 0, 0};
    if (cosPitch > 1e-4f) {
        angles.y = std::atan2(m[2][0], m[2][2]);
        angles.z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, yaw and roll are one turn.
        angles.y = std::atan2(-m[0][2], m[0][0]);
    }
    angles = glm::degrees(angles);
    // Rounding noise just below zero must not read back as 360.
    for (int i = 0; i < 3; ++i) angles[i] = angles[i] < -1e-3f ? angles[i] + 360 : std::max(angles[i], 0.f);
    return angles;
}

Quat AngleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = Normalized(axis);
    return unit == Vec3(0) ? NoRotation : glm::angleAxis(glm::radians(degrees), unit);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 z = Normalized(forward);
    if (z == Vec3(0)) return NoRotation;
    Vec3 x = Normalized(glm::cross(up, z));
    // Here `up` is zero or runs along `forward`, so another sideways axis is chosen, one that is
    // not parallel to z.
    if (x == Vec3(0))
        x = std::abs(z.x) < 0.9f ? Normalized(Axis::Right - z * z.x) : Normalized(glm::cross(Axis::Up, z));
    return glm::normalize(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
}

Quat Slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // With 90 degrees to go and 30 allowed, t is a third.
    return angle <= maxDegrees ? to : Slerp(from, to, maxDegrees / angle);
}

float Angle(Quat from, Quat to) {
    // A quaternion and its negative are the same rotation, hence the absolute value.
    const float cosine = std::abs(glm::dot(from, to));
    return cosine > 0.999999f ? 0 : glm::degrees(2 * std::acos(cosine));
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    return {Vec4(m[0] * scale.x, 0), Vec4(m[1] * scale.y, 0), Vec4(m[2] * scale.z, 0), Vec4(position, 1)};
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(Min, other.Max)) && glm::all(glm::lessThanEqual(other.Min, Max));
}

void Bounds::Include(const Bounds& other) {
    // An empty box has infinite, reversed ends, so the first box included replaces both.
    Min = glm::min(Min, other.Min);
    Max = glm::max(Max, other.Max);
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    // The centre of an empty box would be NaN.
    if (IsEmpty()) return {};
    // Absolute columns give the extent of the turned box: a size of (2, 1, 1) turned 90 degrees
    // about z becomes (1, 2, 1).
    const glm::mat3 reach(glm::abs(Vec3(matrix[0])), glm::abs(Vec3(matrix[1])), glm::abs(Vec3(matrix[2])));
    return Around(Vec3(matrix * Vec4(Centre(), 1)), reach * Size());
}

} // namespace greenhold
