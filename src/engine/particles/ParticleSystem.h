#pragma once

#include <optional>
#include <vector>

#include "engine/particles/Emitter.h"
#include "engine/render/Drawable.h"

namespace greenhold {

// An effect in the world, made of one or more emitters. Deactivating it stops and clears it.
// A particle's flight is a formula of its age, so an effect that is not drawn costs no more than counting its
// particles, and plays for just as long.
class ParticleSystem : public Drawable {
public:
    enum class Reach { Self, Children };

    // Starts a new cycle, unless it is looping already; particles in flight go on.
    void Play(Reach reach = Reach::Children);
    // Makes no more particles; those in flight go on.
    void Stop(Reach reach = Reach::Children);
    // Removes the particles in flight.
    void Clear(Reach reach = Reach::Children);
    // While it makes particles or any is in flight.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsEmitting() const { return _emitting; }
    std::size_t ParticleCount() const { return _particles.size(); }

    void Draw(const Camera& camera, DrawList& list) override;
    void Validate() const;

    std::vector<const Emitter*> Emitters;
    // Of one cycle; an effect that is all bursts needs none.
    float Duration = 0;
    bool Loop = false;
    bool PlayOnEnable = true;
    // Particles move with the object instead of staying behind.
    bool Attached = false;
    // The emitters' directions are the world's, however the object is turned.
    bool Upright = false;
    bool Unscaled = false;
    float SimulationSpeed = 1;

private:
    struct Particle {
        std::size_t Kind;
        float Age;
        float Life;
        Vec3 Start;
        Vec3 Velocity;
        float Scale;
        float Size;
        float Turn;
        float Spin;
        Colour Tint;
    };

    void OnEnable() override;
    void OnDisable() override;

    std::vector<ParticleSystem*> Reached(Reach reach);
    void Start();
    void Step();
    void Emit(float from, float to, float seconds);
    void Spawn(std::size_t kind, float age, Vec3 origin);
    void Draw(const Particle& particle, const Picture& picture, const Camera& camera, DrawList& list) const;
    Quat Orientation() const;

    std::vector<Particle> _particles;
    float _time = 0;
    std::optional<Vec3> _lastPosition;
    bool _emitting = false;
    bool _stepping = false;
    Scope _steps{this};

    DESCRIBE(ParticleSystem, (Drawable), Emitters, Duration, Loop, PlayOnEnable, Attached, Upright, Unscaled,
             SimulationSpeed);
};

} // namespace greenhold
