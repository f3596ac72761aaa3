#pragma once

#include <array>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/flow/BehaviourTree.h"
#include "game/settlement/actors/NavAgent.h"

namespace greenhold {
class Container;
}

namespace greenhold::settlement {

class CentralBuilding;
class Pets;
struct Skin;
struct Pet;
struct PetAreaData;

// One clip of a pet's idle loop: held for `OverrideDuration` seconds when that is above 0, else played to its end; a
// `MovingSpeed` above 0 walks the pet the while.
struct ClipMetadata {
    ClipTransition Clip;
    float MovingSpeed = 0;
    float OverrideDuration = 0;

    DESCRIBE(ClipMetadata, (), Clip, MovingSpeed, OverrideDuration);
};

struct AnimationsLoop {
    std::vector<ClipMetadata> Clips;

    DESCRIBE(AnimationsLoop, (), Clips);
};

// A pet's mind: it plays loops of clips in its area, and while it has a reward on offer it walks to the central
// building and waits there. Placed by `Pets`, which gives its context the pet's area and kind.
class PetBehaviour : public Component {
public:
    void Inject(Container& container) { _container = &container; }
    void Validate() const;

    const std::vector<AnimationsLoop>& Loops() const { return _loops; }
    const ClipTransition& Walking() const { return _walking; }
    const std::vector<ClipTransition>& IdleWithReward() const { return _idleWithReward; }
    // Of its skin, to hang the reward over it.
    float Height() const;
    // The type name of the tree's active state, or "none".
    std::string CurrentState() const;

private:
    void OnStart() override;
    void OnUpdate() override;

    std::vector<AnimationsLoop> _loops;
    ClipTransition _walking;
    std::vector<ClipTransition> _idleWithReward;
    Ref<settlement::Skin> _skin;

    Container* _container = nullptr;
    BehaviourTree _behaviour;
    bool _hasTree = false;

    DESCRIBE(PetBehaviour, (Component), _loops, _walking, _idleWithReward, _skin);
};

// While its reward is on offer: to the central building, and its reward clips there.
class WalkToCenter : public BehaviourState {
public:
    static constexpr float MostClipSeconds = 3;

    WalkToCenter(INavAgent& navAgent, ClipPlayer& player, CentralBuilding& centre, const Pet& pet,
                 PetBehaviour& behaviour, Pets& pets)
        : _navAgent(navAgent), _player(player), _centre(centre), _pet(pet), _behaviour(behaviour), _pets(pets) {}

    bool CanExecute() override;
    void Execute() override {
        StartCoroutineInState([this] { return Walk(); });
    }
    void OnExit() override;

private:
    Task<> Walk();

    INavAgent& _navAgent;
    ClipPlayer& _player;
    CentralBuilding& _centre;
    const Pet& _pet;
    PetBehaviour& _behaviour;
    Pets& _pets;
    Move _move;
};

// Idle: one of its loops at random, clip after clip, some of them walking it to points of its area.
class PlayAnimationLoop : public BehaviourState {
public:
    static constexpr int Candidates = 8;

    PlayAnimationLoop(PetBehaviour& behaviour, INavAgent& navAgent, ClipPlayer& player, const PetAreaData& area)
        : _behaviour(behaviour), _navAgent(navAgent), _player(player), _area(area) {}

    bool CanExecute() override { return true; }
    void Execute() override {
        StartCoroutineInState([this] { return PlayLoop(); });
    }
    void OnExit() override;

    // Where a walk of `distance` from `from` may go within the area, from the first candidate on, going round; none
    // when no candidate lies that far.
    static std::optional<Vec3> PickDestination(Vec3 from, float distance, const PetAreaData& area, int first,
                                               std::array<Vec3, Candidates>& buffer);

private:
    Task<> PlayLoop();
    void MoveWithin(const ClipMetadata& clip);

    PetBehaviour& _behaviour;
    INavAgent& _navAgent;
    ClipPlayer& _player;
    const PetAreaData& _area;
    std::array<Vec3, Candidates> _candidates{};
    Move _move;
};

} // namespace greenhold::settlement
