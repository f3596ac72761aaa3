#pragma once

#include <vector>

#include "engine/base/Describe.h"

namespace greenhold {

// A function of one number through authored points, level beyond its ends. In content: one number for a constant,
// `[[0, 0], [0.5, 1], [1, 0]]` for straight lines, or `{smooth: [...]}` for a curve that never overshoots its points.
class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<Vec2> points, bool smooth = false) : _points(points), _smooth(smooth) { Prepare(); }
    Curve(std::vector<Vec2> points, bool smooth) : _points(std::move(points)), _smooth(smooth) { Prepare(); }

    // A curve without points is 0.
    float Evaluate(float x) const { return EvaluateAt(After(x), x); }
    const std::vector<Vec2>& Points() const { return _points; }

    // The index of the first point beyond `x`: curves through points at the same places find it once for all.
    std::size_t After(float x) const;
    // `after` is what `After(x)` gives, for this curve or one with its points at the same places.
    float EvaluateAt(std::size_t after, float x) const;

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;

private:
    float SlopeAt(std::size_t index) const;
    void Prepare();

    std::vector<Vec2> _points;
    bool _smooth = false;
    // Of a smooth curve at each point, worked out once.
    std::vector<float> _slopes;
};

} // namespace greenhold
