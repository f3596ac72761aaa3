#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/Convex.h"

namespace greenhold {

class Collider;

// Moves solid bodies by their velocities and keeps them out of each other. Owned by PhysicsWorld, which tells it before
// every step where everything is: the scene stays the only truth.
class Dynamics {
public:
    struct Part {
        Collider* Source = nullptr;
        Convex Shape;
    };

    struct Traits {
        float Mass = 0; // 0 cannot be pushed
        float Friction = 0.7f;
        float Bounce = 0;
        Vec3 FreeMove{1}; // 0 for a frozen axis
        Vec3 FreeTurn{1};
        std::uint32_t Layers = 0;
        std::uint32_t Meets = 0;

        bool operator==(const Traits&) const = default;
    };

    struct Motion {
        Vec3 Velocity{0};
        Vec3 Spin{0}; // radians a second
    };

    // Takes part in steps from its first Place until it is destroyed. Its first part is its centre of mass.
    class Body {
    public:
        explicit Body(Dynamics& dynamics);
        ~Body();

        void Place(std::span<const Part> parts, const Traits& traits);
        void SetMotion(const Motion& motion);
        Motion CurrentMotion() const;
        Vec3 Centre() const;
        Quat Rotation() const;

    private:
        friend class Dynamics;
        struct Built;

        Dynamics& _dynamics;
        std::unique_ptr<Built> _built;
    };

    Dynamics();
    ~Dynamics();

    void Step(float seconds);
    // The colliders that lay against each other in the last step; a pair may be listed more than once.
    std::vector<std::pair<Collider*, Collider*>> Touching() const;

private:
    struct World;

    std::unique_ptr<World> _world;
};

} // namespace greenhold
