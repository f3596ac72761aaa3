/*
 * Counts the enemies among a level's items and registers the level and its item types.
 */
#include "game/battle/levels/BattleLevelInfo.h"

#include <algorithm>

#include "game/battle/combat/Weapons.h"
#include "game/battle/enemies/EnemyData.h"

namespace greenhold::battle {

int BattleLevelInfo::EnemiesCount() const {
    // Null entries are skipped, and the exact type is compared, so an item of a type derived from
    // EnemyItem would not count.
    return static_cast<int>(
        std::ranges::count_if(Items, [](const auto& item) { return item && typeid(*item) == typeid(EnemyItem); }));
}

std::optional<float> BattleLevelInfo::TryGetSpeedOverride(LevelItemType type) const {
    const float* speed = MovementSpeedOverrides.Find(type);
    return speed ? std::optional(*speed) : std::nullopt;
}

REGISTER(LevelItem);
REGISTER(EnemyItem);
REGISTER(GateItem);
REGISTER(BarrelItem);
REGISTER(FenceItem);
REGISTER(BattleLevelInfo);

} // namespace greenhold::battle
