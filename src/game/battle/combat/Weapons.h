#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleTypes.h"

namespace greenhold {
class AudioClip;
class TemporaryActivePoolItem;
} // namespace greenhold

namespace greenhold::battle {

class Projectile;
class TemporaryActiveEffect;

// The numbers of one gun.
struct WeaponStats {
    // Of one projectile.
    int Damage = 0;
    float CriticalProbability = 0;
    float CriticalMultiplier = 1;
    // Seconds between shots; also the tick of a flame thrower.
    float ShootingDelay = 1;
    // The random spread of a single shot, or the width of a fan, in degrees.
    int ShootingSpreadAngle = 0;
    // Seconds of flight; at the projectiles' speed of 30 this is also the gun's range.
    float ProjectileLifetime = 1;
    // How many different targets one projectile damages.
    int ProjectilePenetration = 1;
    int ProjectilesPerShot = 1;
    // 0 is no blast.
    float AoeRadius = 0;
    // The share of the damage that the blast deals.
    float AoeDamage = 0;
    // Not read by the shooting, whose range follows from the lifetime.
    float AttackRange = 0;
    float PushMultiplier = 1;

    void Validate() const;
    DESCRIBE(WeaponStats, (), Damage, CriticalProbability, CriticalMultiplier, ShootingDelay, ShootingSpreadAngle,
             ProjectileLifetime, ProjectilePenetration, ProjectilesPerShot, AoeRadius, AoeDamage, AttackRange,
             PushMultiplier);
};

struct ProjectileItems {
    TemplateOf<Projectile> Projectile;
    TemplateOf<TemporaryActiveEffect> MuzzleEffect;
    TemplateOf<TemporaryActivePoolItem> HitEffect;

    DESCRIBE(ProjectileItems, (), Projectile, MuzzleEffect, HitEffect);
};

struct WeaponTemplates {
    ProjectileItems DefaultProjectileItems;
    // Once the hero's upgrade in the battle is complete.
    ProjectileItems UpgradeProjectileItems;
    // The gun's model.
    Template* Weapon = nullptr;
    // Shown on a barrel that gives this gun.
    Template* BarrelPresentation = nullptr;

    DESCRIBE(WeaponTemplates, (), DefaultProjectileItems, UpgradeProjectileItems, Weapon, BarrelPresentation);
};

// The sound of a gun's shot; an automatic one loops while it fires, and closes with its finishing clip.
struct ShootingAudioClipInfo {
    bool Loop = false;
    const AudioClip* Clip = nullptr;
    const AudioClip* FinishClip = nullptr;
    float Volume = 1;

    DESCRIBE(ShootingAudioClipInfo, (), Loop, Clip, FinishClip, Volume);
};

// A kind of gun: its numbers, its look and how it aims.
struct WeaponConfig : Asset {
    // Called so because an asset's `type` is the name of its class.
    WeaponType Kind = WeaponType::Gun;
    TrajectoryType Trajectory = TrajectoryType::Default;
    ShootingAiming Aiming = ShootingAiming::Inherit;
    // Only heroes whose gun animates take part in the squad's shooting.
    bool CanAnimate = true;
    WeaponStats Stats;
    WeaponTemplates Templates;
    ShootingAudioClipInfo SoundInfo;

    void Validate() const;
    DESCRIBE(WeaponConfig, (Asset), Kind, Trajectory, Aiming, CanAnimate, Stats, Templates, SoundInfo);
};

// A gun whose projectiles weave from side to side.
struct EnergyWeaponConfig : WeaponConfig {
    float ForwardSpeed = 30;
    float SideSpeed = 1;
    // Half the width of the weave.
    float SideMultiplier = 0.5f;

    DESCRIBE(EnergyWeaponConfig, (WeaponConfig), ForwardSpeed, SideSpeed, SideMultiplier);
};

struct WeaponsCollection : Asset {
    int Count() const { return static_cast<int>(Weapons.size()); }
    WeaponConfig& operator[](int index) const { return *Weapons.at(index); }

    std::vector<WeaponConfig*> Weapons;

    DESCRIBE(WeaponsCollection, (Asset), Weapons);
};

} // namespace greenhold::battle
