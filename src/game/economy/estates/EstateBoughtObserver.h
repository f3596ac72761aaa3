#pragma once

#include "game/core/triggers/GameObserver.h"
#include "game/economy/estates/Estate.h"

namespace greenhold {

class GameState;
class LevelEstates;

// Fires once an estate is obtained and no shop covers the settlement.
class EstateBoughtObserver : public GameObserver {
public:
    void Inject(GameState& gameState, LevelEstates& levelEstates);
    bool Tick() const override;
    const Estate& Target() const { return *_target; }

    void Validate() const;

private:
    Ref<GameState> _gameState;
    Ref<LevelEstates> _levelEstates;
    Estate* _target = nullptr;

    DESCRIBE(EstateBoughtObserver, (GameObserver), _target);
};

} // namespace greenhold
