#include "game/core/startup/GameState.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/estates/Estate.h"

namespace greenhold {
namespace {

// Fires once an estate is obtained and no shop covers the settlement.
class EstateBoughtObserver : public GameObserver {
public:
    void Inject(GameState& gameState) { _gameState = gameState; }

    void Tick() override {
        if (_target->IsObtained && _gameState->State() == GameStateType::Normal) Shoot();
    }
    void Validate() const {
        if (!_target) throw Error("it needs a target");
    }

private:
    Ref<GameState> _gameState;
    Estate* _target = nullptr;

    DESCRIBE(EstateBoughtObserver, (GameObserver), _target);
};

REGISTER(EstateBoughtObserver);

} // namespace
} // namespace greenhold
