#include "game/battle/run/BossFightStates.h"

#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

void BossFightState::Enter(GameState*) {
    if (HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr)
        squad->Lost.Subscribe(this, [this] { Manager->GameOver(); });
}

void BossFightState::Tick() {
    TickSquad(_heroes);
}

void BossFightState::Exit(GameState*) {
    if (HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr) squad->Lost.Unsubscribe(this);
}

} // namespace greenhold::battle
