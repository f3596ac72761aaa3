#pragma once

#include <set>

#include "engine/di/Context.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {
class GameObserver;
}

namespace greenhold::battle {

// Tells whether a settlement trigger has fired, from the saved set of fired ids, so that a battle can read it without
// loading or ticking any trigger. The set is read once: a trigger that fires later is not seen. Owned by the battle
// scene's context.
class GameObserverChecker : public Service, public IInitializable {
public:
    explicit GameObserverChecker(ISaveLoad& saveLoad) : _saveLoad(saveLoad) {}

    void Initialize() override;
    bool IsHappened(const GameObserver& trigger) const;

private:
    ISaveLoad& _saveLoad;
    std::set<int> _happenedList;
};

} // namespace greenhold::battle
