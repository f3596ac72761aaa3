#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "game/battle/BattleTypes.h"

namespace greenhold::battle {

class InputHandler;

// The squad's own machine: running, shooting, the victory run.
class SquadStateMachine {
public:
    void Tick() {}
    void FixedTick() {}
    void RunVictory() {}
    void StartShootingRun() {}
};

class SquadMovement {
public:
    void SetMoveDirection(SquadRunDirection) {}
    void MultiplySpeed(int) {}
};

// The player's heroes in formation. Made by the heroes factory.
class HeroesSquad : public Component {
public:
    bool IsAlive() const { return false; }
    void Activate() {}
    void StartShooting(InputHandler&, bool) {}
    SquadStateMachine& StateMachine() { return _stateMachine; }
    SquadMovement& Movement() { return _movement; }

    // No hero of the squad is left.
    Event<> Lost;

private:
    SquadStateMachine _stateMachine;
    SquadMovement _movement;

    DESCRIBE(HeroesSquad, (Component));
};

} // namespace greenhold::battle
