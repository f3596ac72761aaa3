/*
 * Finds the first point beyond `x` by binary search and blends between it and the point before,
 * along a straight line or a cubic. Prepare works out the slopes whenever the points are set, and
 * EvaluateAt relies on a smooth curve having one for each point. Read checks the order of the
 * points, on which the search depends.
 */
#include "engine/base/Curve.h"

#include <algorithm>

namespace greenhold {

std::size_t Curve::After(float x) const {
    const auto after = std::ranges::upper_bound(_points, x, {}, [](Vec2 point) { return point.x; });
    return static_cast<std::size_t>(after - _points.begin());
}

float Curve::EvaluateAt(std::size_t after, float x) const {
    if (_points.empty()) return 0;
    if (after == 0) return _points.front().y;
    if (after == _points.size()) return _points.back().y;

    const Vec2 from = _points[after - 1];
    const Vec2 to = _points[after];
    const float t = InverseLerp(from.x, to.x, x);
    if (!_smooth) return Lerp(from.y, to.y, t);
    // The tangents' share of a cubic Hermite blend; it is 0 at t = 0 and t = 1, so the curve still
    // meets its points.
    const float bend = (to.x - from.x) * t * (1 - t) * (_slopes[after - 1] * (1 - t) - _slopes[after] * t);
    return Lerp(from.y, to.y, t * t * (3 - 2 * t)) + bend;
}

void Curve::Prepare() {
    _slopes.clear();
    if (!_smooth) return;
    _slopes.reserve(_points.size());
    for (std::size_t i = 0; i < _points.size(); ++i) _slopes.push_back(SlopeAt(i));
}

// The harmonic mean of the neighbouring slopes, and level at ends and peaks, keeps the curve between its points.
float Curve::SlopeAt(std::size_t index) const {
    if (index == 0 || index + 1 == _points.size()) return 0;
    const Vec2 in = _points[index] - _points[index - 1];
    const Vec2 out = _points[index + 1] - _points[index];
    // Slopes 1 and 3 give 2 / (1 + 1/3) = 1.5. The sign test also keeps the rise of a level
    // stretch from being a divisor.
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
    Prepare();
}

Value Curve::Write(Writer& writer) const {
    if (!_smooth) return greenhold::Write(_points, writer);
    Value map = Value::Map();
    map.Set("smooth", greenhold::Write(_points, writer));
    return map;
}

} // namespace greenhold
