/*
 * Creates a watch on one target estate that asks for the estate and the game state afresh each
 * time it is checked, so it keeps no result of its own.
 */
#include "game/economy/estates/EstateBoughtObserver.h"

#include "engine/di/Container.h"
#include "game/core/startup/GameState.h"
#include "game/economy/estates/LevelEstates.h"

namespace greenhold {

namespace {

struct EstateBought : TriggerWatch {
    EstateBought(const Estate& target, GameState& gameState, LevelEstates& estates)
        : Target(target), State(gameState), Estates(estates) {}
    bool Holds() const override { return Estates.IsObtained(Target) && State.State() == GameStateType::Normal; }

    const Estate& Target;
    GameState& State;
    LevelEstates& Estates;
};

} // namespace

std::unique_ptr<TriggerWatch> EstateBoughtObserver::Watch(Container& scene) const {
    // `std::cref` passes the target by reference, since the watch holds a reference to it.
    return scene.Create<EstateBought>(std::cref(*_target));
}

void EstateBoughtObserver::Validate() const {
    if (!_target) throw Error("it needs a target");
}

REGISTER(EstateBoughtObserver);

} // namespace greenhold
