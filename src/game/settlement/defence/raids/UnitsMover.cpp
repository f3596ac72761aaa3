/*
 * Walks units along a spline by adding to each one's distance travelled and then easing its world
 * position towards the spline point plus its own offset. Both ticks work out the new distance and
 * offset and leave the move itself, with the start of the side step, to `Finish`. `Tick` first
 * sorts the units so that the leader has index 0, and `GetAvoidanceOffset` relies on that order
 * when it looks only at lower indices. A unit's state goes forward only, from Moving to Finishing
 * to Finished, and a finished unit is skipped from then on.
 */
#include "game/settlement/defence/raids/UnitsMover.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/base/Time.h"

namespace greenhold::settlement {
namespace {

constexpr float DriftSpeed = 1.5f;
constexpr float MinSideStep = 2;
constexpr float MaxSideStep = 6.5f;

Vec3 MoveTowards(Vec3 from, Vec3 to, float step) {
    const Vec3 way = to - from;
    const float distance = glm::length(way);
    // Equal points return early because the division below needs a length above 0. A step longer
    // than the way left, such as 1.5 for a way of 1, lands on `to` and does not overshoot.
    if (distance == 0 || (step >= 0 && distance <= step)) return to;
    return from + way / distance * step;
}

} // namespace

void UnitsMoverAlongSplineInLine::Finish(Unit& unit, const SplineSample& sample, float speed, float deltaTime) const {
    const auto length = static_cast<float>(_length);
    // The Moving check makes the random side step be drawn once per unit. On a way of 50 it is
    // drawn once the distance passes 40, and the drift towards it starts at the next tick.
    if (length - unit.DistanceTravelled < FinishDistance && unit.MovementState == UnitMovementState::Moving) {
        unit.MovementState = UnitMovementState::Finishing;
        unit.TargetOffset =
            Vec3(Random::Range(MinSideStep, MaxSideStep) * static_cast<float>(unit.GatesDirection), 0, 0);
    }
    // Checked after the stretch above, so a unit already at the end does not stay in Finishing.
    // The clamp keeps an overshoot out of later samples.
    if (unit.DistanceTravelled >= length) {
        unit.MovementState = UnitMovementState::Finished;
        unit.DistanceTravelled = length;
    }
    const Quat rotation = sample.Rotation();
    // The position moves towards its point by at most one step, so a sudden change of offset shows
    // as a walk and not as a jump.
    unit.Position = MoveTowards(unit.Position, sample.Position + rotation * unit.Offset, speed * deltaTime);
    unit.Rotation = rotation;
}

void UnitsMoverAlongSplineInLine::SimpleTick(float deltaTime) {
    const auto length = static_cast<float>(_length);
    for (const std::shared_ptr<Unit>& each : Units) {
        Unit& unit = *each;
        if (!unit.IsActive) continue;
        const float speed = unit.MaxSpeed();
        if (speed == 0 || unit.MovementState == UnitMovementState::Finished) continue;
        const SplineSample sample = SampleAt(unit.DistanceTravelled);
        const float distance = unit.DistanceTravelled + speed * deltaTime;
        unit.DistanceTravelled = distance;
        if (unit.MovementState == UnitMovementState::Finishing) {
            unit.Offset = MoveTowards(unit.Offset, unit.TargetOffset, DriftSpeed * Time::Delta());
        } else if (length <= distance) {
            // A step that clears the whole last stretch, say from 39 to 51 on a way of 50,
            // finishes the unit here, and `Finish` then draws no side step for it.
            unit.MovementState = UnitMovementState::Finished;
            unit.DistanceTravelled = length;
        }
        Finish(unit, sample, speed, deltaTime);
    }
}

void UnitsMoverAlongSplineInLine::Tick(float deltaTime) {
    const auto length = static_cast<float>(_length);
    // Reorders the owner's vector in place. A stable sort keeps tied units in their former order,
    // so they do not swap places from tick to tick.
    std::ranges::stable_sort(Units, [](const auto& a, const auto& b) { return UnitsPositionComparer(*a, *b) < 0; });
    for (std::size_t index = 0; index < Units.size(); ++index) {
        Unit& unit = *Units[index];
        const float speed = unit.MaxSpeed();
        if (speed == 0 || unit.MovementState == UnitMovementState::Finished) continue;
        SplineSample sample = SampleAt(unit.DistanceTravelled);
        // Put on its exact point first, because the avoidance below measures distances between
        // world positions. Units with a lower index have already moved in this tick.
        unit.Position = sample.Position + sample.Rotation() * unit.Offset;
        if (unit.MovementState == UnitMovementState::Finishing) {
            unit.DistanceTravelled += speed * deltaTime;
            unit.Offset = MoveTowards(unit.Offset, unit.TargetOffset, DriftSpeed * Time::Delta());
        } else {
            if (speed <= 0) continue;
            Vec3 push(0);
            // No push while the spline parameter is at most 0.01, so units still stacked at the
            // start do not shove one another.
            if (_spline.Travel(0, unit.DistanceTravelled) > 0.01) {
                push = GetAvoidanceOffset(index, deltaTime);
                push.z /= speed;
                // The push is found in world axes, while the offset lives in the way's frame.
                push = glm::inverse(sample.Rotation()) * push;
            }
            Vec3 offset = unit.Offset + push;
            const float step = speed * deltaTime;
            // Without a push the unit drifts back to the line by at most one step.
            if (glm::dot(push, push) < 1e-10f) offset = MoveTowards(offset, Vec3(0), step);
            // A backward push first uses up the step. With a step of 0.1, an offset z of -0.04
            // leaves 0.06 to travel, while -0.3 leaves the distance as it is and keeps -0.2 as the
            // offset. The distance travelled therefore never shrinks.
            const float forward = step + offset.z;
            if (forward > 0) {
                unit.DistanceTravelled += forward;
                offset.z = 0;
            } else {
                offset.z = forward;
            }
            if (unit.DistanceTravelled >= length) {
                unit.MovementState = UnitMovementState::Finished;
                unit.DistanceTravelled = length;
            }
            // Sampled again, since the width limit and the target in `Finish` must belong to the
            // new distance.
            sample = SampleAt(unit.DistanceTravelled);
            unit.Offset = Vec3(std::min(offset.x, sample.Size * 0.5f), offset.y, offset.z);
        }
        Finish(unit, sample, speed, deltaTime);
    }
}

// Sums the pushes away from moving units ahead, so of an overlapping pair only the one behind
// yields. The reach is the larger of the two radii: with 1 and a distance of 0.6, the push is 0.4.
// Units on the same spot give no direction and add nothing. The sum is cut to what the unit can
// walk in this step.
Vec3 UnitsMoverAlongSplineInLine::GetAvoidanceOffset(std::size_t unitIndex, float deltaTime) const {
    const Unit& unit = *Units[unitIndex];
    Vec3 sum(0);
    // The index is unsigned, so it is tested before it is lowered, and the leader at 0 runs no
    // round.
    for (std::size_t other = unitIndex; other-- > 0;) {
        const Unit& ahead = *Units[other];
        if (ahead.MovementState != UnitMovementState::Moving) continue;
        const float reach = std::max(unit.Radius, ahead.Radius);
        const float distance = Distance(unit.Position, ahead.Position);
        if (distance > reach) continue;
        const Vec3 away = distance <= 0.00001f ? Vec3(0) : (unit.Position - ahead.Position) / distance;
        sum += away * std::abs(reach - distance);
    }
    const float limit = unit.MaxSpeed() * deltaTime;
    const float size = glm::length(sum);
    return size > limit && size > 0 ? sum / size * limit : sum;
}

// A negative result puts `a` first: 10 travelled comes before 8, and at equal distance the larger
// offset leads. The comparison is exact because a tolerance could make the order inconsistent,
// which the sort does not allow.
int UnitsMoverAlongSplineInLine::UnitsPositionComparer(const Unit& a, const Unit& b) {
    if (a.DistanceTravelled != b.DistanceTravelled) return a.DistanceTravelled > b.DistanceTravelled ? -1 : 1;
    const float la = glm::length(a.Offset);
    const float lb = glm::length(b.Offset);
    if (la == lb) return 0;
    return la > lb ? -1 : 1;
}

} // namespace greenhold::settlement
