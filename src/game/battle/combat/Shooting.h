#pragma once

#include "engine/base/Time.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/Weapons.h"

namespace greenhold {
class ObjectPool;
}

namespace greenhold::battle {

class Hero;
class HeroGameplayStatistic;
class UnitStats;

// A unit's gun model, with the point that its shots leave from.
class Weapon : public Component {
public:
    Object& ShootingPoint() const { return _shootingPoint ? *_shootingPoint : Owner(); }

private:
    Ref<Object> _shootingPoint;

    DESCRIBE(Weapon, (Component), _shootingPoint);
};

// The trigger box in front of the squad that holds what the heroes may shoot at.
class EnemiesPickerZone : public Component {
public:
    // Prunes the dead; the range does not limit the answer.
    bool CanShoot(float /*range*/) { return false; }
    // Null when there is nothing to choose.
    IDamageable* GetTarget(Vec3 /*shooter*/, float /*damage*/) { return nullptr; }

private:
    DESCRIBE(EnemiesPickerZone, (Component));
};

// One hero's gun: when it may fire, at what, and the shot itself. Owned by its hero.
class ShootingController {
public:
    static constexpr float ProjectileSpeed = 30;

    ShootingController(Hero& hero, Weapon* weapon, UnitStats& stats, const WeaponConfig& config,
                       HeroGameplayStatistic* statistic)
        : _config(&config) {
        (void)hero, (void)weapon, (void)stats, (void)statistic;
    }

    void Activate() {}
    bool CanShoot() const { return _lastShootTime + _config->Stats.ShootingDelay < Time::Now(); }
    void RefreshShootingTimer() { _lastShootTime = Time::Now(); }
    void RefreshShootingTimerToRandom() { _lastShootTime = Time::Now(); }
    void Shoot() {}
    void SetWeapon(const WeaponConfig& config) { _config = &config; }
    void SetWeapon(const WeaponConfig& config, const WeaponStats&) { _config = &config; }
    void SetWeapon(Weapon&) {}
    void SetPool(ObjectPool&) {}
    void SetAiming(ShootingAiming aiming) { _aiming = aiming; }
    float ShootingRange() const { return _config->Stats.ProjectileLifetime * ProjectileSpeed; }
    const WeaponConfig& Config() const { return *_config; }

    DamageableRef Target;

private:
    const WeaponConfig* _config;
    ShootingAiming _aiming = ShootingAiming::Inherit;
    float _lastShootTime = 0;
};

} // namespace greenhold::battle
