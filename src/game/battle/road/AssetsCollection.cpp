#include "game/battle/road/AssetsCollection.h"

#include "game/battle/lineup/SquadBuildingPanel.h"

namespace greenhold::battle {

REGISTER(AssetsCollection);

} // namespace greenhold::battle
