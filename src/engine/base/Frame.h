#pragma once

#include <array>

#include "engine/base/Event.h"
#include "engine/base/Global.h"

namespace greenhold {

// The steps of a frame, in order. The three fixed ones run once for every 0.02 s of scaled time.
enum class Phase {
    Input,
    FixedUpdate,
    Physics,
    AfterPhysics,
    Update,
    Tasks,
    Tweens,
    Animation,
    LateUpdate,
    Cameras,
    CamerasPlaced,
    Layout,
    Draw,
    EndOfFrame,
    Destruction,
    Flush,
};

// Where systems join the frame: `Frame::On(Phase::Animation).Subscribe(this, &Animators::Step)`.
class Frame {
public:
    static Event<>& On(Phase phase) { return Global<Frame>()._phases[static_cast<std::size_t>(phase)]; }

private:
    std::array<Event<>, static_cast<std::size_t>(Phase::Flush) + 1> _phases;
};

} // namespace greenhold
