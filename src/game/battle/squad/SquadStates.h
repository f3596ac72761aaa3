#pragma once

#include "engine/base/Math.h"
#include "engine/flow/StateMachine.h"

namespace greenhold::battle {

class Hero;
class HeroesSquad;
class InputHandler;

// A state of the squad. Each brings a unit that joins while it is current into its look and work.
class SquadState : public StateMachineState {
public:
    explicit SquadState(HeroesSquad& squad) : Squad(squad) {}

    void Enter(std::optional<TypeId>) override {}
    void Exit(TypeId) override {}
    virtual void ApplyEnterToUnit(Hero&) {}

    HeroesSquad& Squad;
};

// Before play: nobody shoots. Leaving it arms every gun for good.
class IdleSquadState : public SquadState {
public:
    using SquadState::SquadState;
    void Exit(TypeId to) override;
};

// The road run: steered by the drag, every hero with a target in the zone fires as its gun allows.
class ShootingRunSquadState : public SquadState {
public:
    using SquadState::SquadState;
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId to) override;
    void Tick() override;
    void FixedTick() override;
    void ApplyEnterToUnit(Hero& hero) override;

    InputHandler* Input = nullptr;
    bool UseAutoAim = false;
};

// Closing in on a firing zone: the squad reaches its place and the container the middle of the road, both in 0.75 s.
class MoveToTargetSquadState : public SquadState {
public:
    static constexpr float Seconds = 0.75f;

    using SquadState::SquadState;
    void Enter(std::optional<TypeId>) override;
    void FixedTick() override;
    void SetTarget(Vec3 position) { _targetPosition = position; }

private:
    Vec3 _targetPosition{0};
    // x: of the units container sideways, y: of the squad forward; units per second.
    Vec2 _speed{0};
};

// The final shooting, standing: every hero aims at the zone's choice, whatever the level's aiming.
class ShootingStandSquadState : public SquadState {
public:
    using SquadState::SquadState;
    void Enter(std::optional<TypeId>) override;
    void Tick() override;
};

// Running off after the win, without a shot.
class VictoryRunSquadState : public SquadState {
public:
    using SquadState::SquadState;
    void Enter(std::optional<TypeId>) override;
    void FixedTick() override;
    void ApplyEnterToUnit(Hero& hero) override;
};

// The squad's machine, with a request for each of its transitions. Owned by the squad.
class SquadStateMachine : public StateMachine {
public:
    explicit SquadStateMachine(HeroesSquad& squad);

    void Idle() { SwitchTo<IdleSquadState>(); }
    void StartShootingRun() { SwitchTo<ShootingRunSquadState>(); }
    void StartShootingStanding() { SwitchTo<ShootingStandSquadState>(); }
    void MoveToTarget(Vec3 position);
    void RunVictory() { SwitchTo<VictoryRunSquadState>(); }
    void JoystickRun();
    void Clear() { StateMachine::Clear(TypeId::Of<IdleSquadState>()); }
    // Every state of the squad's machine is a squad state.
    SquadState* Current() const { return static_cast<SquadState*>(CurrentState()); }

private:
    static States CreateStates(HeroesSquad& squad);
};

} // namespace greenhold::battle
