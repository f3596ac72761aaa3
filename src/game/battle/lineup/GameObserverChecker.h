#pragma once

#include <set>

#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold::battle {

// Tells whether a settlement trigger has fired, from the saved set: the battle runs none of them. Owned by the battle's
// context.
class GameObserverChecker : public Service {
public:
    explicit GameObserverChecker(ISaveLoad& saves)
        : _happened(saves.Load("Happened", std::set<int>(), SaveGroup::Observers)) {}

    bool IsHappened(const GameObserver& observer) const { return _happened.contains(observer.Id); }

private:
    std::set<int> _happened;
};

} // namespace greenhold::battle
