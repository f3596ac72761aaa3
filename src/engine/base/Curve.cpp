#include "engine/base/Curve.h"

#include <algorithm>

namespace greenhold {

float Curve::Evaluate(float x) const {
    if (_points.empty()) return 0;
    const auto after = std::ranges::upper_bound(_points, x, {}, [](Vec2 point) { return point.x; });
    if (after == _points.begin()) return _points.front().y;
    if (after == _points.end()) return _points.back().y;

    const auto index = static_cast<std::size_t>(after - _points.begin());
    const Vec2 from = _points[index - 1];
    const Vec2 to = _points[index];
    const float t = InverseLerp(from.x, to.x, x);
    if (!_smooth) return Lerp(from.y, to.y, t);
    const float bend = (to.x - from.x) * t * (1 - t) * (SlopeAt(index - 1) * (1 - t) - SlopeAt(index) * t);
    return Lerp(from.y, to.y, t * t * (3 - 2 * t)) + bend;
}

// The harmonic mean of the neighbouring slopes, and level at ends and peaks, keeps the curve between its points.
float Curve::SlopeAt(std::size_t index) const {
    if (index == 0 || index + 1 == _points.size()) return 0;
    const Vec2 in = _points[index] - _points[index - 1];
    const Vec2 out = _points[index + 1] - _points[index];
    return in.y * out.y <= 0 ? 0 : 2 / (in.x / in.y + out.x / out.y);
}

void Curve::Read(const Value& value, Reader& reader) {
    const Value* smooth = value.Find("smooth");
    _smooth = smooth != nullptr;
    if (value.IsNumber())
        _points = {Vec2(0, value.AsNumber())};
    else
        greenhold::Read(smooth ? *smooth : value, _points, reader);
    if (std::ranges::adjacent_find(_points, [](Vec2 a, Vec2 b) { return a.x >= b.x; }) != _points.end())
        value.Fail("a curve's points must go from left to right");
}

Value Curve::Write(Writer& writer) const {
    if (!_smooth) return greenhold::Write(_points, writer);
    Value map = Value::Map();
    map.Set("smooth", greenhold::Write(_points, writer));
    return map;
}

} // namespace greenhold
