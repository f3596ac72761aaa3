/*
 * Takes one off the total for each death event, shows the new count if there is a view, and raises
 * Finished at zero or below.
 */
#include "game/battle/run/EnemiesCounter.h"

#include "game/battle/ui/Panels.h"

namespace greenhold::battle {

EnemiesCounter::EnemiesCounter(EnemiesCounterView* view, int total, EnemyEvents& events)
    : _view(view), _events(events), _count(total) {
    if (_view) _view->SetMaxCount(total);
    _events.Died.Subscribe(this, &EnemiesCounter::OnEnemyDied);
}

void EnemiesCounter::OnEnemyDied() {
    --_count;
    if (_view) _view->SetTargetCountAnimated(_count);
    if (_count <= 0) Finished.Raise();
}

} // namespace greenhold::battle
