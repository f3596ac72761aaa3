#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/navigation/Spline.h"

namespace greenhold::settlement {

enum class UnitMovementState { Moving = 0, Finishing = 1, Finished = 2 };

// One walker of a line along a way.
class Unit {
public:
    Unit(Vec3 startPosition, float radius, std::function<float()> maxSpeed, Vec3 startOffset, int gatesDirection)
        : MaxSpeed(std::move(maxSpeed)),
          Offset(startOffset),
          Radius(radius),
          GatesDirection(gatesDirection),
          Position(startPosition) {}

    float DistanceTravelled = 0;
    UnitMovementState MovementState = UnitMovementState::Moving;
    // Asked at every step.
    std::function<float()> MaxSpeed;
    // From the way's point, in its frame: x to the right, y up, z forward.
    Vec3 Offset;
    Vec3 TargetOffset{0};
    float Radius;
    // The side, +1 or -1, to which it steps aside near the end.
    int GatesDirection;
    bool IsActive = false;
    Vec3 Position;
    Quat Rotation = NoRotation;
};

// Walks units along a way in a line; in the last stretch each steps aside, so that they spread out before the gate.
class UnitsMoverAlongSplineInLine {
public:
    // Where the units spread out.
    static constexpr float FinishDistance = 10;

    explicit UnitsMoverAlongSplineInLine(const Spline& spline) : _spline(spline), _length(spline.Length()) {}

    // Each active unit follows its point of the line at most at its own speed.
    void SimpleTick(float deltaTime);
    // As `SimpleTick`, and pushes overlapping units apart.
    void Tick(float deltaTime);
    Vec3 GetAvoidanceOffset(std::size_t unitIndex, float deltaTime) const;
    static int UnitsPositionComparer(const Unit& a, const Unit& b);

    double Length() const { return _length; }

    // Added and removed by the owner.
    std::vector<std::shared_ptr<Unit>> Units;

private:
    SplineSample SampleAt(float distance) const { return _spline.Evaluate(_spline.Travel(0, distance)); }
    void Finish(Unit& unit, const SplineSample& sample, float speed, float deltaTime) const;

    const Spline& _spline;
    double _length;
};

} // namespace greenhold::settlement
