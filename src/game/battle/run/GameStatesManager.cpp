/*
 * Keeps one current phase, forwards the three kinds of tick to it and performs the switches.
 * Initialize indexes the states by their concrete type, and each later switch or lookup goes
 * through that index.
 */
#include "game/battle/run/GameStatesManager.h"

#include "engine/base/Error.h"
#include "game/battle/run/BossFightStates.h"
#include "game/battle/run/ResultStates.h"
#include "game/core/cheats/Cheats.h"

namespace greenhold::battle {

bool GameStatesManager::IsBossFight() const {
    return dynamic_cast<const BossFightState*>(_currentState) != nullptr;
}

void GameStatesManager::Initialize() {
    for (GameState* state : _states) {
        state->Initialize(*this);
        if (!_statesDictionary.emplace(TypeId(typeid(*state)), state).second)
            throw Error("two battle states of the type {}", TypeId(typeid(*state)).Name());
    }
    // A second press would pay the victory twice.
    AddCheat(this, "battle-victory", [this] {
        if (_currentState != &GetState<VictoryState>()) Victory();
    });
    // Comes last, because entering the bootstrap may switch on to any other state, which must
    // already be initialised and indexed.
    SwitchState<BootstrapState>();
}

void GameStatesManager::Tick() {
    if (_currentState) _currentState->Tick();
}

void GameStatesManager::FixedTick() {
    if (_currentState) _currentState->FixedTick();
}

void GameStatesManager::LateTick() {
    if (_currentState) _currentState->LateTick();
}

GameState& GameStatesManager::Find(TypeId type) const {
    const auto found = _statesDictionary.find(type);
    if (found == _statesDictionary.end()) throw Error("the battle has no state {}", type.Name());
    return *found->second;
}

void GameStatesManager::SwitchState(TypeId type) {
    GameState* previous = _currentState;
    GameState& next = Find(type);
    if (previous) previous->Exit(&next);
    // Set before Enter, so that a switch asked from inside it leaves the right state. If B's entry
    // during A to B asks for C, B is exited and C stays current.
    _currentState = &next;
    next.Enter(previous);
    StateChanged.Raise(previous, &next);
}

} // namespace greenhold::battle
