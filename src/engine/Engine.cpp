/*
 * Builds the engine's globals in a fixed order, then turns every real frame into a sequence of
 * phases that other code subscribes to. A step moves the clocks first, raises input, runs as many
 * fixed steps as the game clock has passed, and then raises the remaining phases once.
 */
#include "engine/Engine.h"

#include "engine/assets/Content.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/DrawnCache.h"
#include "engine/scene/World.h"

namespace greenhold {
namespace {

// After a stall the simulation slows down rather than leaping ahead; the clocks that count played seconds do not.
constexpr float LongestFrame = 1.f / 3;

DateTime SimulatedNow() {
    using namespace std::chrono;
    constexpr DateTime Start = sys_days(2025y / June / 2) + 9h;
    // Ninety seconds of unscaled time give 09:01:30 on 2 June 2025.
    return Start + round<milliseconds>(duration<double>(Time::PreciseUnscaledNow()));
}

void Run(std::initializer_list<Phase> phases) {
    for (const Phase phase : phases) Frame::On(phase).Raise();
}

} // namespace

Engine::Engine(EngineSettings settings) {
    Global<Log>();
    Global<Frame>();
    if (!settings.Clock.UtcNow) settings.Clock.UtcNow = &SimulatedNow;
    Global<Time>()._wallClock = std::move(settings.Clock);
    Random::Seed(settings.Seed);
    Global<Content>().Open(std::move(settings.ContentFolder));
    World& world = Global<World>();
    world.SceneUnloaded.Subscribe(&world, [] { Global<DrawnCache>().SceneUnloaded(); });
}

Engine::~Engine() {
    Global<World>().UnloadAllNow();
}

void Engine::Step(float seconds) {
    Time& time = Global<Time>();
    ++time._frameCount;
    time._unscaledDelta = seconds;
    time._unscaledNow += seconds;
    time._wholeDelta = seconds * time._scale;
    // The cap comes before the scale: a frame of 1 s at scale 2 has a whole delta of 2 s but a
    // delta of 2/3 s.
    time._delta = std::min(seconds, LongestFrame) * time._scale;
    time._now += time._delta;

    Run({Phase::Input});
    time._inFixedStep = true;
    // What is left of a fixed step waits for a later frame, so one frame may run several steps or
    // none.
    while (time._fixedNow + Time::FixedStep <= time._now) {
        time._fixedNow += Time::FixedStep;
        Run({Phase::FixedUpdate, Phase::Physics, Phase::AfterPhysics});
    }
    time._inFixedStep = false;
    Run({Phase::Update, Phase::Tasks, Phase::Tweens, Phase::Animation, Phase::LateUpdate, Phase::Cameras,
         Phase::CamerasPlaced, Phase::Layout, Phase::Draw, Phase::EndOfFrame, Phase::Destruction, Phase::Flush});
}

} // namespace greenhold
