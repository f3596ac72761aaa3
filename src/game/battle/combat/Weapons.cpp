#include "game/battle/combat/Weapons.h"

#include "engine/base/Error.h"

namespace greenhold::battle {

void WeaponStats::Validate() const {
    if (ShootingDelay <= 0) throw Error("shootingDelay must be above 0");
    if (ProjectilePenetration < 1) throw Error("projectilePenetration must be at least 1");
    if (ProjectilesPerShot < 1) throw Error("projectilesPerShot must be at least 1");
    if (ProjectileLifetime <= 0) throw Error("projectileLifetime must be above 0");
}

REGISTER(WeaponConfig);
REGISTER(WeaponsCollection);

} // namespace greenhold::battle
