#pragma once

#include "engine/base/Event.h"
#include "game/battle/BattleEvents.h"

namespace greenhold::battle {

class EnemiesCounterView;

// Counts a run's enemies down as they die, and says when none is left. Made by the state that runs it.
class EnemiesCounter : public Scope {
public:
    EnemiesCounter(EnemiesCounterView* view, int total, EnemyEvents& events);

    int Count() const { return _count; }
    // Stops counting.
    void Clear() { _events.Died.Unsubscribe(this); }

    // Whenever a death leaves none, so more than once if the total was short.
    Event<> Finished;

private:
    void OnEnemyDied();

    EnemiesCounterView* _view;
    EnemyEvents& _events;
    int _count;
};

} // namespace greenhold::battle
