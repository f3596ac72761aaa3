#pragma once

#include "engine/base/Describe.h"

namespace greenhold::settlement {

// Flags: a kind of survivor has several, and a building or an order asks for one.
enum class WorkType {
    None = 0,
    GatheringWood = 1,
    GatheringRocks = 2,
    GatheringIron = 4,
    GatheringWater = 8,
    Sawmill = 16,
    Brickmill = 32,
    Delivering = 0x10000,
    FullHarvester = 0x1000F,
    Construction = 0x20000,
    WatchTower = 0x40000,
    Catapult = 0x80000,
    All = -1,
};
DESCRIBE_ENUM(WorkType, None, GatheringWood, GatheringRocks, GatheringIron, GatheringWater, Sawmill, Brickmill,
              Delivering, FullHarvester, Construction, WatchTower, Catapult, All);

} // namespace greenhold::settlement
