#pragma once

#include <vector>

#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

namespace greenhold {

struct SplineSample {
    Vec3 Position{};
    Vec3 Forward = Axis::Forward;
    float Size = 1;

    Quat Rotation() const { return LookRotation(Forward); }
    Vec3 Right() const { return Rotation() * Axis::Right; }
};

// A smooth way through points given in its object's space; all answers are in world space.
// A percent runs from 0 to 1 and is proportional to the length travelled.
class Spline : public Component {
public:
    void SetPoints(std::vector<Vec3> points);
    int PointCount() const { return static_cast<int>(_points.size()); }
    SplineSample AtPoint(int index) const;

    float Length() const { return Stations().back().Distance; }
    SplineSample Evaluate(double percent) const;
    // The percent after that distance, backwards when it is negative; it stops at the ends.
    double Travel(double percent, float distance) const;
    // The percent of the nearest point.
    double Project(Vec3 point) const;

    void Validate() const;

private:
    struct Station {
        Vec3 Position{};
        Vec3 Forward{};
        float Distance = 0;
    };

    const std::vector<Station>& Stations() const;
    double PercentOf(double distance) const { return Length() > 0 ? distance / Length() : 0; }

    std::vector<Vec3> _points;
    Curve _size{{0, 1}}; // the way's width, by percent
    mutable std::vector<Station> _stations;
    mutable Mat4 _measuredAt{};

    DESCRIBE(Spline, (Component), _points, _size);
};

} // namespace greenhold
