#pragma once

#include "engine/base/Scope.h"

namespace greenhold::battle {

// Runs the battle's game states. Owned by the battle scene's context.
class GameStatesManager : public Service {
public:
    virtual ~GameStatesManager() = default;
    virtual void StartFinalShooting() {}
    virtual void PreVictory() {}
};

} // namespace greenhold::battle
