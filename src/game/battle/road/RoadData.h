#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "game/battle/BattleTypes.h"

namespace greenhold::battle {

class RoadTile;

// Scenery placed beside a level's road.
struct RoadAdditionalItem {
    Vec3 Position{0};
    greenhold::Template* Template = nullptr;

    DESCRIBE(RoadAdditionalItem, (), Position, Template);
};

// A level's road: its look, and the tiles laid end to end along z.
struct RoadData {
    RoadType Type = RoadType::Bridge;
    // Where the first tile begins.
    float Start = 0;
    // +1 or -1: the way along z in which the tiles follow each other.
    int Direction = 1;
    int Count = 0;
    // The tile kinds of the older layout.
    std::vector<BridgeTileType> Tiles;
    std::vector<TemplateOf<RoadTile>> TileItems;
    std::vector<RoadAdditionalItem> AdditionalItems;

    DESCRIBE(RoadData, (), Type, Start, Direction, Count, Tiles, TileItems, AdditionalItems);
};

} // namespace greenhold::battle
