/*
 * Splits a worker's day into states that say whether they apply, run a coroutine and tidy up when
 * left. States that move the actor build on WalkingState, which keeps hold of the walk it began.
 * Building work separates GoToWork from the two site states: the first needs a building, the
 * others need there to be none. The states keep plain references to the survivor, animators,
 * harvester and site, all of which must outlive them.
 */
#pragma once

#include "engine/flow/BehaviourTree.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/SurvivorAnimators.h"

namespace greenhold::settlement {

class ConstructionSite;

// A state that takes its actor somewhere, and stops only its own walk when it is left.
class WalkingState : public BehaviourState {
public:
    explicit WalkingState(INavAgent& navAgent) : _navAgent(navAgent) {}
    // A derived state that overrides this must still call it, as those below do, or its actor
    // walks on after the state is left.
    void OnExit() override;

protected:
    // To an object or to a point.
    template <class Target>
    PolledWait WalkTo(const Target& target) {
        // The move is stored before anyone waits for it, so OnExit can stop it halfway.
        return Arrival(_moving = _navAgent.MoveTo(target));
    }

private:
    INavAgent& _navAgent;
    // Null before the first walk and after each exit; a finished walk stays here until then.
    Move _moving;
};

// Has no action of its own. In the usual tree it guards the branches beneath it, so a worker in
// poor health gets only what stands outside them.
class IsGoodHealthCondition : public BehaviourState {
public:
    explicit IsGoodHealthCondition(InGameSurvivor& survivor) : _survivor(survivor) {}
    bool CanExecute() override { return _survivor.IsInGoodHealth(); }

private:
    InGameSurvivor& _survivor;
};

// Has no end of its own: Suffer loops until the state is left, and OnExit then silences the clip.
class Agony : public BehaviourState {
public:
    Agony(InGameSurvivor& survivor, InterruptsAnimator& animator) : _survivor(survivor), _animator(animator) {}
    bool CanExecute() override { return _survivor.IsAgony; }
    void Execute() override {
        StartCoroutineInState([this] { return Suffer(); });
    }
    void OnExit() override { _animator.Stop(); }

private:
    Task<> Suffer();

    InGameSurvivor& _survivor;
    InterruptsAnimator& _animator;
};

// Plays the clips that another feature has handed to the survivor.
class InterruptAnimation : public BehaviourState {
public:
    InterruptAnimation(InGameSurvivor& survivor, InterruptsAnimator& animator)
        : _survivor(survivor), _animator(animator) {}
    // Clips in the list are the whole condition; InterruptRequest is not looked at here, only
    // reset on exit.
    bool CanExecute() override { return !_survivor.InterruptAnimationSequence.empty(); }
    void Execute() override {
        StartCoroutineInState([this] { return Play(_survivor.InterruptAnimationSequence); });
    }
    void OnExit() override;

private:
    Task<> Play(std::vector<ClipTransition> clips);

    InGameSurvivor& _survivor;
    InterruptsAnimator& _animator;
};

// Walks into the building that the worker is assigned to, and stays.
class GoToWork : public WalkingState {
public:
    GoToWork(INavAgent& navAgent, InGameSurvivor& survivor, IHarvester& harvester)
        : WalkingState(navAgent), _survivor(survivor), _harvester(harvester) {}
    // Needs a building whose work is done inside, and no load still to be delivered. An order with
    // nothing loaded yet does not hold the worker back.
    bool CanExecute() override;
    void Execute() override {
        StartCoroutineInState([this] { return Work(); });
    }
    void OnExit() override;

private:
    Task<> Work();

    InGameSurvivor& _survivor;
    IHarvester& _harvester;
    // Where StartWorking has been called and StopWorking is still owed; null during the walk
    // there.
    Ref<IBuildingWithWorker> _workingIn;
};

// Hammers at a site in its Construction state. The blows of the clip drive the progress, so
// stopping the clip stops the work.
class WorkingOnConstructionSite : public WalkingState {
public:
    WorkingOnConstructionSite(INavAgent& navAgent, ConstructionSite& site, BuilderAnimator& animator,
                              InGameSurvivor& survivor, IHarvester& harvester)
        : WalkingState(navAgent), _site(site), _animator(animator), _survivor(survivor), _harvester(harvester) {}
    bool CanExecute() override;
    void Execute() override {
        StartCoroutineInState([this] { return Build(); });
    }
    // Besides the walk and the clip it must put away the tool, which the crafting clips put into
    // the worker's hand.
    void OnExit() override;

private:
    Task<> Build();

    ConstructionSite& _site;
    BuilderAnimator& _animator;
    InGameSurvivor& _survivor;
    IHarvester& _harvester;
};

// Stands about at a site that still lacks supplies.
class PreparingToConstruct : public WalkingState {
public:
    PreparingToConstruct(INavAgent& navAgent, ConstructionSite& site, BuilderAnimator& animator, IHarvester& harvester)
        : WalkingState(navAgent), _site(site), _animator(animator), _harvester(harvester) {}
    // Applies in the Delivering state alone, so it never competes with WorkingOnConstructionSite
    // for the same site.
    bool CanExecute() override;
    void Execute() override {
        StartCoroutineInState([this] { return Loiter(); });
    }
    void OnExit() override;

private:
    Task<> Loiter();

    ConstructionSite& _site;
    BuilderAnimator& _animator;
    IHarvester& _harvester;
};

} // namespace greenhold::settlement
