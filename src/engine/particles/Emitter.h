#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Colour.h"
#include "engine/base/Curve.h"
#include "engine/base/Random.h"
#include "engine/ui/Sprite.h"

namespace greenhold {

// Particles have a generator of their own, so that a richer effect never changes the game's luck.
RandomStream& ParticleRandom();

// What each particle draws a number from. In content: `[min, max]`, or one number.
struct Spread {
    float Min = 0;
    float Max = Min;

    float Pick() const { return ParticleRandom().Range(Min, Max); }

    void Read(const Value& value, Reader&) {
        const auto ends = FromValue<Vec2>(value);
        *this = {ends.x, ends.y};
    }
    Value Write(Writer&) const { return ToValue(Vec2(Min, Max)); }
};

struct Flight {
    Vec3 Offset;
    Vec3 Velocity;
};

// Where something that was thrown has got to by that age, under a steady pull and against drag.
Flight Fly(Vec3 velocity, Vec3 pull, float drag, float age);

enum class ParticleFacing {
    Camera,
    // To the camera, with its top towards where it flies.
    Flight,
    // Lying on the ground.
    Up,
};
DESCRIBE_ENUM(ParticleFacing, Camera, Flight, Up)

// One kind of particle in an effect: the dust, or the sparks. Lengths follow the scale of the effect's object.
// Those in "particles" are there to start from.
struct Emitter : Asset {
    const Sprite* Image = nullptr;
    // Each particle takes one.
    std::vector<Colour> Colours{Colour::White()};
    // Adds its light to the picture instead of covering it.
    bool Glow = false;
    ParticleFacing Facing = ParticleFacing::Camera;

    // `Burst` particles come `Delay` seconds into each cycle of the effect, and from then on `Rate` a second.
    int Burst = 0;
    float Rate = 0;
    float Delay = 0;
    Spread Life{1};

    // They start on a disc across `Direction`, and leave at `Angle` degrees from it, leaning outwards.
    Vec3 At{0};
    Vec3 Direction = Axis::Up;
    Spread Radius;
    Spread Angle{0, 30};
    Spread Speed;
    float Gravity = 0;
    // The share of their speed that they lose, per second.
    float Drag = 0;
    // How far they flutter from side to side.
    float Sway = 0;

    Spread Size{0.3f};
    // Length over width.
    float Stretch = 1;
    // In degrees, and degrees per second.
    Spread Turn{0, 360};
    Spread Spin;
    // Size and opacity over a life of 0..1.
    Curve Grow{{0, 0.3f}, {0.15f, 1}, {0.6f, 1}, {1, 0}};
    Curve Fade{{0, 1}};

    void Validate() const;
    DESCRIBE(Emitter, (Asset), Image, Colours, Glow, Facing, Burst, Rate, Delay, Life, At, Direction, Radius, Angle,
             Speed, Gravity, Drag, Sway, Size, Stretch, Turn, Spin, Grow, Fade);
};

} // namespace greenhold
