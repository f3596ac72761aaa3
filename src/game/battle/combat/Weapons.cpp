#include "game/battle/combat/Weapons.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Error.h"

namespace greenhold::battle {

void WeaponStats::Validate() const {
    if (ShootingDelay <= 0) throw Error("shootingDelay must be above 0");
    if (ProjectilePenetration < 1) throw Error("projectilePenetration must be at least 1");
    if (ProjectilesPerShot < 1) throw Error("projectilesPerShot must be at least 1");
    if (ProjectileLifetime <= 0) throw Error("projectileLifetime must be above 0");
}

void WeaponConfig::Validate() const {
    // A flame thrower burns what is in front of it; every other gun fires.
    if (Kind != WeaponType::Flamethrower &&
        !(Templates.DefaultProjectileItems.Projectile && Templates.UpgradeProjectileItems.Projectile))
        throw Error("a {} needs the projectiles of templates.defaultProjectileItems and upgradeProjectileItems",
                    EnumName(Kind));
    if (!SoundInfo.Clip) return;
    // A single shot that outlasts the delay would be cut by the next one.
    if (!SoundInfo.Loop && SoundInfo.Clip->Length() >= Stats.ShootingDelay)
        throw Error("soundInfo.clip lasts {:.2f} s, longer than the shooting delay", SoundInfo.Clip->Length());
    if (SoundInfo.Loop && !SoundInfo.FinishClip) throw Error("a looping shot needs soundInfo.finishClip");
}

REGISTER(WeaponConfig);
REGISTER(EnergyWeaponConfig);
REGISTER(WeaponsCollection);

} // namespace greenhold::battle
