/*
 * Makes, ages and draws particles on a canvas. Play starts a cycle, and each update ages the
 * particles, emits new ones, finds the attractor, and removes those whose life is over before
 * raising their events. A particle keeps only its starting values and age; PositionOf works out
 * the rest whenever it is painted or asked for.
 */
#include "engine/particles/ParticleImage.h"

#include "engine/base/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Painter.h"

namespace greenhold {

REGISTER(ParticleImage);

void ParticleImage::Validate() const {
    if (!Image) throw Error("Particles need an image");
    // A particle's age is divided by its life, so no life may be 0.
    if (Life.Min <= 0 || Duration <= 0) throw Error("life and duration must be above 0");
}

void ParticleImage::OnEnable() {
    if (PlayOnEnable) Play();
}

void ParticleImage::OnDisable() {
    _emitting = false;
    _particles.clear();
}

void ParticleImage::Play() {
    if (!IsActiveAndEnabled()) return;
    _emitting = true;
    // Zero also marks the start of a cycle for Emit, which then makes the burst.
    _time = 0;
}

void ParticleImage::OnUpdate() {
    if (!IsPlaying()) return;
    const float seconds = Time::UnscaledDelta();
    // Ageing comes before emitting, because Spawn already gives new particles the age they have
    // reached within this frame.
    for (Particle& particle : _particles) particle.Age += seconds;
    if (_emitting && seconds > 0) Emit(seconds);
    FindTarget();

    auto finished = std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Life; });
    // A listener may switch it off.
    for (; finished > 0 && IsActiveAndEnabled(); --finished) ParticleFinished.Raise();
    // If a listener has called Play again, the effect is not over and this event waits.
    if (!IsPlaying() && IsActiveAndEnabled()) LastParticleFinished.Raise();
}

void ParticleImage::Emit(float seconds) {
    const float before = std::exchange(_time, _time + seconds);
    if (before == 0)
        for (int i = 0; i < Burst; ++i) Spawn(_time);
    // Counts the particles due by a moment of the cycle, so the frame rate does not change their
    // number. At a rate of 10, a first frame of 0.25 seconds makes 3, with ages of 0.25, 0.15 and
    // 0.05.
    const auto madeBy = [this](float moment) { return CeilToInt(std::min(moment, Duration) * Rate); };
    for (int i = madeBy(before), end = madeBy(_time); i < end; ++i) Spawn(_time - static_cast<float>(i) / Rate);
    // Time beyond the duration is dropped, and a looping effect begins its next cycle with the
    // following frame.
    if (_time < Duration) return;
    _emitting = Loop;
    _time = 0;
}

void ParticleImage::Spawn(float age) {
    RandomStream& random = ParticleRandom();
    const Vec2 inDisc = random.InsideUnitCircle();
    const bool onLine = LineLength > 0;
    _particles.push_back({
        .Age = age,
        .Life = Life.Pick(),
        .Start = onLine ? Vec2(random.Range(-0.5f, 0.5f) * LineLength, 0) : inDisc * Radius,
        .Velocity = (onLine ? Vec2(0, 1) : Normalized(inDisc)) * Speed.Pick(),
        .Size = Size.Pick(),
        .Turn = Turn.Pick(),
        .Spin = Spin.Pick(),
    });
}

// By way of the screen, which is all that two canvases have in common.
void ParticleImage::FindTarget() {
    const Canvas* own = Canvas::RootOf(Owner());
    // Returning here leaves _target as it was, so particles still fly to the last known place.
    if (!AttractorTarget || !own) return;
    const Vec3 position = AttractorTarget->Position();
    if (const Canvas* canvas = Canvas::RootOf(*AttractorTarget))
        _target = own->ScreenToLocal(Owner(), canvas->WorldToScreen(position));
    else if (const Camera* camera = Camera::Main())
        _target = own->ScreenToLocal(Owner(), Vec2(camera->WorldToScreenPoint(position)));
}

Vec2 ParticleImage::PositionOf(const Particle& particle) const {
    const Flight flight = Fly(Vec3(particle.Velocity, 0), Axis::Up * Gravity, Drag, particle.Age);
    const Vec2 free = particle.Start + Vec2(flight.Offset);
    // With the default curve a particle at half its life is halfway between its free flight and
    // the target, and meets the target as its life ends.
    return _target ? Lerp(free, *_target, Attraction.Evaluate(particle.Age / particle.Life)) : free;
}

std::vector<Vec2> ParticleImage::ParticlePositions() const {
    std::vector<Vec2> positions;
    for (const Particle& particle : _particles) positions.push_back(PositionOf(particle));
    return positions;
}

void ParticleImage::Paint(Painter& painter) {
    if (_particles.empty()) return;
    // One picture serves all particles, chosen for the largest size that can be picked.
    const auto picture = Image->PictureAt(Size.Max * painter.Density(), painter.Now.Grey);
    if (!picture) return;
    for (const Particle& particle : _particles) {
        const float progress = particle.Age / particle.Life;
        // Restores the painter after each particle; otherwise matrices and opacity would pile up
        // from one to the next.
        const Painter::Saved saved(painter);
        painter.Now.Matrix *= Compose(Vec3(PositionOf(particle), 0),
                                      AngleAxis(particle.Turn + particle.Spin * particle.Age, Axis::Forward), Vec3(1));
        painter.Now.Alpha *= Fade.Evaluate(progress);
        if (Glow) painter.Now.Blend = BlendMode::Additive;
        painter.Quad(Area::Around({}, Vec2(particle.Size * Grow.Evaluate(progress))), *picture, Tint);
    }
}

} // namespace greenhold
