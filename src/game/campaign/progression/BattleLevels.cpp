/*
 * Registers the campaign's level assets and rejects content that the level arithmetic could not
 * index.
 */
#include "game/campaign/progression/BattleLevels.h"

namespace greenhold {

REGISTER(CampaignLevel);
REGISTER(InfinityArenaLevelsCollection);
REGISTER(BattleLevelsCollection);
REGISTER(BattleLevelsGroups);

void InfinityArenaLevelsCollection::Validate() const {
    if (ArenaFightLevels.empty() || LoopLevels.empty()) throw Error("it needs an arena level and a loop level");
}

void BattleLevelsCollection::Validate() const {
    // The start is a 1-based number, so an empty collection fails for every value.
    if (_loopLevelsStartLevel < 1 || _loopLevelsStartLevel > Count())
        throw Error("the loop must start at one of its levels");
}

void BattleLevelsGroups::Validate() const {
    if (Locations.empty()) throw Error("it needs a location");
}

} // namespace greenhold
