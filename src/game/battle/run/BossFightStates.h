#pragma once

#include "game/battle/run/GameState.h"

namespace greenhold::battle {

class HeroesFactory;

// The squad walks onto the arena at the end of the road. The arena and its boss come with their own part of the
// battle; until then the walk is not made and the state waits for the arena's trigger.
class PrepareBossFightState : public GameState {
public:
    void Enter(GameState*) override {}
    void Exit(GameState*) override {}
};

// The fight in the arena. Until the arena's boss exists, only the loss of the squad ends it.
class BossFightState : public GameState {
public:
    explicit BossFightState(HeroesFactory* heroes) : _heroes(heroes) {}

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override;

private:
    HeroesFactory* _heroes;
};

} // namespace greenhold::battle
