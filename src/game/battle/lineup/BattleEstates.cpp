/*
 * Binds the estates, their saves and the battle power into a battle's container. The location's
 * table is picked once, during installation, with the number of completed levels as its index, so
 * ScenesSwitcher must be resolvable by then.
 */
#include "game/battle/lineup/BattleEstates.h"

#include "game/campaign/heroes/BattlePower.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/estates/LevelEstates.h"

namespace greenhold::battle {

REGISTER(BattleEstatesInstaller);

// Needs a list that is not empty and holds no null, which is what Validate demands. With three
// tables, 0 gives the first and 5 gives the third.
const EstatesTable& BattleEstatesInstaller::TableOf(const std::vector<EstatesTable*>& tables, int completedLocations) {
    return *tables[Clamp(completedLocations, 0, static_cast<int>(tables.size()) - 1)];
}

void BattleEstatesInstaller::Install(Container& container) {
    container.Bind<LevelEstates>().WithOrder(-100000);
    container.Bind<BattlePower>().NonLazy();
    container.BindInstance(TableOf(_tables, container.Resolve<ScenesSwitcher>().CompletedLevels()));
    container.Bind<LevelEstatesSaves>();
    BindSavesExecutionOrder<LevelEstatesSaves>(container, -100000);
}

void BattleEstatesInstaller::Validate() const {
    if (_tables.empty()) throw Error("it needs the estates table of at least one location");
    for (const EstatesTable* table : _tables)
        if (!table) throw Error("a location's estates table is missing");
}

} // namespace greenhold::battle
