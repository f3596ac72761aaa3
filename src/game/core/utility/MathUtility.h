#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <limits>

#include "engine/base/Math.h"

namespace greenhold::MathUtility {

// A few of the smallest floats there are: "approximately" here forgives underflow, not rounding.
inline constexpr float EpsilonScaled = 8 * std::numeric_limits<float>::denorm_min();

inline bool ApproximatelyZero(float a) {
    return std::abs(a) < EpsilonScaled;
}

inline bool Approximately(float a, float b) {
    return ApproximatelyZero(b - a);
}

// Signed, on a circle of `max` units.
template <std::floating_point T>
T ShortestAngleDistance(T start, T end, T halfMax, T max) {
    const T distance = std::fmod(std::abs(end - start), max);
    const T shortest = distance > halfMax ? distance - max : distance;
    return end < start ? -shortest : shortest;
}

inline bool IsUndefined(float value) {
    return !std::isfinite(value);
}

inline bool IsAxisAligned(Vec3 v) {
    return ApproximatelyZero(v.x * v.y) && ApproximatelyZero(v.y * v.z) && ApproximatelyZero(v.z * v.x);
}

inline bool IsPositivePowerOfTwo(int value) {
    return value > 0 && std::has_single_bit(static_cast<unsigned>(value));
}

// 0 when no flag is set.
inline int FirstActiveFlagIndex(int value) {
    return value == 0 ? 0 : std::countr_zero(static_cast<unsigned>(value));
}

} // namespace greenhold::MathUtility
