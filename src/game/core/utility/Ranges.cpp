/*
 * Draws from intervals and interpolates between their ends; the `Get` methods go through
 * `Range::Lerp`, which clamps the ratio first.
 */
#include "game/core/utility/Ranges.h"

#include "engine/base/Random.h"

namespace greenhold {

float FloatRange::Random() const {
    return Random::Range(Min, Max);
}

// Absolute, since the ends may be reversed: from 3 to 1 is 2.
float FloatRange::Size() const {
    return std::abs(Max - Min);
}

float FloatRange::Get(float ratio) const {
    return Range::Lerp(*this, ratio);
}

int IntRange::Random() const {
    return Random::Range(Min, Max);
}

int IntRange::RandomInclusive() const {
    // Added in 64 bits, because `Max` + 1 would overflow an int when `Max` is the largest one.
    return Random::Range(Min, SaturateToInt(std::int64_t{Max} + 1));
}

// From 1 to 4, a ratio of 0.5 gives 2.5 and so 2, and 0.99 still gives 3.
int IntRange::Get(float ratio) const {
    return TruncToInt(Range::Lerp(*this, ratio));
}

// Braces, unlike parentheses, fix the order of the draws.
Vec2 Vector2Range::Random() const {
    return Vec2{Random::Range(Min.x, Max.x), Random::Range(Min.y, Max.y)};
}

Vec3 Vector3Range::Random() const {
    return Vec3{Random::Range(Min.x, Max.x), Random::Range(Min.y, Max.y), Random::Range(Min.z, Max.z)};
}

float Range::Lerp(const FloatRange& range, float time) {
    return LerpUnclamped(range.Min, range.Max, Clamp(time, 0.f, 1.f));
}

float Range::Lerp(const IntRange& range, float time) {
    return Lerp(FloatRange(static_cast<float>(range.Min), static_cast<float>(range.Max)), time);
}

Vec3 Range::Lerp(const Vector3Range& range, float time) {
    return LerpUnclamped(range.Min, range.Max, Clamp(time, 0.f, 1.f));
}

float Range::InverseLerp(const IntRange& range, float value) {
    // Qualified, because the bare name would find only this namespace's own function.
    return greenhold::InverseLerp(static_cast<float>(range.Min), static_cast<float>(range.Max), value);
}

} // namespace greenhold
