/*
 * Keeps a percent along a spline, advanced by OnUpdate or set by SetPercent, and Place turns it
 * into the object's position and rotation.
 */
#include "engine/navigation/SplineFollower.h"

#include "engine/base/Time.h"
#include "engine/scene/Object.h"

namespace greenhold {

REGISTER(SplineFollower);

void SplineFollower::SetPercent(double percent) {
    _percent = Clamp(percent, 0.0, 1.0);
    Place();
}

void SplineFollower::OnUpdate() {
    if (!Follow || !_spline || Time::Delta() == 0) return;
    const float step = FollowSpeed * Time::Delta();
    // Travel stops at the ends, so the object waits there with Follow still set.
    _percent = _spline->Travel(_percent, FollowDirection == Direction::Forward ? step : -step);
    Place();
}

void SplineFollower::Place() {
    if (!_spline) return;
    const SplineSample sample = _spline->Evaluate(_percent);
    Owner().SetPosition(sample.Position);
    const Vec3 facing = FollowDirection == Direction::Forward ? sample.Forward : -sample.Forward;
    Owner().SetRotation(LookRotation(facing));
}

} // namespace greenhold
