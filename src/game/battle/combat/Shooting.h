#pragma once

#include <array>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/physics/Collider.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/Projectiles.h"
#include "game/battle/combat/Weapons.h"

namespace greenhold::battle {

class UnitStats;

// Credits a hero's run statistic with the damage that its weapon deals.
using DamageDealtSink = std::function<void(float damage)>;

// Where each kind of gun sits in one hero's hand.
class WeaponTransformOverride : public Component {
public:
    struct TransformValues {
        Vec3 Position{0};
        Vec3 Rotation{0};
        Vec3 Scale{1};
        DESCRIBE(TransformValues, (), Position, Rotation, Scale);
    };

    // Places the gun's first child.
    void TryOverride(WeaponType type, Object& gun) const;

private:
    OrderedMap<WeaponType, TransformValues> _overrides;

    DESCRIBE(WeaponTransformOverride, (Component), _overrides);
};

// The trigger box ahead of the squad that gathers what its heroes may shoot at, and spreads their shots over the
// targets. Lives on a child of the squad.
class EnemiesPickerZone : public Component, public ContactListener {
public:
    // Prunes the dead; the shooter's range does not limit the answer.
    bool CanShoot(float range = 0);
    // Over the tiers from High down, the nearest target that the shots already aimed this second do not kill.
    IDamageable* GetTarget(Vec3 shooterPosition, float damage);
    // The nearest living target within the range, for melee attacks.
    IDamageable* TryGetClosestTargetInRange(Vec3 position, float squaredRange);

    int Count() const;

private:
    struct Prediction {
        DamageableRef Target;
        float HealthLeft = 0;
    };

    void OnTriggerEnter(Collider& other) override;
    void OnUpdate() override;
    static bool IsBehind(IDamageable& target, Vec3 shooterPosition);
    Prediction* PredictionOf(const IDamageable& target);

    // High, Medium, Low: the order of every search.
    std::array<std::vector<DamageableRef>, 3> _damageables;
    std::vector<Prediction> _targets;
    float _resetTargetsTimer = 1;

    DESCRIBE(EnemiesPickerZone, (Component));
};

// One hero's gun: when it may fire, and what a shot sends out. Owned by its hero.
class ShootingController {
public:
    static constexpr float ProjectileSpeed = 30;

    // The sink is called within the hero's life only; the upgrade's event switches to the upgraded projectiles.
    ShootingController(Object& hero, Weapon* gun, UnitStats& stats, const WeaponConfig& weapon,
                       DamageDealtSink damageDealt, ObjectPool& pool, Event<>* upgradeCompleted = nullptr);

    bool CanShoot() const;
    void RefreshShootingTimer();
    // So that heroes start out of step.
    void RefreshShootingTimerToRandom();
    void Shoot();

    void SetWeapon(const WeaponConfig& weapon);
    void SetWeapon(const WeaponConfig& weapon, const WeaponStats& stats);
    // Only takes the new gun model, as when the hero's upgraded look brings its own.
    void SetWeapon(Weapon& gun);
    void Activate() {}

    void SetPenetration(int penetration) { _weaponStats.ProjectilePenetration = penetration; }
    void SetProjectilesCount(int count) { _weaponStats.ProjectilesPerShot = count; }
    void SetSpreadAngle(int degrees) { _weaponStats.ShootingSpreadAngle = degrees; }
    void MultiplyAttackRange(float factor);
    void SetPushMultiplier(float multiplier) { PushMultiplier = multiplier; }
    void SetAiming(ShootingAiming aiming) { _shootingAiming = aiming; }
    ShootingAiming Aiming() const { return _shootingAiming; }

    const ShootingAudioClipInfo& Sound() const { return WeaponConfig->SoundInfo; }
    const WeaponTemplates& Templates() const { return WeaponConfig->Templates; }
    TrajectoryType Trajectory() const { return WeaponConfig->Trajectory; }
    const WeaponStats& CurrentStats() const { return _weaponStats; }
    Weapon* Gun() const { return _weapon.Get(); }
    // The horizontal way a shot would leave now.
    Vec3 AimingDirection() const;

    const battle::WeaponConfig* WeaponConfig = nullptr;
    float PushMultiplier = 1;
    float ShootingRange = 0;
    DamageableRef Target;

private:
    void SaveWeaponData(const battle::WeaponConfig& weapon, const WeaponStats& stats);
    void ReplaceGun(const battle::WeaponConfig& weapon);
    void CreateMuzzleEffect();
    void SetupFlameThrower();
    void OnUpgradeCompleted();
    void Lob(Vec3 from);
    void Launch(Vec3 from, Vec3 force);
    Projectile& MakeProjectile(Vec3 from);
    static void ShowHit(ObjectPool& pool, bool lobbed, const TemplateOf<TemporaryActivePoolItem>& effect, Vec3 position,
                        Quat rotation);

    Object& _hero;
    Ref<Weapon> _weapon;
    UnitStats& _stats;
    ObjectPool& _pool;
    DamageDealtSink _damageDealt;
    WeaponStats _weaponStats;
    const ProjectileItems* _projectileItems = nullptr;
    ShootingAiming _shootingAiming = ShootingAiming::Inherit;
    float _lastShootTime = 0;
};

} // namespace greenhold::battle
