/*
 * Carries out what a worker does in agony, when interrupted, inside a building and at a
 * construction site. A state's coroutine does the walking, playing and working, and its OnExit
 * undoes what may be left of it at any point: a walk, a clip, a tool or a place in a building. The
 * harvester's building and the site's state are read afresh, so a change in either moves the
 * worker on.
 */
#include "game/settlement/survivors/WorkStates.h"

#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/IBuildingWithWorker.h"

namespace greenhold::settlement {
namespace {

constexpr float WorkPerHit = 0.2f;

} // namespace

void WalkingState::OnExit() {
    // Null if no walk was begun; clearing it keeps a second exit from stopping the same walk
    // again.
    if (const Move moving = std::exchange(_moving, nullptr)) moving->Stop();
}

Task<> Agony::Suffer() {
    for (;; co_await NextFrame())
        if (!_animator.IsPlaying()) _animator.PlayAgony();
}

void InterruptAnimation::OnExit() {
    _animator.Stop();
    // CanExecute looks at this list, so clips left in it would bring the state back. Leaving early
    // drops the unplayed ones too.
    _survivor.InterruptAnimationSequence.clear();
    _survivor.InterruptRequest = false;
}

// Takes its own copy of the clips, as OnExit clears the survivor's list.
Task<> InterruptAnimation::Play(std::vector<ClipTransition> clips) {
    for (const ClipTransition& clip : clips) co_await End(_animator.PlayOnce(clip));
}

// A worker called in while he carries a load brings it where it was going first: nobody else would, and whatever waits
// for it would wait for as long as he stays inside.
bool GoToWork::CanExecute() {
    const IBuildingWithWorker* building = _harvester.BuildingWork();
    const DeliveryOrder* order = _harvester.Order().get();
    const bool isCarrying = order && !order->IsUnloadFinished && _harvester.LoadedCount() > 0;
    return building && building->WorkInside() && !isCarrying;
}

void GoToWork::OnExit() {
    // Puts the worker back at height 0 and keeps the rest: (3, 2, 5) becomes (3, 0, 5).
    _survivor.Owner().SetPosition(_survivor.Position() * Vec3(1, 0, 1));
    WalkingState::OnExit();
    // Set only on arrival, so a worker called off on the way does not stop work that he never
    // started.
    if (const auto building = std::exchange(_workingIn, nullptr)) building->StopWorking(_survivor);
}

// It ends if the worker is given to another building, so that the state is entered again.
Task<> GoToWork::Work() {
    const Ref<IBuildingWithWorker> building = _harvester.BuildingWork();
    if (!building) co_return;
    co_await WalkTo(building->Transform());
    // The assignment may have changed during the walk.
    if (building != _harvester.BuildingWork()) co_return;
    _workingIn = building;
    building->StartWorking(_survivor);
    co_await While([this] { return _workingIn == _harvester.BuildingWork(); });
}

// A worker who belongs to a building does not build, even if the work there is not done inside.
bool WorkingOnConstructionSite::CanExecute() {
    return _site.State() == ConstructionState::Construction && !_harvester.BuildingWork();
}

void WorkingOnConstructionSite::OnExit() {
    WalkingState::OnExit();
    _animator.Stop();
    _animator.RemoveTool();
}

Task<> WorkingOnConstructionSite::Build() {
    const Ref view = _site.CurrentSiteView();
    co_await WalkTo(view->Owner());
    const bool isOnTheGround = _site.Target()->Estate->Group() == EstateGroup::CAMPFIRE;
    const Playing hammering = isOnTheGround ? _animator.PlayCraftingOnTheGround() : _animator.PlayCrafting();
    // Progress comes with the blows, not with time: a work time of 1 gives 0.2 a blow, and 0.5
    // gives 0.4. The value is read at each blow, so a new bonus counts from the next one.
    hammering->OnHit(this, [this] {
        _site.Craft(WorkPerHit / _survivor.Soul().WorkTime(WorkType::Construction).ResultValue(), _survivor.Position());
    });
    co_await End(hammering);
}

bool PreparingToConstruct::CanExecute() {
    return _site.State() == ConstructionState::Delivering && !_harvester.BuildingWork();
}

void PreparingToConstruct::OnExit() {
    WalkingState::OnExit();
    _animator.Stop();
}

// Ends after one waiting clip, so that each new entry picks again.
Task<> PreparingToConstruct::Loiter() {
    const Ref view = _site.CurrentSiteView();
    co_await WalkTo(view->Owner());
    co_await End(_animator.PlayWaiting());
}

} // namespace greenhold::settlement
