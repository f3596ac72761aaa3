#pragma once

#include <vector>

#include "engine/base/Describe.h"

namespace greenhold {

// A function of one number through authored points, level beyond its ends. In content: one number for a constant,
// `[[0, 0], [0.5, 1], [1, 0]]` for straight lines, or `{smooth: [...]}` for a curve that never overshoots its points.
class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<Vec2> points, bool smooth = false) : _points(points), _smooth(smooth) {}
    Curve(std::vector<Vec2> points, bool smooth) : _points(std::move(points)), _smooth(smooth) {}

    // A curve without points is 0.
    float Evaluate(float x) const;
    const std::vector<Vec2>& Points() const { return _points; }

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;

private:
    float SlopeAt(std::size_t index) const;

    std::vector<Vec2> _points;
    bool _smooth = false;
};

} // namespace greenhold
