#pragma once

#include <memory>

#include "engine/animation/Clip.h"
#include "engine/async/Task.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "game/settlement/actors/AnimatorBrain.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/combat/Shooter.h"
#include "game/settlement/construction/WorkType.h"
#include "game/settlement/defence/towers/BonesAim.h"

namespace greenhold::settlement {

class GatheringAnimator;
class ICustomShooting;
class InGameSurvivor;

// One seat of a tower's level view, where a worker keeps watch. The tower seats him and arms the seat with a shooter;
// from then on the seat aims and fires by itself after each frame's updates.
class IWatchTowerShooter : public Component {
public:
    Object& Transform() const { return Owner(); }
    Shooter* GetShooter() const { return _shooter.get(); }
    InGameSurvivor* Seated() const { return _seated.Get(); }

    // The worker stands on the seat and takes up his weapon.
    virtual void Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter);
    // He puts it down; his shots in flight deal nothing.
    virtual void Remove();

protected:
    void OnLateUpdate() override;
    virtual void Step() = 0;
    GatheringAnimator* Animator() const;
    // For the log.
    std::string PlaceName() const;
    // Plays a looping clip unless it plays already.
    void Loop(const ClipTransition& clip);

    std::unique_ptr<Shooter> _shooter;
    Ref<InGameSurvivor> _seated;
    Playing _looping;
    const ClipTransition* _loopingClip = nullptr;
    // Shown whenever the shooter picks a new victim.
    Ref<ParticleSystem> _enemyFoundEffect;
    settlement::WorkType _workType = WorkType::WatchTower;
    Scope _armed{this};

    DESCRIBE(IWatchTowerShooter, (Component), _enemyFoundEffect, _workType);
};

// A rifleman: he turns toward his victim a little to the side, so that the rifle at his shoulder points at it, and
// the shot leaves at the hit of his shooting clip.
class ShooterOnWatchTower : public IWatchTowerShooter {
public:
    void Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter) override;
    void Remove() override;
    void Validate() const;

    // Added to the yaw of the straight line to the victim.
    static constexpr float AimOffsetDegrees = 13;

private:
    void Step() override;
    void Aim(const Destructible& victim);
    void TurnTowards(Quat rotation, float degreesPerSecond);
    void OnShootAnimation();

    // Degrees a second of the aiming turn; the return to the rest facing is faster.
    float _rotationSpeed = 360;
    ClipTransition _idle;
    ClipTransition _aiming;
    ClipTransition _shootAnim;
    Tool _defaultWeapon = Tool::M4;
    // Yaw of the rest facing, against the tower's.
    float _defaultRotation = 90;

    bool _isShoot = false;
    Playing _shootingAnimation;
    BonesAim _bonesAim;
    Ref<ICustomShooting> _customShooting;
    Scope _shot{this};

    DESCRIBE(ShooterOnWatchTower, (IWatchTowerShooter), _rotationSpeed, _idle, _aiming, _shootAnim, _defaultWeapon,
             _defaultRotation);
};

// How a thrower's grenade flies and bursts.
struct ThrowProjectileData {
    float Duration = 0.8f;
    Easing Ease = greenhold::Ease::Linear;
    // Euler angles that it tumbles through on the way.
    Vec3 TargetRotation{720, 0, 0};
    TemplateOf<SimpleProjectile> ProjectilePrefab;
    TemplateOf<TemporaryActivePoolItem> ProjectileHitEffectPrefab;

    DESCRIBE(ThrowProjectileData, (), Duration, Ease, TargetRotation, ProjectilePrefab, ProjectileHitEffectPrefab);
};

// A grenadier: he turns aside to take a grenade, turns to his victim and lobs it there, where it hurts every enemy
// in its blast once with the stats' own damage. A victim gone by then is thrown at where it was last seen; taken off
// the tower, he drops his throw and the grenade goes back.
class ThrowerOnWatchTower : public IWatchTowerShooter {
public:
    void Inject(ObjectPool& pool) { _pool = &pool; }
    void Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter) override;
    void Remove() override;
    void Validate() const;

private:
    void Step() override;
    Task<> Throw(Vec3 aimAt);
    void Launch();

    ThrowProjectileData _throwData;
    Vec3 _pickRotation{0, 120, 0};
    float _rotateToPickDuration = 0.2f;
    float _delayAfterPick = 0.15f;
    float _rotateToEnemyDuration = 0.2f;
    float _delayAfterEnemy = 0.1f;
    ClipTransition _shootClip;
    ClipTransition _idleClip;

    bool _isShoot = false;
    Pooled<SimpleProjectile> _held;
    Ref<Object> _launchPoint;
    Vec3 _lastKnown{0};
    ObjectPool* _pool = nullptr;
    Scope _throw{this};

    DESCRIBE(ThrowerOnWatchTower, (IWatchTowerShooter), _throwData, _pickRotation, _rotateToPickDuration,
             _delayAfterPick, _rotateToEnemyDuration, _delayAfterEnemy, _shootClip, _idleClip);
};

class ShootingConstruction;

// The operator of a launcher built into the tower: he winds it and loads a stone first, then fires at a point, which
// he keeps while enemies stay about it.
class ShooterOnConstructionWatchTower : public IWatchTowerShooter {
public:
    void Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter) override;
    void Remove() override;
    void Validate() const;

private:
    void Step() override;
    void UpdateTargetPosition(const Destructible& victim);
    void StartReload();

    ClipTransition _reloadClip;
    ClipTransition _shootClip;
    ClipTransition _idleClip;
    Ref<ShootingConstruction> _construction;

    bool _isShoot = false;
    bool _isReloaded = false;
    bool _isReloading = false;
    Playing _shootingAnimation;
    Vec3 _targetPosition{0};
    bool _hasTarget = false;
    Scope _cycle{this};

    DESCRIBE(ShooterOnConstructionWatchTower, (IWatchTowerShooter), _reloadClip, _shootClip, _idleClip, _construction);
};

} // namespace greenhold::settlement
