#include "game/economy/estates/EstateBoughtObserver.h"

#include "game/core/startup/GameState.h"

namespace greenhold {

void EstateBoughtObserver::Inject(GameState& gameState) {
    _gameState = gameState;
}

void EstateBoughtObserver::Tick() {
    if (_target->IsObtained && _gameState->State() == GameStateType::Normal) Shoot();
}

void EstateBoughtObserver::Validate() const {
    if (!_target) throw Error("it needs a target");
}

REGISTER(EstateBoughtObserver);

} // namespace greenhold
