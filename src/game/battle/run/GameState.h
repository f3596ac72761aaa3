#pragma once

#include "engine/base/Scope.h"

namespace greenhold {
class ScenesSwitcher;
}

namespace greenhold::battle {

class GameStatesManager;

// One phase of a battle. The states are services of the battle's context and live as long as the scene; each is
// entered at most once per battle, so none of them resets itself.
class GameState : public Service {
public:
    // A phase may leave the battle.
    void Inject(ScenesSwitcher& scenes) { Scenes = &scenes; }
    virtual void Initialize(GameStatesManager& manager) { Manager = &manager; }
    // `from` is null for the first state.
    virtual void Enter(GameState* from) = 0;
    virtual void Exit(GameState* to) = 0;
    virtual void Tick() {}
    virtual void FixedTick() {}
    virtual void LateTick() {}

protected:
    GameStatesManager* Manager = nullptr;
    ScenesSwitcher* Scenes = nullptr;
};

} // namespace greenhold::battle
