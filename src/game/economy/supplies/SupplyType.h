/*
 * Defines the supplies, the map type for amounts of them, and compile-time helpers that sort them
 * into groups.
 */
#pragma once

#include "engine/base/Describe.h"
#include "engine/base/OrderedMap.h"

namespace greenhold {

// The names are also save keys and formula arguments.
enum class SupplyType {
    Undefined = 0,
    Wood = 1,
    Rocks = 2,
    Iron = 3,
    WoodPlanks = 4,
    DirtyWater = 5,
    Water = 6,
    PurificatedWater = 7,
    Caps = 8,
    Gems = 9,
    Tickets = 10,
    DevoCrystal = 11,
    DevoCola = 12,
    Bricks = 13,
};
// A new supply has to be added here too, as the macro sees only the names it is given.
DESCRIBE_ENUM(SupplyType, Undefined, Wood, Rocks, Iron, WoodPlanks, DirtyWater, Water, PurificatedWater, Caps, Gems,
              Tickets, DevoCrystal, DevoCola, Bricks);

using SuppliesAmountSDictionary = OrderedMap<SupplyType, int>;

namespace SuppliesUtils {

constexpr bool IsBasicSupply(SupplyType type) {
    // Relies on the numbering: Wood, Rocks and Iron must stay next to each other, with nothing
    // else between 1 and 3.
    return type >= SupplyType::Wood && type <= SupplyType::Iron;
}
constexpr bool IsProcessedSupply(SupplyType type) {
    return type == SupplyType::WoodPlanks || type == SupplyType::Bricks;
}
constexpr bool IsSpecialSupply(SupplyType type) {
    return type == SupplyType::Gems;
}

constexpr SupplyType GetBasicSupplyByProcessed(SupplyType type) {
    if (type == SupplyType::WoodPlanks) return SupplyType::Wood;
    // Planks give Wood and Bricks give Rocks; a type that isn't processed comes back unchanged, so
    // Iron gives Iron.
    return type == SupplyType::Bricks ? SupplyType::Rocks : type;
}

} // namespace SuppliesUtils
} // namespace greenhold
