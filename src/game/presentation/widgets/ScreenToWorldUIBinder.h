#pragma once

#include <vector>

#include "engine/di/Container.h"
#include "engine/scene/Object.h"

namespace greenhold {

class CameraRig;

// Keeps screen-space elements (health bars, markers) on the screen points of world objects as the camera moves.
// Owned by its scene's context; it keeps neither the targets nor the followers alive.
class ScreenToWorldUIBinder : public Service {
public:
    // Takes the camera-updated event over: every listener that was there goes, since the old followers of a scene
    // would otherwise still be placed after it, and later listeners stay.
    ScreenToWorldUIBinder();

    // Places the follower at once, without waiting for the camera to move. A target is added once.
    void Add(Object& target, Object& follower);
    void Remove(const Object& target);
    void UpdatePositions();
    void Activate();
    void Deactivate();

private:
    struct Pair {
        Ref<Object> Target;
        Ref<Object> Follower;
    };

    static void Place(const Object& target, Object& follower);

    std::vector<Pair> _pairs;
    Scope _listening{this};
};

} // namespace greenhold
