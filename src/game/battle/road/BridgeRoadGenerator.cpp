#include "game/battle/road/BridgeRoadGenerator.h"

namespace greenhold::battle {

REGISTER(BridgeRoadGenerator);

} // namespace greenhold::battle
