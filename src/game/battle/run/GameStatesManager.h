#pragma once

#include <map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Resolver.h"
#include "engine/base/TypeId.h"
#include "engine/di/Lifecycle.h"
#include "game/battle/BattlePhases.h"
#include "game/battle/run/GameState.h"

namespace greenhold::battle {

class BootstrapState;
class MenuState;
class SquadBuildingState;
class PreGameplayState;
class GameplayState;
class FinalShootingState;
class WaitForVictoryState;
class PreVictoryState;
class VictoryState;
class OpenChestState;
class GameOverState;
class PrepareBossFightState;
class BossFightState;

// Runs a battle from its first frame to the scene's end: owns the phase that is current, drives it, and switches on the
// requests of the states, the battle's objects and its buttons. Its phases are every `GameState` that the battle's
// context binds, so a new phase is one binding. Owned by the battle's context.
class GameStatesManager : public Service,
                          public IInitializable,
                          public ITickable,
                          public IFixedTickable,
                          public ILateTickable,
                          public IBattlePhases {
public:
    explicit GameStatesManager(All<GameState> states) : _states(std::move(states)) {}
    ~GameStatesManager() override = default;

    // Enters the bootstrap, whose own entry already moves on.
    void Initialize() override;
    void Tick() override;
    void FixedTick() override;
    void LateTick() override;

    // May be asked from inside a state's `Enter`: the new switch runs to its end first, so listeners hear the inner
    // change before the outer one. Throws for a state that is not registered, and then nothing changes.
    template <class State>
    void SwitchState() {
        SwitchState(TypeId::Of<State>());
    }
    template <class State>
    State& GetState() const {
        return static_cast<State&>(Find(TypeId::Of<State>()));
    }
    GameState* CurrentState() const { return _currentState; }
    bool IsBossFight() const override;

    void ToSquadBuilding() { SwitchState<SquadBuildingState>(); }
    void ToMenu() { SwitchState<MenuState>(); }
    void PreGame() { SwitchState<PreGameplayState>(); }
    void StartGame() { SwitchState<GameplayState>(); }
    // The two requests of the battle's objects, which a test may stand in for.
    void StartFinalShooting() override { SwitchState<FinalShootingState>(); }
    void PreVictory() override { SwitchState<PreVictoryState>(); }
    void Victory() { SwitchState<VictoryState>(); }
    void WaitForVictory() { SwitchState<WaitForVictoryState>(); }
    void OpenChest() { SwitchState<OpenChestState>(); }
    void GameOver() { SwitchState<GameOverState>(); }
    void PrepareBossFight() { SwitchState<PrepareBossFightState>(); }
    void StartBossFight() { SwitchState<BossFightState>(); }

    // With the state left (null for the first) and the one entered.
    Event<GameState*, GameState*> StateChanged;

private:
    void SwitchState(TypeId type);
    GameState& Find(TypeId type) const;

    std::vector<GameState*> _states;
    GameState* _currentState = nullptr;
    std::map<TypeId, GameState*> _statesDictionary;
};

} // namespace greenhold::battle
