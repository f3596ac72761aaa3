/*
 * Moves actors by one of four means: path following, path following to a booked place, free
 * flight, or travel along a spline. The shared base keeps the current move as a process object
 * that callers hold and poll, while each subclass steers in SetOut and OnUpdate and marks the move
 * done through Arrive. An arrived move stays in place until Stop or the next move, so a stop after
 * arrival still runs the subclass's clean-up.
 */
#include "game/settlement/actors/NavAgent.h"

#include "engine/base/Time.h"

namespace greenhold::settlement {

REGISTER(AStarNavAgent);
REGISTER(InteractorAStarNavAgent);
REGISTER(NonNavAgentXZ);
REGISTER(SplineNavAgent);

MovingProcess::MovingProcess(INavAgent& agent) : _agent(agent) {}

void MovingProcess::Stop() const {
    // The identity check keeps a handle to an old move from stopping the newer one that replaced
    // it.
    if (_agent && _agent->_process.get() == this) _agent->Stop();
}

PolledWait Arrival(Move move) {
    // The lambda holds its own copy of the shared pointer, so the move outlives the agent's
    // interest in it. Done does not mean reached: a stopped or failed move ends the wait too.
    return Until([move] { return move->IsDone(); });
}

Move INavAgent::MoveTo(Vec3 point) {
    const Move move = BeginMove();
    SetOut(point);
    return move;
}

void INavAgent::Stop() {
    if (!_process) return;
    // Marked done before it is let go, because callers who still hold the move would otherwise
    // wait on it for ever. The pointer is cleared before OnStopped, so a Stop from within that
    // hook returns at once.
    Arrive();
    _process = nullptr;
    OnStopped();
}

Move INavAgent::BeginMove() {
    Stop();
    return _process = std::make_shared<MovingProcess>(*this);
}

bool AStarNavAgent::IsMoving() const {
    return Follower().CanMove && glm::length(Follower().Velocity()) > 0.1f;
}

void AStarNavAgent::SetMovingSpeed(float speed) {
    INavAgent::SetMovingSpeed(speed);
    Follower().MaxSpeed = speed;
}

void AStarNavAgent::SetOut(Vec3 point) {
    Follower().CanMove = true;
    Follower().IsStopped = false;
    // Passed on again here, since a speed that came from the described field has not gone through
    // SetMovingSpeed.
    Follower().MaxSpeed = MovingSpeed();
    Follower().RequestPath(point);
}

void AStarNavAgent::OnStopped() {
    Follower().ClearPath();
    Follower().CanMove = false;
    Follower().IsStopped = true;
}

void AStarNavAgent::OnUpdate() {
    if (!IsUnderWay() || !Follower().ReachedEndOfPath()) return;
    if (CanFinalRotate) Follower().CanMove = false;
    // The hook runs while the move is still under way, so whoever waits for it sees the actor
    // already turned.
    OnArrived();
    Arrive();
}

PathFollower& AStarNavAgent::Follower() const {
    if (!_follower) _follower = &Owner().Require<PathFollower>();
    return *_follower;
}

void AStarNavAgent::OnCreate() {
    Follower().PathCompleted.Subscribe(this, [this](bool isFound) {
        // A failed search leaves no current move, so IsReached is false afterwards, and a
        // subclass's OnStopped also gives up its booking.
        if (!isFound) Stop();
    });
}

Move InteractorAStarNavAgent::MoveTo(const Object& target) {
    // Must come before the new booking: it stops the last move, which completes the old booking
    // and empties `_booking`.
    const Move move = BeginMove();
    _booking = _dispatcher->Booking(Owner().Require<IInteractor>(), target);
    // Run at once, so that a place already given is set out for without waiting a frame.
    OnUpdate();
    return move;
}

void InteractorAStarNavAgent::OnStopped() {
    AStarNavAgent::OnStopped();
    if (const auto booking = std::exchange(_booking, nullptr)) booking->Complete();
}

void InteractorAStarNavAgent::OnUpdate() {
    if (IsUnderWay() && _booking) {
        // No place would ever be given.
        if (!_booking->Target) return Stop();
        // A waypoint may come frames after the booking or change on the way; each new one
        // redirects the same move.
        if (const auto waypoint = _booking->TakeNewPoint()) SetOut(waypoint->Point);
    }
    AStarNavAgent::OnUpdate();
}

void InteractorAStarNavAgent::OnArrived() {
    Follower().CanMove = false;
    if (CanFinalRotate && _booking)
        Owner().SetRotation(LookRotation((_booking->GetLookAt() - Owner().Position()) * Vec3(1, 0, 1)));
}

bool NonNavAgentXZ::IsReached() const {
    return HasMove() && glm::length(Way()) < 0.1f;
}

void NonNavAgentXZ::OnUpdate() {
    if (!IsUnderWay()) return;
    if (IsReached()) return Arrive();

    // Near the target it turns ever more tightly, so that it cannot circle it.
    const float distance = glm::length(Way());
    // The blend is the time left to fly, in seconds. At speed 5 and 2.5 units away it is 0.5,
    // midway between 720 and the default 90, so 405 degrees a second.
    const float turn = Lerp(720.f, _rotationSpeedDegSec, distance / MovingSpeed()) * Time::Delta();
    Owner().SetRotation(RotateTowards(Owner().Rotation(), LookRotation(Way()), turn));
    const float step = MovingSpeed() * Time::Delta();
    // The last step lands exactly on the target instead of passing it, and the next update finds
    // it reached.
    const Vec3 next = distance <= step ? _targetPosition : Owner().Position() + Owner().Forward() * step;
    Owner().SetPosition({next.x, _verticalOffset, next.z});
}

bool SplineNavAgent::IsReached() const {
    return IsUnderWay() && std::abs(_currentPercent - _targetPercent) < 0.0001;
}

void SplineNavAgent::SetOut(Vec3 point) {
    _currentPercent = Spline->Project(Owner().Position());
    _targetPercent = Spline->Project(point);
    Owner().SetPosition(Spline->Evaluate(_currentPercent).Position);
    // Half a second ahead at the current speed. With no speed, or already at the target, the
    // points coincide and give no direction to look in.
    if (const Vec3 ahead = Spline->Evaluate(GetNewPercent(0.5f)).Position; ahead != Owner().Position())
        Owner().LookAt(ahead);
}

void SplineNavAgent::OnUpdate() {
    constexpr float TurnSpeed = 25;
    if (IsReached()) Arrive();
    if (!IsUnderWay() || MovingSpeed() == 0) return;
    _currentPercent = GetNewPercent(Time::Delta());
    Owner().SetPosition(Spline->Evaluate(_currentPercent).Position);
    const Vec3 ahead = Normalized((Spline->Evaluate(GetNewPercent(1)).Position - Owner().Position()) * Vec3(1, 0, 1));
    if (ahead != Vec3(0))
        Owner().SetRotation(RotateTowards(Owner().Rotation(), LookRotation(ahead), TurnSpeed * Time::Delta()));
}

// Cut at the target, or it would rock across it for ever.
double SplineNavAgent::GetNewPercent(float seconds) const {
    const float distance = MovingSpeed() * seconds;
    // The target may lie either way along the spline, so the sign of travel and the side of the
    // clamp change together.
    if (_targetPercent > _currentPercent) return std::min(Spline->Travel(_currentPercent, distance), _targetPercent);
    return std::max(Spline->Travel(_currentPercent, -distance), _targetPercent);
}

} // namespace greenhold::settlement
