#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Space is left-handed: x right, y up, z forward. Angles are in degrees.
namespace greenhold {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float FloatMax = std::numeric_limits<float>::max();
inline constexpr int IntMax = std::numeric_limits<int>::max();
inline constexpr int IntMin = std::numeric_limits<int>::min();

namespace Axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
} // namespace Axis

inline constexpr Quat NoRotation{1, 0, 0, 0};

// Conversions to int saturate at the ends of its range, and NaN gives 0.
int TruncToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
// Halves go to the even neighbour.
int RoundToInt(float value);
int SaturateToInt(std::int64_t value);

// Unlike std::clamp this is defined for low > high, where a value below `low` gives `low`.
template <class T>
constexpr T Clamp(T value, T low, T high) {
    if (value < low) return low;
    return value > high ? high : value;
}

// NaN gives 0.
constexpr float Clamp01(float value) {
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

// Clamped to 0..1; an empty range gives 0.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

// Zero counts as positive.
constexpr float Sign(float value) {
    return value < 0 ? -1.f : 1.f;
}

bool Approximately(float a, float b);
// Wraps into 0..length.
float Repeat(float value, float length);
// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);
float MoveTowards(float from, float to, float maxStep);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);

// One step of a critically damped spring, which trails a moving target by `smoothTime`.
template <class T>
T SmoothDamp(const T& from, const T& to, T& velocity, float smoothTime, float seconds) {
    const float stiffness = 2 / (smoothTime > 1e-4f ? smoothTime : 1e-4f);
    const float decay = glm::exp(-stiffness * seconds);
    const T push = (velocity + (from - to) * stiffness) * seconds;
    velocity = (velocity - push * stiffness) * decay;
    return to + (from - to + push) * decay;
}

// The z of the cross product of two vectors in the plane: positive where b turns anticlockwise from a.
inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The direction along the ground, of unit length; zero for one straight up or down.
inline Vec3 FlatDirection(Vec3 direction) {
    direction.y = 0;
    return glm::length(direction) > 0.00001f ? glm::normalize(direction) : Vec3(0);
}

inline float SqrLength(Vec3 v) {
    return glm::dot(v, v);
}

inline float Distance(Vec3 a, Vec3 b) {
    return glm::distance(a, b);
}

// A vector too short to have a direction gives zero.
Vec2 Normalized(Vec2 v);
Vec3 Normalized(Vec3 v);
float Angle(Vec3 from, Vec3 to);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

// Turns about z, then x, then y.
Quat Euler(Vec3 degrees);
// Each angle in 0..360.
Vec3 EulerAngles(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
// A zero `forward` gives no rotation.
Quat LookRotation(Vec3 forward, Vec3 up = Axis::Up);
Quat Slerp(Quat from, Quat to, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float Angle(Quat from, Quat to);
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);

struct Ray {
    Vec3 Origin{};
    Vec3 Direction = Axis::Forward;

    Vec3 At(float distance) const { return Origin + Direction * distance; }
};

// An axis-aligned box, empty until it has been given a point.
struct Bounds {
    Vec3 Min{Infinity};
    Vec3 Max{-Infinity};

    static Bounds Around(Vec3 centre, Vec3 size) { return {centre - size / 2.f, centre + size / 2.f}; }

    bool IsEmpty() const { return Min.x > Max.x; }
    Vec3 Centre() const { return (Min + Max) / 2.f; }
    Vec3 Size() const { return Max - Min; }
    bool Contains(Vec3 point) const { return Intersects({point, point}); }
    bool Intersects(const Bounds& other) const;
    void Include(Vec3 point) { Include(Bounds{point, point}); }
    void Include(const Bounds& other);
    Bounds Transformed(const Mat4& matrix) const;
};

} // namespace greenhold
