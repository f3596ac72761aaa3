/*
 * Loads the fired ids once at initialization and answers later questions from that copy; before
 * that, no trigger counts as fired.
 */
#include "game/battle/lineup/GameObserverChecker.h"

#include "game/core/triggers/GameObserver.h"

namespace greenhold::battle {

void GameObserverChecker::Initialize() {
    _happenedList = _saveLoad.Load("Happened", std::set<int>(), SaveGroup::Observers);
}

bool GameObserverChecker::IsHappened(const GameObserver& trigger) const {
    return _happenedList.contains(trigger.Id);
}

} // namespace greenhold::battle
