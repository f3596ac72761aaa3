/*
 * Keeps the touches of the last 0.15 seconds and measures from the steps between them how far, how
 * hard and which way the finger moved.
 */
#include "game/presentation/camera/SwipeHistory.h"

#include <cmath>

namespace greenhold {
namespace {

constexpr float RememberedSeconds = 0.15f;
constexpr float MostSwerve = 20;

float Heading(Vec2 step) {
    const Vec2 direction = Normalized(step);
    return glm::degrees(std::atan2(direction.y, direction.x));
}

} // namespace

void SwipeHistory::Add(Vec2 position, float time) {
    // Pushed before the trimming, so the loop stops at this touch at the latest, its age being
    // zero, and the queue is never emptied here.
    _touches.push_back({position, time});
    while (time - _touches.front().Time > RememberedSeconds) _touches.pop_front();
}

float SwipeHistory::GetDistanceTravelled() const {
    float distance = 0;
    for (std::size_t i = 1; i < _touches.size(); ++i)
        if (std::abs(DeltaAngle(Heading(Step(1)), Heading(Step(i)))) <= MostSwerve) distance += glm::length(Step(i));
    return distance;
}

float SwipeHistory::CalculateSwipeForce(float screenWidth) const {
    if (_touches.size() < 2) return 0;
    // The part of the window that the touches cover: 0.075 seconds gives 0.5, so a drag over half
    // the screen has a force of 0.5 / 0.5 = 1.
    const float span = (_touches.back().Time - _touches.front().Time) / RememberedSeconds;
    return span == 0 ? 0 : std::min(GetDistanceTravelled(), screenWidth) / screenWidth / span;
}

Vec2 SwipeHistory::GetAverageDirection() const {
    Vec2 sum{};
    for (std::size_t i = 1; i < _touches.size(); ++i) sum += Normalized(Step(i));
    return Normalized(sum);
}

} // namespace greenhold
