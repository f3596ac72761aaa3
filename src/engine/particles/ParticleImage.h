#pragma once

#include <vector>

#include "engine/particles/Emitter.h"
#include "engine/ui/Widget.h"

namespace greenhold {

// Particles on a canvas, which leave their object and may be drawn in to another. Lengths are the canvas's units.
// They fly in real time, drawn or not. Deactivating it stops and clears it.
class ParticleImage : public Widget {
public:
    // Starts a new cycle; particles in flight go on.
    void Play();
    // Makes no more particles.
    void Stop() { _emitting = false; }
    // While it makes particles or any is in flight.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    // In the object's space.
    std::vector<Vec2> ParticlePositions() const;

    void Paint(Painter& painter) override;
    void Validate() const;

    const Sprite* Image = nullptr;
    Colour Tint;
    bool Glow = false;

    // `Burst` particles come as a cycle begins, and `Rate` a second for as long as it lasts.
    float Duration = 1;
    int Burst = 0;
    float Rate = 0;
    bool Loop = false;
    bool PlayOnEnable = false;

    // With a length they start on a line along x and leave upwards; otherwise in a disc, and leave outwards.
    float LineLength = 0;
    float Radius = 0;
    Spread Life{1};
    Spread Speed;
    // Negative pulls down.
    float Gravity = 0;
    // The share of their speed that they lose, per second.
    float Drag = 0;

    Spread Size{64};
    // In degrees, and degrees per second.
    Spread Turn;
    Spread Spin;
    // Size, opacity and the share of the way to the attractor, over a life of 0..1.
    Curve Grow{{0, 1}};
    Curve Fade{{0, 1}};
    Curve Attraction{{0, 0}, {1, 1}};
    // It may be on another canvas, and may move.
    Ref<Object> AttractorTarget;

    Event<> ParticleFinished;
    // After that particle's own event.
    Event<> LastParticleFinished;

private:
    struct Particle {
        float Age;
        float Life;
        Vec2 Start;
        Vec2 Velocity;
        float Size;
        float Turn;
        float Spin;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void Emit(float seconds);
    void Spawn(float age);
    void FindTarget();
    Vec2 PositionOf(const Particle& particle) const;

    std::vector<Particle> _particles;
    // Where the attractor was last seen.
    std::optional<Vec2> _target;
    float _time = 0;
    bool _emitting = false;

    DESCRIBE(ParticleImage, (Widget), Image, Tint, Glow, Duration, Burst, Rate, Loop, PlayOnEnable, LineLength, Radius,
             Life, Speed, Gravity, Drag, Size, Turn, Spin, Grow, Fade, Attraction, AttractorTarget);
};

} // namespace greenhold
