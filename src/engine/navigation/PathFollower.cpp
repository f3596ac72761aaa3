/*
 * Answers path requests once per update and moves the object along the corners of the path found.
 * RequestPath only notes the destination; OnUpdate searches if the present plan no longer fits,
 * raises PathCompleted, and then walks. The plan remembers destination, position and mesh
 * revision, and Walk keeps its position up to date, so a difference means that something else has
 * changed.
 */
#include "engine/navigation/PathFollower.h"

#include "engine/base/Time.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

constexpr float SamePlace = 0.05f;
constexpr Vec3 Flat{1, 0, 1};

} // namespace

REGISTER(PathFollower);

void PathFollower::RequestPath(Vec3 destination) {
    _destination = destination;
    _pending = true;
}

void PathFollower::ClearPath() {
    _pending = false;
    _corners.clear();
    _next = 0;
    _velocity = {};
}

bool PathFollower::ReachedDestination() const {
    return ReachedEndOfPath() && glm::length((_destination - Owner().Position()) * Flat) <= DestinationTolerance;
}

void PathFollower::OnUpdate() {
    if (_pending) {
        _pending = false;
        if (!IsPlanCurrent()) Search();
        PathCompleted.Raise(HasPath());
    }

    _velocity = {};
    if (!CanMove || IsStopped || _next == _corners.size() || Time::Delta() == 0) return;
    // A listener of PathCompleted may have asked for a new path just now; that request waits for
    // the next update, and the old path is followed meanwhile.
    if (!_pending && !IsPlanCurrent()) {
        Search();
        if (!HasPath()) return PathCompleted.Raise(false);
    }
    Walk(Time::Delta());
}

bool PathFollower::IsPlanCurrent() const {
    const Pathfinder* pathfinder = Pathfinder::Active();
    return HasPath() && pathfinder && pathfinder->Revision() == _plan.Revision &&
           Distance(_plan.Destination, _destination) < SamePlace &&
           Distance(_plan.Position, Owner().Position()) < SamePlace;
}

void PathFollower::Search() {
    ClearPath();
    Pathfinder* pathfinder = Pathfinder::Active();
    if (!pathfinder) return;

    // One bit for each tag, as the polygons carry them; numbers outside the range are ignored,
    // since shifting by them would be wrong.
    NavTags closed = 0;
    for (const int tag : ClosedTags)
        if (tag >= 0 && tag < NavTagCount) closed |= static_cast<NavTags>(1 << tag);
    _plan = {_destination, Owner().Position(), pathfinder->Revision()};
    _corners = pathfinder->Mesh().FindPath(_plan.Position, _destination, closed);
}

void PathFollower::Walk(float seconds) {
    const Vec3 start = Owner().Position();
    Vec3 position = start;
    // What is left of a stride after a corner goes into the next stretch: with a stride of 0.3 and
    // a corner 0.1 away, 0.2 remains. Passing the last corner brings _next to the end, which
    // ReachedEndOfPath looks for.
    for (float stride = MaxSpeed * seconds; _next < _corners.size(); ++_next) {
        const float distance = Distance(position, _corners[_next]);
        position = MoveTowards(position, _corners[_next], stride);
        stride -= distance;
        if (stride < 0) break;
    }
    _plan.Position = position;
    _velocity = (position - start) / seconds;

    Owner().SetPosition(position);
    if (const Vec3 heading = Normalized(_velocity * Flat); heading != Vec3(0))
        Owner().SetRotation(RotateTowards(Owner().Rotation(), LookRotation(heading), TurnSpeed * seconds));
}

} // namespace greenhold
