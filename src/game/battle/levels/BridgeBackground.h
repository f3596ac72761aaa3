#pragma once

#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/battle/road/RoadGeneration.h"

namespace greenhold::battle {

struct BattleBackgroundsData : Asset {
    // Laid under a bridge, so that the gap below it shows ground rather than sky.
    std::vector<TemplateOf<RoadTile>> BridgeBackgroundTiles;

    DESCRIBE(BattleBackgroundsData, (Asset), BridgeBackgroundTiles);
};

// Lays the ground under a bridge road, from its first tile to a tenth beyond its last, each other tile turned round.
// Null without background tiles.
Object* BuildBridgeBackground(const BattleBackgroundsData& data, float firstZ, float lastZ);

} // namespace greenhold::battle
