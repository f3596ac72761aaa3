#pragma once

#include "engine/navigation/Spline.h"

namespace greenhold {

// Drives its object along a spline at a speed, facing the way it goes, while it is told to follow.
class SplineFollower : public Component {
public:
    enum class Direction { Forward, Backward };

    void SetSpline(Spline& spline) { _spline = &spline; }
    // How far along the spline it is, from 0 at the start to 1 at the end.
    double Percent() const { return _percent; }
    // Puts it there at once, following or not.
    void SetPercent(double percent);

    bool Follow = false;
    float FollowSpeed = 1;
    Direction FollowDirection = Direction::Forward;

private:
    void OnUpdate() override;
    void Place();

    Ref<Spline> _spline;
    double _percent = 0;

    DESCRIBE(SplineFollower, (Component), Follow, FollowSpeed, _spline);
};

} // namespace greenhold
