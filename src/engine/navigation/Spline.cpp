/*
 * Measures a Catmull-Rom curve through the points as a list of stations in world space, each with
 * its distance from the start. Evaluate, AtPoint and Project look up or search that list, so equal
 * steps in percent cover equal lengths. Stations makes the list when it is first needed, and again
 * after SetPoints or when the object's world matrix has changed.
 */
#include "engine/navigation/Spline.h"

#include <algorithm>

#include <glm/gtx/spline.hpp>

#include "engine/scene/Object.h"

namespace greenhold {
namespace {

constexpr int StationsPerSpan = 24;

// Beyond its ends the way runs straight on.
Vec3 PointOrBeyond(const std::vector<Vec3>& points, int index) {
    const int last = static_cast<int>(points.size()) - 1;
    if (index < 0) return 2.f * points[0] - points[1];
    return index > last ? 2.f * points[last] - points[last - 1] : points[index];
}

} // namespace

REGISTER(Spline);

void Spline::SetPoints(std::vector<Vec3> points) {
    _points = std::move(points);
    _stations.clear();
}

// Point i is exactly station i * 24, since each span starts on a point. An index outside the
// points makes at() throw.
SplineSample Spline::AtPoint(int index) const {
    return Evaluate(PercentOf(Stations().at(index * StationsPerSpan).Distance));
}

SplineSample Spline::Evaluate(double percent) const {
    const auto& stations = Stations();
    const float fraction = Clamp01(static_cast<float>(percent));
    const float distance = fraction * stations.back().Distance;
    // The search leaves out the first and last station, so the result always has one before it,
    // and is the last station when no earlier one is far enough.
    const auto after =
        std::ranges::lower_bound(stations.begin() + 1, stations.end() - 1, distance, {}, &Station::Distance);
    const auto before = after - 1;
    const float t = InverseLerp(before->Distance, after->Distance, distance);
    return {Lerp(before->Position, after->Position, t), Normalized(Lerp(before->Forward, after->Forward, t)),
            _size.Evaluate(fraction)};
}

double Spline::Travel(double percent, float distance) const {
    return Clamp(percent + PercentOf(distance), 0.0, 1.0);
}

double Spline::Project(Vec3 point) const {
    const auto& stations = Stations();
    float nearest = Infinity;
    float distance = 0;
    for (std::size_t i = 1; i < stations.size(); ++i) {
        const Station& before = stations[i - 1];
        const Vec3 stretch = stations[i].Position - before.Position;
        // The share of the stretch at which a right angle meets the point, held to the stretch's
        // own ends.
        const float t = Clamp01(glm::dot(point - before.Position, stretch) / SqrLength(stretch));
        const float away = SqrLength(before.Position + stretch * t - point);
        // Of two places equally near, the one closer to the start is kept.
        if (away >= nearest) continue;
        nearest = away;
        distance = Lerp(before.Distance, stations[i].Distance, t);
    }
    return PercentOf(distance);
}

void Spline::Validate() const {
    if (_points.size() < 2) throw Error("a spline needs at least two points");
}

const std::vector<Spline::Station>& Spline::Stations() const {
    const Mat4& toWorld = Owner().WorldMatrix();
    if (!_stations.empty() && toWorld == _measuredAt) return _stations;
    Validate();
    _measuredAt = toWorld;
    _stations.clear();

    const int spans = PointCount() - 1;
    for (int i = 0; i <= spans * StationsPerSpan; ++i) {
        // The final station has no span of its own and closes the last one: with 3 points, i = 48
        // gives span 1 and t = (48 - 24) / 24 = 1.
        const int span = std::min(i / StationsPerSpan, spans - 1);
        const float t = static_cast<float>(i - span * StationsPerSpan) / StationsPerSpan;
        const Vec3 local = glm::catmullRom(PointOrBeyond(_points, span - 1), _points[span], _points[span + 1],
                                           PointOrBeyond(_points, span + 2), t);
        const Vec3 position = toWorld * Vec4(local, 1);
        // Lengths are added up after the transform, so the object's scale counts.
        const float distance = i == 0 ? 0 : _stations.back().Distance + Distance(_stations.back().Position, position);
        _stations.push_back({.Position = position, .Distance = distance});
    }
    for (std::size_t i = 0; i < _stations.size(); ++i) {
        // The direction runs from the station before to the one after; at either end the station
        // itself stands in for the missing neighbour.
        const Vec3 ahead = _stations[std::min(i + 1, _stations.size() - 1)].Position;
        _stations[i].Forward = Normalized(ahead - _stations[i == 0 ? 0 : i - 1].Position);
    }
    return _stations;
}

} // namespace greenhold
