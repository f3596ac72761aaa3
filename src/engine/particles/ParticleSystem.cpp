/*
 * Emits, ages and draws particles. Start sets a cycle going and subscribes Step to the layout
 * phase; Step ages and removes particles, then has Emit work out which moments within the frame
 * produce one, and Spawn rolls its random values once. From then on a particle only ages: Draw
 * computes its place, size and colour afresh from those values through Fly. Emitters and particles
 * are tied by index (Kind), so the Emitters list must not be reordered or shortened while
 * particles are in flight. Step unsubscribes itself once nothing is emitted or in flight.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

constexpr float SpritePixels = 64;
// What falls comes to rest just above the ground plane.
constexpr float RestHeight = 0.05f;

} // namespace

REGISTER(Emitter);
REGISTER(ParticleSystem);

// A type of its own lets Global tell this stream apart from a plain RandomStream.
RandomStream& ParticleRandom() {
    struct ParticleStream : RandomStream {};
    return Global<ParticleStream>();
}

// Solves the motion in closed form, so the result does not depend on the frame rate. With drag,
// velocity decays exponentially from its first value towards pull / drag: a pull of -10 with a
// drag of 2 settles at -5. The offset is the integral of that velocity.
Flight Fly(Vec3 velocity, Vec3 pull, float drag, float age) {
    // Without drag there is no terminal velocity, and the formula below would divide by 0.
    if (drag <= 0) return {velocity * age + pull * (age * age / 2), velocity + pull * age};
    const Vec3 terminal = pull / drag;
    const float left = std::exp(-drag * age);
    return {terminal * age + (velocity - terminal) * ((1 - left) / drag), terminal + (velocity - terminal) * left};
}

void Emitter::Validate() const {
    if (!Image || Colours.empty()) throw Error("An emitter needs an image and a colour");
    if (Life.Min <= 0) throw Error("A particle's life must be above 0");
}

void ParticleSystem::Validate() const {
    if (Duration <= 0 && (Loop || std::ranges::any_of(Emitters, &Emitter::Rate)))
        throw Error("An effect that loops or has a rate needs a duration");
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    if (PlayOnEnable) Start();
}

// Work is cancelled along with the flags; if _stepping stayed true, the next Start would not
// subscribe Step again.
void ParticleSystem::OnDisable() {
    Drawable::OnDisable();
    _emitting = _stepping = false;
    _particles.clear();
    _steps.CancelWork();
}

std::vector<ParticleSystem*> ParticleSystem::Reached(Reach reach) {
    return reach == Reach::Self ? std::vector{this} : Owner().GetAllInChildren<ParticleSystem>();
}

void ParticleSystem::Play(Reach reach) {
    for (ParticleSystem* each : Reached(reach)) each->Start();
}

void ParticleSystem::Stop(Reach reach) {
    for (ParticleSystem* each : Reached(reach)) each->_emitting = false;
}

void ParticleSystem::Clear(Reach reach) {
    for (ParticleSystem* each : Reached(reach)) each->_particles.clear();
}

// Restarting an effect that does not loop sets its clock back to 0 and leaves its particles alone.
// Forgetting the last position keeps the first frame from drawing a trail from wherever the object
// was in an earlier cycle.
void ParticleSystem::Start() {
    if (!IsActiveAndEnabled() || (Loop && _emitting)) return;
    _emitting = true;
    _time = 0;
    _lastPosition.reset();
    // Step may still be subscribed for particles left from an earlier cycle; a second subscription
    // would age them twice a frame.
    if (!std::exchange(_stepping, true)) Frame::On(Phase::Layout).Subscribe(&_steps, [this] { Step(); });
}

void ParticleSystem::Step() {
    const float seconds = (Unscaled ? Time::UnscaledDelta() : Time::Delta()) * SimulationSpeed;
    // Ageing comes before emission because Emit gives new particles the age they have already
    // reached by the end of this frame.
    for (Particle& particle : _particles) particle.Age += seconds;
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Life; });

    // At a time scale of 0 nothing is emitted, which also keeps Emit from dividing by 0 seconds.
    if (_emitting && seconds > 0) {
        const float before = std::exchange(_time, _time + seconds);
        Emit(before, _time, seconds);
        // A frame that crosses the end of a cycle emits twice. With a Duration of 2, going from
        // 1.9 to 2.2 first covers the end of the old cycle, then 0 to 0.2 of the new one.
        if (Loop && _time > Duration) {
            _time = Repeat(_time, Duration);
            Emit(0, _time, seconds);
        }
        _lastPosition = Owner().Position();
        // A burst may be due after Duration, so emission lasts until the clock has passed each
        // Delay. Equality keeps it going, since Emit fires a burst only when its Delay is strictly
        // before the end of the frame.
        _emitting = Loop || _time <= Duration ||
                    std::ranges::any_of(Emitters, [&](const Emitter* emitter) { return _time <= emitter->Delay; });
    }
    if (IsPlaying()) return;
    _stepping = false;
    _steps.CancelWork();
}

// Each particle starts where the object was at its moment within the frame, which keeps fast trails unbroken.
void ParticleSystem::Emit(float from, float to, float seconds) {
    const Vec3 now = Owner().Position();
    for (std::size_t kind = 0; kind < Emitters.size(); ++kind) {
        const Emitter& emitter = *Emitters[kind];
        // A moment at the end of the frame gives age 0 and the present position; one a full frame
        // earlier gives the previous position.
        const auto spawnAt = [&](float moment) {
            Spawn(kind, to - moment, Lerp(now, _lastPosition.value_or(now), (to - moment) / seconds));
        };
        // The interval includes its start and excludes its end, so a burst on the border of two
        // frames fires in just one of them.
        if (from <= emitter.Delay && emitter.Delay < to)
            for (int i = 0; i < emitter.Burst; ++i) spawnAt(emitter.Delay);

        // Counts the particles due before a moment; the difference between two counts is what this
        // frame owes, so no remainder has to be kept. At a Rate of 10 without delay, 0 to 0.25
        // gives the numbers 0, 1 and 2, at 0, 0.1 and 0.2; 0.25 to 0.3 gives none, as number 3
        // falls to the next frame. A Rate of 0 leaves the loop empty, so its division is not
        // reached.
        const auto madeBy = [&](float moment) {
            return CeilToInt(std::max(std::min(moment, Duration) - emitter.Delay, 0.f) * emitter.Rate);
        };
        for (int i = madeBy(from), end = madeBy(to); i < end; ++i) spawnAt(emitter.Delay + i / emitter.Rate);
    }
}

Quat ParticleSystem::Orientation() const {
    return Upright ? NoRotation : Owner().Rotation();
}

void ParticleSystem::Spawn(std::size_t kind, float age, Vec3 origin) {
    const Emitter& emitter = *Emitters[kind];
    RandomStream& random = ParticleRandom();
    const Vec3 axis = Normalized(emitter.Direction);
    // A random direction at right angles to the axis. It serves both the starting offset and the
    // lean, so particles spread away from the axis instead of crossing it.
    const Vec3 outwards = Normalized(glm::cross(axis, random.OnUnitSphere()));
    const float lean = glm::radians(emitter.Angle.Pick());
    const Vec3 scale = Owner().WorldScale();
    // Attached particles are stored unturned, because Draw applies the object's current rotation
    // to them in each frame. The others are turned once, here, and keep their course when the
    // object turns later.
    const Quat turn = Attached ? NoRotation : Orientation();
    const Vec3 start = turn * ((emitter.At + outwards * emitter.Radius.Pick()) * scale);
    _particles.push_back({
        .Kind = kind,
        .Age = age,
        .Life = emitter.Life.Pick(),
        .Start = Attached ? start : origin + start,
        .Velocity = turn * ((axis * std::cos(lean) + outwards * std::sin(lean)) * emitter.Speed.Pick() * scale),
        .Scale = std::abs(scale.x),
        .Size = emitter.Size.Pick(),
        .Turn = emitter.Turn.Pick(),
        .Spin = emitter.Spin.Pick(),
        .Tint = emitter.Colours[random.Range(0, static_cast<int>(emitter.Colours.size()))],
    });
}

void ParticleSystem::Draw(const Camera& camera, DrawList& list) {
    // Emitter by emitter, so that the later ones lie on top and each costs one draw at most.
    for (std::size_t kind = 0; kind < Emitters.size() && !_particles.empty(); ++kind) {
        // An image that yields no picture draws nothing, while its particles go on ageing.
        const auto picture = Emitters[kind]->Image->PictureAt(SpritePixels, false);
        for (const Particle& particle : _particles)
            if (picture && particle.Kind == kind) Draw(particle, *picture, camera, list);
    }
}

void ParticleSystem::Draw(const Particle& particle, const Picture& picture, const Camera& camera,
                          DrawList& list) const {
    const Emitter& emitter = *Emitters[particle.Kind];
    const Object& eye = camera.Owner();
    const Quat turn = Attached ? Orientation() : NoRotation;
    // The pull is not turned with the object, so even attached particles fall down the world's y
    // axis.
    const Vec3 pull = -Axis::Up * (emitter.Gravity * particle.Scale);
    const Flight flight = Fly(turn * particle.Velocity, pull, emitter.Drag, particle.Age);
    const float progress = particle.Age / particle.Life;
    const float size = particle.Size * particle.Scale * emitter.Grow.Evaluate(progress);

    Vec3 centre = (Attached ? Owner().Position() : Vec3(0)) + turn * particle.Start + flight.Offset;
    // Life differs between particles where the emitter gives it a range, and so shifts the phase:
    // they do not all sway in step.
    centre += eye.Right() * (emitter.Sway * particle.Scale * std::sin(particle.Age * 5 + particle.Life * 100));
    // Particles that start below height 0 are exempt; they would otherwise jump up to the ground.
    if (emitter.Gravity > 0 && particle.Start.y >= 0) centre.y = std::max(centre.y, RestHeight);

    // These axes lay the picture flat on the ground; the other facings replace them with the
    // camera's.
    Vec3 right = Axis::Right, up = Axis::Forward;
    float angle = glm::radians(particle.Turn + particle.Spin * particle.Age);
    if (emitter.Facing != ParticleFacing::Up) {
        right = eye.Right();
        up = eye.Up();
        // Drawn a little nearer than it is, so that the ground does not cut it off.
        centre += Normalized(eye.Position() - centre) * (size * 0.6f);
    }
    // Replaces Turn and Spin with the angle that points the picture's long side along the velocity
    // as the camera sees it. Flight straight to the right gives -90 degrees, which turns `along`
    // into `right`.
    if (emitter.Facing == ParticleFacing::Flight)
        angle = std::atan2(-glm::dot(flight.Velocity, right), glm::dot(flight.Velocity, up));
    const Vec3 across = (right * std::cos(angle) + up * std::sin(angle)) * size;
    const Vec3 along = (up * std::cos(angle) - right * std::sin(angle)) * (size * emitter.Stretch);

    const PackedColour colour = Pack(particle.Tint.WithAlpha(particle.Tint.A * emitter.Fade.Evaluate(progress)));
    const auto corner = [&](float x, float y) {
        return FlatVertex{centre + across * (x - 0.5f) + along * (y - 0.5f), picture.Uv({x, y}), colour};
    };
    list.AddQuad({picture.Page, emitter.Glow ? BlendMode::Additive : BlendMode::Alpha, true},
                 {corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)});
}

} // namespace greenhold
