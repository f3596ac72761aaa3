#pragma once

#include "engine/async/Task.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "game/core/utility/ObjectPool.h"
#include "game/presentation/combat/Guns.h"
#include "game/settlement/combat/ShooterStats.h"

namespace greenhold::settlement {

// A launcher built into a tower, such as a catapult on its turning platform: its arm is wound back while a stone is
// loaded into it, then swings up and flings the stone at a point, where it hurts every enemy in the blast once. The
// worker who operates it stands at its place and turns with it.
class ShootingConstruction : public Component {
public:
    void Inject(ObjectPool& pool) { _pool = &pool; }
    void Validate() const;

    void SetShooterWithStats(Object& shooterView, const ShooterStats& stats);
    // A stone in the arm goes back to its pool.
    void RemoveShooter();
    // Winds the arm back over that many seconds and loads a stone at the end.
    void Reload(float duration);
    bool IsLoaded() const { return static_cast<bool>(_projectile); }
    // Only with a stone loaded.
    void Shoot(Vec3 target);
    void RotateToTargetPosition(Vec3 target);
    void RotateToIdle();
    // The arm's pose: 0 swung up, as after a throw; 100 wound back, ready to throw.
    void SetLoadPose(float value);

private:
    void OnLateUpdate() override;
    Task<> Load(float duration);
    void Launch(SimpleProjectile& stone, Vec3 target);

    float _shootAnimationDuration = 0.3f;
    Easing _shootAnimationEasing = Ease::InQuad;
    float _trajectoryProgression = 0.5f;
    float _trajectoryHeight = 6;
    float _launchProjectileDuration = 1;
    Easing _launchProjectileEase = Ease::Linear;
    bool _rotateDirProjectile = false;
    bool _rotateProjectile = true;
    Vec3 _projectileTargetRotation{720, 0, 0};
    Easing _reloadEase = Ease::InOutQuad;
    bool _reloadWithDelay = false;
    float _startReloadDelay = 0;
    float _finishReloadDelay = 0;
    Ref<Object> _spawnProjectilePoint;
    Ref<Object> _launchProjectilePoint;
    // Turns about its local x from the thrown pose to the wound one.
    Ref<Object> _arm;
    float _thrownArmAngle = 0;
    float _loadedArmAngle = 60;
    Ref<ParticleSystem> _spawnProjectileEffect;
    Ref<Object> _spinningPlatform;
    Ref<Object> _shooterPlacePoint;
    TemplateOf<SimpleProjectile> _projectilePrefab;
    TemplateOf<TemporaryActivePoolItem> _projectileHitEffectPrefab;

    Pooled<SimpleProjectile> _projectile;
    // Carried up to the launch point by the arm's swing.
    Pooled<SimpleProjectile> _launching;
    Ref<Object> _shooter;
    ShooterStats _stats;
    ObjectPool* _pool = nullptr;
    Scope _work{this};

    DESCRIBE(ShootingConstruction, (Component), _shootAnimationDuration, _shootAnimationEasing, _trajectoryProgression,
             _trajectoryHeight, _launchProjectileDuration, _launchProjectileEase, _rotateDirProjectile,
             _rotateProjectile, _projectileTargetRotation, _reloadEase, _reloadWithDelay, _startReloadDelay,
             _finishReloadDelay, _spawnProjectilePoint, _launchProjectilePoint, _arm, _thrownArmAngle, _loadedArmAngle,
             _spawnProjectileEffect, _spinningPlatform, _shooterPlacePoint, _projectilePrefab,
             _projectileHitEffectPrefab);
};

// Hurts each enemy whose body lies within the radius once, however many colliders it has.
int HitEnemiesAround(Vec3 centre, float radius, float damage, Vec3 from);

} // namespace greenhold::settlement
