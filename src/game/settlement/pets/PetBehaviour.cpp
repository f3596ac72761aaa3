/*
 * Runs a pet as a behaviour tree with two states: going to the centre to wait there while the pet
 * has a reward, and playing a random loop of clips, some of them while walking about its area.
 * OnStart builds the tree and OnUpdate drives it. Each state keeps its current move in a handle
 * that its OnExit stops, so the next state doesn't inherit a walk.
 */
#include "game/settlement/pets/PetBehaviour.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/actors/Interactables.h"
#include "game/settlement/construction/CentralBuilding.h"
#include "game/settlement/pets/Pets.h"

namespace greenhold::settlement {
namespace {

// Closer than this to the centre, a point has no direction from it.
constexpr float PetAreaEpsilon = 0.00001f;

// The clip is on until its end, or until another took over.
bool IsPetClipRunning(const ClipState& state) {
    // A clip that repeats can still be playing past its end, so the time is checked as well and
    // one round counts as the whole.
    return state.IsPlaying() && state.NormalizedTime() < 1;
}

} // namespace

REGISTER(PetBehaviour);

void PetBehaviour::Validate() const {
    // The states pick at random from the loops and the reward clips, which needs at least one of
    // each.
    if (_loops.empty() || !_walking || _idleWithReward.empty())
        throw Error("it needs loops, a walking clip and idleWithReward clips");
    for (const AnimationsLoop& loop : _loops) {
        if (loop.Clips.empty()) throw Error("every loop needs a clip");
        // Zero is allowed and has a meaning: no speed plays the clip without starting a move, no
        // duration plays it to its own end.
        for (const ClipMetadata& clip : loop.Clips)
            if (!clip.Clip || clip.MovingSpeed < 0 || clip.OverrideDuration < 0)
                throw Error("every clip of a loop needs its clip, and no negative speed or duration");
    }
}

float PetBehaviour::Height() const {
    return _skin ? _skin->Height : 1;
}

std::string PetBehaviour::CurrentState() const {
    const BehaviourState* state = _hasTree ? _behaviour.ActiveState() : nullptr;
    return state ? TypeId(typeid(*state)).Name() : "none";
}

void PetBehaviour::OnStart() {
    _behaviour.AddBranch(_behaviour.Adopt(_container->Create<WalkToCenter>()));
    _behaviour.AddBranch(_behaviour.Adopt(_container->Create<PlayAnimationLoop>()));
    // Set last, so that OnUpdate and CurrentState leave the tree alone until both branches are in.
    _hasTree = true;
}

void PetBehaviour::OnUpdate() {
    if (_hasTree) _behaviour.Update();
}

bool WalkToCenter::CanExecute() {
    return _pets.HasReward(_pet);
}

void WalkToCenter::OnExit() {
    if (_move) _move->Stop();
    _move = nullptr;
}

Task<> WalkToCenter::Walk() {
    _move = _navAgent.MoveTo(_centre.Owner());
    _player.Play(_behaviour.Walking());
    co_await Arrival(_move);
    // The walk is over, so OnExit has nothing left to stop.
    _move = nullptr;
    const std::vector<ClipTransition>& clips = _behaviour.IdleWithReward();
    // Has no end of its own: the pet goes on idling until the tree leaves this state.
    for (;;) {
        const ClipState& state = _player.Play(Random::Pick(clips));
        co_await Until([&state] { return !IsPetClipRunning(state); }, MostClipSeconds);
        // Gives up the frame even if a clip counts as finished at once; without it the loop could
        // spin without ever yielding.
        co_await NextFrame();
    }
}

void PlayAnimationLoop::OnExit() {
    _player.Stop();
    if (_move) _move->Stop();
    _move = nullptr;
}

// Plays one randomly picked loop through once, clip by clip, then stops whatever move is left.
Task<> PlayAnimationLoop::PlayLoop() {
    const AnimationsLoop& loop = Random::Pick(_behaviour.Loops());
    for (const ClipMetadata& clip : loop.Clips) {
        const ClipState& state = _player.Play(clip.Clip);
        const bool isHeld = clip.OverrideDuration > 0;
        if (clip.MovingSpeed > 0) MoveWithin(clip);
        if (isHeld)
            co_await Delay(clip.OverrideDuration);
        else
            co_await While([&state] { return IsPetClipRunning(state); });
    }
    if (_move) _move->Stop();
    _move = nullptr;
}

void PlayAnimationLoop::MoveWithin(const ClipMetadata& clip) {
    _navAgent.SetMovingSpeed(clip.MovingSpeed);
    // As far as the clip's speed carries the pet in its set time: 0.5 for 4 seconds gives 2 units.
    // Without a set duration the distance is 0.
    const float distance = clip.MovingSpeed * clip.OverrideDuration;
    const int first = Random::Range(0, Candidates);
    // If no candidate is far enough away, no new move is started and the clip plays all the same.
    if (const std::optional<Vec3> destination =
            PickDestination(_behaviour.Owner().Position(), distance, _area, first, _candidates))
        _move = _navAgent.MoveTo(*destination);
}

// Lays candidates evenly on a circle round the pet, pulls those outside the area back to its edge
// and returns the first that is still the full distance away. In an area of radius 5 round the
// origin, a pet at (4, 0, 0) with distance 2 has a candidate at (6, 0, 0) pulled to (5, 0, 0):
// only 1 away, so it is refused, while (2, 0, 0) will do.
std::optional<Vec3> PlayAnimationLoop::PickDestination(Vec3 from, float distance, const PetAreaData& area, int first,
                                                       std::array<Vec3, Candidates>& buffer) {
    for (int i = 0; i < Candidates; ++i) {
        const float angle = glm::radians(static_cast<float>(i) * 360.f / Candidates);
        Vec3 point{from.x + std::sin(angle) * distance, 0, from.z + std::cos(angle) * distance};
        const Vec3 offset = point - area.Center;
        const float reach = glm::length(offset);
        // Dividing by a reach near zero is avoided; such a point becomes the centre itself.
        if (reach > area.Radius)
            point = area.Center + (reach > PetAreaEpsilon ? offset / reach : Vec3(0)) * area.Radius;
        buffer[static_cast<std::size_t>(i)] = point;
    }
    for (int step = 0; step < Candidates; ++step) {
        // Starts at the random index and wraps round, so each candidate is tried once and the pet
        // doesn't favour one direction.
        const Vec3& point = buffer[static_cast<std::size_t>((first + step) % Candidates)];
        if (glm::length(point - from) >= distance) return point;
    }
    return std::nullopt;
}

// On a pet's template: what its states are made of. `Pets` adds the pet's area and kind before it runs.
class PetInstaller : public Installer {
    void Install(Container& container) override {
        // Each one is taken from the installer's own object, so a pet's states act on that pet's
        // agent and clip player.
        container.BindInstance(Owner().Require<PetBehaviour>());
        container.BindInstance(Owner().Require<INavAgent>());
        container.BindInstance(Owner().Require<IInteractor>());
        container.BindInstance(Owner().Require<ClipPlayer>());
    }

    DESCRIBE(PetInstaller, (Installer));
};
REGISTER(PetInstaller);

} // namespace greenhold::settlement
