#pragma once

#include <memory>

#include "engine/async/Waits.h"
#include "engine/navigation/PathFollower.h"
#include "engine/navigation/Spline.h"
#include "game/settlement/actors/Interactables.h"

namespace greenhold::settlement {

class INavAgent;

// One move. It is done once it has ended in any way: arrived, stopped, replaced or failed.
class MovingProcess {
public:
    explicit MovingProcess(INavAgent& agent);

    bool IsDone() const { return _isDone || !_agent; }
    // Does nothing once the agent has begun another move.
    void Stop() const;

private:
    friend class INavAgent;

    Ref<INavAgent> _agent;
    bool _isDone = false;
};

using Move = std::shared_ptr<MovingProcess>;

// `co_await Arrival(move)`
PolledWait Arrival(Move move);

// How an actor gets about. A new move ends the one before.
class INavAgent : public Component {
public:
    Move MoveTo(Vec3 point);
    // To where the target is now.
    virtual Move MoveTo(const Object& target) { return MoveTo(target.Position()); }
    void Stop();

    virtual bool IsReached() const = 0;
    virtual bool IsMoving() const { return IsUnderWay(); }
    float MovingSpeed() const { return _movingSpeed; }
    virtual void SetMovingSpeed(float speed) { _movingSpeed = speed; }

    bool CanFinalRotate = true;

protected:
    virtual void SetOut(Vec3 point) = 0;
    virtual void OnStopped() {}

    Move BeginMove();
    void Arrive() { _process->_isDone = true; }
    bool HasMove() const { return _process != nullptr; }
    bool IsUnderWay() const { return _process && !_process->_isDone; }

private:
    friend class MovingProcess;

    float _movingSpeed = 5;
    Move _process;

    DESCRIBE(INavAgent, (Component), _movingSpeed, CanFinalRotate);
};

// Walks round obstacles with the `PathFollower` beside it. A move for which there is no path ends at once.
class AStarNavAgent : public INavAgent {
public:
    bool IsReached() const override { return HasMove() && Follower().ReachedDestination(); }
    bool IsMoving() const override;
    void SetMovingSpeed(float speed) override;
    void CheckContent() const override { Owner().Require<PathFollower>(); }

protected:
    void SetOut(Vec3 point) override;
    void OnStopped() override;
    void OnUpdate() override;
    virtual void OnArrived() {}

    PathFollower& Follower() const;

private:
    void OnCreate() override;

    mutable PathFollower* _follower = nullptr;

    DESCRIBE(AStarNavAgent, (INavAgent));
};

// Goes to an object by booking a place there, which it faces on arrival and holds until its next move or stop.
class InteractorAStarNavAgent : public AStarNavAgent {
public:
    using AStarNavAgent::MoveTo;

    void Inject(InteractPointsDispatcher& dispatcher) { _dispatcher = &dispatcher; }
    Move MoveTo(const Object& target) override;

private:
    void OnStopped() override;
    void OnUpdate() override;
    void OnArrived() override;

    InteractPointsDispatcher* _dispatcher = nullptr;
    std::shared_ptr<InteractionBooking> _booking;

    DESCRIBE(InteractorAStarNavAgent, (AStarNavAgent));
};

// Flies at a fixed height, turning as it goes.
class NonNavAgentXZ : public INavAgent {
public:
    bool IsReached() const override;

private:
    void SetOut(Vec3 point) override { _targetPosition = point; }
    void OnUpdate() override;
    Vec3 Way() const { return (_targetPosition - Owner().Position()) * Vec3(1, 0, 1); }

    float _rotationSpeedDegSec = 90;
    float _verticalOffset = 0;
    Vec3 _targetPosition{0};

    DESCRIBE(NonNavAgentXZ, (INavAgent), _rotationSpeedDegSec, _verticalOffset);
};

// Drives along a spline to the point of it that is nearest to the target.
class SplineNavAgent : public INavAgent {
public:
    bool IsReached() const override;

    Ref<greenhold::Spline> Spline;

private:
    void SetOut(Vec3 point) override;
    void OnUpdate() override;
    double GetNewPercent(float seconds) const;

    double _targetPercent = 0;
    double _currentPercent = 0;

    DESCRIBE(SplineNavAgent, (INavAgent));
};

} // namespace greenhold::settlement
