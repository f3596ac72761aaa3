#pragma once

#include "game/settlement/survivors/WorkStates.h"

namespace greenhold::settlement {

class BuildingDistributor;
class CentralBuilding;
class MessageBubblesActivator;

// Cowers and calls for help.
class Scaring : public BehaviourState {
public:
    Scaring(InGameSurvivor& survivor, InterruptsAnimator& animator, VFXFactory& vfxFactory)
        : _survivor(survivor), _animator(animator), _vfxFactory(vfxFactory), _helpRest(&survivor) {}
    bool CanExecute() override { return _survivor.Scared.Value(); }
    void Execute() override {
        StartCoroutineInState([this] { return Cower(); });
    }
    void OnExit() override { _animator.Stop(); }

private:
    Task<> Cower();

    InGameSurvivor& _survivor;
    InterruptsAnimator& _animator;
    VFXFactory& _vfxFactory;
    // A call for help is not repeated for a while, even by a survivor that stopped cowering and started again; the
    // rest is the survivor's, as leaving the state ends the state's work.
    bool _isHelpResting = false;
    Scope _helpRest;
};

// What the two ways of resting share: the chatter, and standing straight again afterwards.
class RestingState : public WalkingState {
public:
    RestingState(INavAgent& navAgent, InGameSurvivor& survivor, SurvivorWalkingAnimator& animator);
    void Execute() override {
        StartCoroutineInState([this] { return Rest(); });
    }
    void OnExit() override;

protected:
    virtual Task<> Rest() = 0;
    Object& SkinObject() const { return _survivor.SkinController().CurrentSkin()->Owner(); }

    InGameSurvivor& _survivor;
    SurvivorWalkingAnimator& _animator;
    MessageBubblesActivator& _bubbles;
};

class RestingNearCentralBuilding : public RestingState {
public:
    RestingNearCentralBuilding(INavAgent& navAgent, InGameSurvivor& survivor, SurvivorWalkingAnimator& animator,
                               CentralBuilding& centralBuilding)
        : RestingState(navAgent, survivor, animator), _centralBuilding(centralBuilding) {}
    bool CanExecute() override { return true; }
    void OnExit() override {
        _hasArrived = false;
        RestingState::OnExit();
    }
    // At the building, rather than still on the way there.
    bool HasArrived() const { return _hasArrived; }

private:
    Task<> Rest() override;

    CentralBuilding& _centralBuilding;
    bool _hasArrived = false;
};

// On a skin: its own way of resting at its building, in place of the usual one.
class RestActionOverride : public Component {
public:
    // Goes on until `rest` is cancelled.
    virtual Task<> Execute(Scope* rest, Ref<SurvivorWalkingAnimator> animator) = 0;
    virtual void Exit() {}

private:
    DESCRIBE(RestActionOverride, (Component));
};

class RestingNearSpecializationBuilding : public RestingState {
public:
    RestingNearSpecializationBuilding(INavAgent& navAgent, InGameSurvivor& survivor, SurvivorWalkingAnimator& animator,
                                      BuildingDistributor& distributor)
        : RestingState(navAgent, survivor, animator), _distributor(distributor) {}
    bool CanExecute() override;
    void OnExit() override;

private:
    Task<> Rest() override;

    BuildingDistributor& _distributor;
    Ref<RestActionOverride> _overrideAction;
};

} // namespace greenhold::settlement
