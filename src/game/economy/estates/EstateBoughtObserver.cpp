#include "game/economy/estates/EstateBoughtObserver.h"

#include "game/core/startup/GameState.h"
#include "game/economy/estates/LevelEstates.h"

namespace greenhold {

void EstateBoughtObserver::Inject(GameState& gameState, LevelEstates& levelEstates) {
    _gameState = gameState;
    _levelEstates = levelEstates;
}

bool EstateBoughtObserver::Tick() const {
    return _levelEstates->IsObtained(*_target) && _gameState->State() == GameStateType::Normal;
}

void EstateBoughtObserver::Validate() const {
    if (!_target) throw Error("it needs a target");
}

REGISTER(EstateBoughtObserver);

} // namespace greenhold
