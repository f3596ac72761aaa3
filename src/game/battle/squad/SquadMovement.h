#pragma once

#include "game/battle/BattleTypes.h"

namespace greenhold::battle {

// How the squad runs along the road.
class SquadMovement {
public:
    static constexpr float ForwardSpeed = 8.5f;
    static constexpr float BackwardSpeed = 4.75f;

    // The squad's run speed, slower while it runs backward.
    static float MoveSpeed() { return Direction() == SquadRunDirection::Backward ? BackwardSpeed : ForwardSpeed; }
    static void SetMoveDirection(SquadRunDirection direction) { Direction() = direction; }

private:
    static SquadRunDirection& Direction() {
        static SquadRunDirection direction = SquadRunDirection::Forward;
        return direction;
    }
};

} // namespace greenhold::battle
