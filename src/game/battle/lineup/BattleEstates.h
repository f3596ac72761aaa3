#pragma once

#include <set>
#include <vector>

#include "engine/di/Context.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

class GameObserver;
struct EstatesTable;

namespace battle {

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

// Makes the estates of the current location, with what the player owns of them, known in a battle, so that the
// squad's power counts the settlement's buildings.
class BattleEstatesInstaller : public Installer {
public:
    // One table per location, in location order; a location past the last uses the last.
    static const EstatesTable& TableOf(const std::vector<EstatesTable*>& tables, int completedLocations);

    void Install(Container& container) override;
    void Validate() const;

private:
    std::vector<EstatesTable*> _tables;

    DESCRIBE(BattleEstatesInstaller, (Installer), _tables);
};

} // namespace battle
} // namespace greenhold
