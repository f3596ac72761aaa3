#include "game/battle/lineup/SquadBuilder.h"

namespace greenhold::battle {

REGISTER(SquadBuildingPanel);

} // namespace greenhold::battle
