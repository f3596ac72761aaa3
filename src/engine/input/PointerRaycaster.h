#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace greenhold {

class Object;

// Something under a point of the screen.
struct PointerHit {
    // Colliders of the world lie behind every canvas.
    static constexpr int WorldOrder = IntMin;

    Ref<Object> Target;
    Vec3 WorldPosition{};
    // A higher order is in front; within one order, the smaller distance; after that, the hit that was added first.
    int Order = WorldOrder;
    float Distance = 0;

    bool IsInterface() const { return Order != WorldOrder; }
};

// The one front-to-back raycast over interface and world, behind `Global<PointerRaycaster>()`.
class PointerRaycaster {
public:
    // Replaces the contents of `hits`, front-most first.
    void RaycastAll(Vec2 screenPoint, std::vector<PointerHit>& hits);
    std::vector<PointerHit> RaycastAll(Vec2 screenPoint);

    // Whatever can be touched subscribes and appends its hits.
    Event<Vec2, std::vector<PointerHit>&> Raycasting;
};

} // namespace greenhold
