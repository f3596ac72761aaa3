#pragma once

#include <string>

#include "engine/base/Describe.h"
#include "engine/base/Math.h"

namespace greenhold {

// A tuning value given as two ends, `[1, 3]` or `{min: 1, max: 3}` in content. `Min` need not be the smaller.
template <class T>
struct Interval {
    Interval() = default;
    Interval(T min, T max) : Min(min), Max(max) {}

    void Read(const Value& value, Reader& reader) {
        if (value.IsMap()) return TypeInfoOf<Interval>().Read(value, this, reader);
        std::pair<T, T> ends;
        greenhold::Read(value, ends, reader);
        *this = {ends.first, ends.second};
    }
    Value Write(Writer& writer) const { return TypeInfoOf<Interval>().Write(this, writer); }

    T Min{};
    T Max{};

    DESCRIBE(Interval, (), Min, Max);
};

// `Get` maps a ratio, clamped to 0..1, from `Min` to `Max`; `Random` draws from the game's generator.
struct FloatRange : Interval<float> {
    using Interval::Interval;

    float Random() const;
    float Size() const;
    float Get(float ratio) const;
};

struct FloatRange01 : FloatRange {
    FloatRange01() : FloatRange(0, 1) {}
};

struct IntRange : Interval<int> {
    using Interval::Interval;

    // `Max` is excluded.
    int Random() const;
    int RandomInclusive() const;
    // Truncated towards zero.
    int Get(float ratio) const;
};

struct Vector2Range : Interval<Vec2> {
    using Interval::Interval;

    Vec2 Random() const;
};

struct Vector3Range : Interval<Vec3> {
    using Interval::Interval;

    Vec3 Random() const;
};

using QuaternionRange = Interval<Quat>;

struct StringRange {
    std::string From;
    std::string To;

    DESCRIBE(StringRange, (), From, To);
};

namespace Range {

float Lerp(const FloatRange& range, float time);
float Lerp(const IntRange& range, float time);
Vec3 Lerp(const Vector3Range& range, float time);
float InverseLerp(const IntRange& range, float value);

} // namespace Range
} // namespace greenhold
