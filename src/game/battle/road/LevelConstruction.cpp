/*
 * Turns an item placed by hand in an editor scene into a plain spawn record that stands at height
 * zero.
 */
#include "game/battle/road/LevelConstruction.h"

namespace greenhold::battle::construction {

REGISTER(LevelSpawnData);
REGISTER(LevelsCollection);
REGISTER(ConstructionItem);
REGISTER(ConstructionBarrel);

LevelSpawnItem ConstructionItem::ToSpawnItem() const {
    Vec3 position = Owner().Position();
    position.y = 0;
    // Filled by position, so the order has to follow the fields of LevelSpawnItem.
    return {position, Type, EnemyData, BarrelReward, Weapon, Hero, Gates, Fence};
}

} // namespace greenhold::battle::construction
