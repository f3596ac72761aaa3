#pragma once

#include <deque>

#include "engine/base/Math.h"

namespace greenhold {

// The last moments of a drag, from which a flick is measured. In screen pixels and unscaled seconds.
class SwipeHistory {
public:
    void Add(Vec2 position, float time);

    // Counts only the steps that keep to the direction of the first.
    float GetDistanceTravelled() const;
    // The share of the screen's width that the finger would cross in the time that is remembered.
    float CalculateSwipeForce(float screenWidth) const;
    Vec2 GetAverageDirection() const;

private:
    struct TouchInfo {
        Vec2 Position;
        float Time;
    };

    Vec2 Step(std::size_t index) const { return _touches[index].Position - _touches[index - 1].Position; }

    std::deque<TouchInfo> _touches;
};

} // namespace greenhold
