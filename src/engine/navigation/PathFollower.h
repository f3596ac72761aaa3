#pragma once

#include <optional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

namespace greenhold {

// Asks the active Pathfinder for paths and walks its object along them, facing the way it goes.
// It finds its way again by itself when the ground changes or something else moves it.
class PathFollower : public Component {
public:
    // Pending at once, and answered through PathCompleted by the next frame; the old path is followed until then.
    // It replaces a request that is still pending, and is cheap enough to make every frame.
    void RequestPath(Vec3 destination);
    // Forgets the path and a pending request.
    void ClearPath();

    Vec3 Destination() const { return _destination; }
    Vec3 Velocity() const { return _velocity; }
    bool HasPath() const { return !_corners.empty(); }
    bool IsPathPending() const { return _pending; }
    // A path ends short of a destination that cannot be reached. Both are false while a request is pending.
    bool ReachedEndOfPath() const { return !_pending && HasPath() && _next == _corners.size(); }
    bool ReachedDestination() const;

    // False when there is no path at all.
    Event<bool> PathCompleted;

    // It walks only while it can move and is not stopped, and keeps its path meanwhile.
    bool CanMove = true;
    bool IsStopped = false;
    float MaxSpeed = 3;
    float TurnSpeed = 540; // degrees a second
    float DestinationTolerance = 0.6f;
    std::vector<int> ClosedTags;

private:
    void OnUpdate() override;
    void OnDisable() override { _velocity = {}; }

    // What a path was planned for, and where it has led since.
    struct Plan {
        Vec3 Destination{};
        Vec3 Position{};
        int Revision = 0;
    };

    bool IsPlanCurrent() const;
    void Search();
    void Walk(float seconds);

    Vec3 _destination{};
    Vec3 _velocity{};
    bool _pending = false;
    std::vector<Vec3> _corners;
    std::size_t _next = 0;
    Plan _plan;

    DESCRIBE(PathFollower, (Component), CanMove, IsStopped, MaxSpeed, TurnSpeed, DestinationTolerance, ClosedTags);
};

} // namespace greenhold
