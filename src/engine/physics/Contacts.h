#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/base/Ref.h"

namespace greenhold {

class Collider;

// Remembers which colliders touch, and tells their ContactListeners what a step has changed. Owned by PhysicsWorld.
class Contacts {
public:
    // `when` is the fraction of the step at which they met: a bullet must hear of the nearer enemy first.
    void AddOverlap(Collider& a, Collider& b, float when) { Add(a, b, true, when); }
    void AddCollision(Collider& a, Collider& b) { Add(a, b, false, 1); }
    // Ends the step: a pair that was not added again has parted.
    void Report();

private:
    struct Side {
        // False once the collider has been disabled, even if it is enabled again.
        bool IsCurrent() const;

        Ref<greenhold::Collider> Collider;
        std::uint32_t Serial = 0;
    };

    struct Pair {
        auto Key() const { return std::tuple(Older.Serial, Newer.Serial, IsOverlap); }

        Side Older;
        Side Newer;
        bool IsOverlap = false;
        float When = 0;
    };

    void Add(Collider& a, Collider& b, bool isOverlap, float when);
    template <class Callback>
    static void Tell(const Pair& pair, Callback callback);

    std::vector<Pair> _before;
    std::vector<Pair> _now;
};

} // namespace greenhold
