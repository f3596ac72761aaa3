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

// The work of a building that content adds (a mill's) is named in `kinds/work-types`, and takes one of the flags
// that the code leaves free: 64 to 32768, then 2^20 to 2^30.
template <>
struct greenhold::OpenEnum<greenhold::settlement::WorkType> {
    static constexpr std::string_view Folder = "kinds/work-types";
    static constexpr settlement::WorkType ValueAt(int index) {
        constexpr int belowDelivering = 10;
        if (index < 0 || index >= belowDelivering + 11) throw Error("content adds more than 21 work types");
        return static_cast<settlement::WorkType>(index < belowDelivering ? 64 << index
                                                                         : 1 << (20 + index - belowDelivering));
    }
};
