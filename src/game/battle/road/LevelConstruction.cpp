#include "game/battle/road/LevelConstruction.h"

#include "game/battle/road/AssetsCollection.h"

namespace greenhold::battle {

REGISTER(AssetsCollection);

namespace construction {

REGISTER(LevelSpawnData);
REGISTER(LevelsCollection);
REGISTER(ConstructionItem);
REGISTER(ConstructionBarrel);

LevelSpawnItem ConstructionItem::ToSpawnItem() const {
    Vec3 position = Owner().Position();
    position.y = 0;
    return {position, Type, EnemyData, BarrelReward, Weapon, Hero, Gates, Fence};
}

} // namespace construction
} // namespace greenhold::battle
