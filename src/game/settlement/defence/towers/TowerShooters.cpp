/*
 * Runs the figure seated on a tower. The base class takes the survivor and the shooter, updates
 * the shooter in each late update and then calls the seat's own `Step`, which reads the victim and
 * the readiness to fire. One seat fires when its clip reports a hit, one throws a grenade through
 * a coroutine, and one operates a launcher that has to be wound first. Each seat's `Set` calls the
 * base first, and its `Remove` ends its own work before the base lets go of the shooter and the
 * survivor. `_isShoot` keeps a second shot from starting during the first.
 */
#include "game/settlement/defence/towers/TowerShooters.h"

#include "engine/animation/Rig.h"
#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/defence/towers/BlackWidowShooting.h"
#include "game/settlement/defence/towers/ShootingConstruction.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/SurvivorAnimators.h"

namespace greenhold::settlement {

REGISTER(ShooterOnWatchTower);
REGISTER(ShooterOnConstructionWatchTower);
REGISTER(ThrowerOnWatchTower);

void IWatchTowerShooter::Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter) {
    _seated = seated;
    _shooter = std::move(shooter);
    // The shooter must not be null. It is stored before the subscription because the handler reads
    // it through the member.
    _shooter->NewVictimFound.Subscribe(&_armed, [this] {
        if (_enemyFoundEffect) _enemyFoundEffect->Play();
        if (const Destructible* victim = _shooter->Victim(); victim && victim->Transform)
            Log::Info("[WATCH TOWER] {} spots {}", PlaceName(), victim->Transform->Name());
    });
    Object& body = seated.Owner();
    body.SetPosition(Transform().Position());
}

void IWatchTowerShooter::Remove() {
    // Cancelled before the shooter is destroyed, so that its news no longer reaches this seat.
    _armed.CancelWork();
    if (const Playing looping = std::exchange(_looping, nullptr)) looping->Stop();
    // Forgotten along with the playback, so the next figure's first `Loop` starts its clip.
    _loopingClip = nullptr;
    _shooter.reset();
    _seated = nullptr;
}

void IWatchTowerShooter::OnLateUpdate() {
    if (!_shooter || !_seated) return;
    // The shooter goes first, so that `Step` acts on this frame's victim and countdown.
    _shooter->Update();
    Step();
}

std::string IWatchTowerShooter::PlaceName() const {
    const BuildingPlace* place = Owner().GetInParents<BuildingPlace>();
    return place ? place->Owner().Name() : Owner().Name();
}

GatheringAnimator* IWatchTowerShooter::Animator() const {
    return _seated ? _seated->Owner().GetInChildren<GatheringAnimator>() : nullptr;
}

void IWatchTowerShooter::Loop(const ClipTransition& clip) {
    // Called in every idle frame, so a clip that still plays must not start over. Clips are
    // compared by address, which means that the caller has to pass a lasting object such as a
    // member.
    if (_loopingClip == &clip && _looping && _looping->IsPlaying()) return;
    GatheringAnimator* animator = Animator();
    if (!animator) return;
    _looping = animator->PlayWorkingAnimation(clip, _workType);
    _loopingClip = &clip;
}

void ShooterOnWatchTower::Validate() const {
    if (!_idle || !_aiming || !_shootAnim) throw Error("it needs the clips of idle, aiming and the shot");
    if (_rotationSpeed <= 0) throw Error("rotationSpeed must be above 0");
}

void ShooterOnWatchTower::Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter) {
    IWatchTowerShooter::Set(seated, std::move(shooter));
    Object& body = seated.Owner();
    body.SetRotation(Transform().Rotation() * Quat(glm::radians(Vec3(0, _defaultRotation, 0))));
    _customShooting = body.GetInChildren<ICustomShooting>();
    // The tool is given before the custom shooting's `Setup` below, which looks for the weapon
    // among the figure's children.
    if (GatheringAnimator* animator = Animator())
        animator->SetTool(_customShooting ? _customShooting->CustomWeapon() : _defaultWeapon);
    else
        Log::Warning("[WATCH TOWER] Worker {} has no GatheringAnimator", body.Name());
    Loop(_idle);
    if (_customShooting) _customShooting->Setup(*this);
    // Drops the bones kept from the figure seated before.
    _bonesAim = BonesAim();
}

void ShooterOnWatchTower::Remove() {
    // Goes before the clip is stopped, so that neither its hit nor its end calls back into an
    // emptied seat.
    _shot.CancelWork();
    _isShoot = false;
    if (const Playing shot = std::exchange(_shootingAnimation, nullptr)) shot->Stop();
    if (const Ref<ICustomShooting> custom = std::exchange(_customShooting, nullptr)) custom->Clear();
    // Must come before the base call, which clears `_seated` and with it the way to the animator.
    if (GatheringAnimator* animator = Animator()) animator->RemoveTool();
    IWatchTowerShooter::Remove();
}

void ShooterOnWatchTower::Step() {
    Destructible* victim = _shooter->Victim();
    // A clip cut short may not report its end, so the flag is also cleared once nothing plays.
    // Otherwise the seat would stay stuck in its shot.
    if (_isShoot && !(_shootingAnimation && _shootingAnimation->IsPlaying())) _isShoot = false;
    if (_isShoot && _shootingAnimation && _shootingAnimation->IsPlaying()) {
        // Keeps following the victim during the shot, but starts nothing new.
        if (victim) Aim(*victim);
        return;
    }
    if (!victim) {
        Loop(_idle);
        // With no victim the figure goes back to its resting direction, 2.5 times as fast as it
        // turns to aim.
        TurnTowards(Transform().Rotation() * Quat(glm::radians(Vec3(0, _defaultRotation, 0))), 2.5f * _rotationSpeed);
        return;
    }
    Aim(*victim);
    if (!_shooter->IsShootReady() || _isShoot) return Loop(_aiming);

    GatheringAnimator* animator = Animator();
    if (!animator) return;
    // Detaches the callbacks of the shot before, so a late end cannot clear the flag of the new
    // one.
    _shot.CancelWork();
    // The shot takes the loop's place. Forgetting the loop makes the next `Loop` start its clip
    // anew.
    _looping = nullptr;
    _loopingClip = nullptr;
    _shootingAnimation = animator->PlayWorkingAnimation(_shootAnim, _workType, true);
    // The shot counts at the clip's hit event and not at its start, so the damage and the flash
    // keep to the movement.
    _shootingAnimation->OnHit(&_shot, [this] { OnShootAnimation(); });
    _shootingAnimation->OnEnd(&_shot, [this] { _isShoot = false; });
    // A clip longer than the countdown is hurried, so that every shot ready is fired.
    const float length = _shootAnim.Clip->Length / std::max(0.0001f, _shootAnim.Speed);
    if (length > _shooter->Countdown()) _shootingAnimation->SetSpeed(length / _shooter->Countdown());
    _isShoot = true;
}

void ShooterOnWatchTower::Aim(const Destructible& victim) {
    if (!victim.Transform) return;
    const Vec3 way = (victim.Transform->Position() - _seated->Owner().Position()) * Vec3(1, 0, 1);
    // Closer than 0.01 on the ground, the direction is too short to be of use, and the pose stays
    // as it is.
    if (SqrLength(way) < 0.0001f) return;
    const Quat target = Quat(glm::radians(Vec3(0, AimOffsetDegrees, 0))) * LookRotation(glm::normalize(way));
    // The body turns before the bones bend, because `BonesAim` keeps the spine's present yaw and
    // changes only its pitch.
    TurnTowards(target, _rotationSpeed);
    _bonesAim.Aim(_seated->Owner(), *victim.Transform);
}

void ShooterOnWatchTower::TurnTowards(Quat rotation, float degreesPerSecond) {
    Object& body = _seated->Owner();
    body.SetRotation(RotateTowards(body.Rotation(), rotation, degreesPerSecond * Time::Delta()));
}

void ShooterOnWatchTower::OnShootAnimation() {
    if (!_shooter) {
        Log::Warning("[ShooterOnWatchTower] OnShootAnimation called but Shooter is null for {}", Owner().Name());
        return;
    }
    _shooter->ApproveShoot();
    if (Weapon* weapon = _shooter->TryGetWeapon()) weapon->PlayMuzzleFlash();
}

void ThrowerOnWatchTower::Validate() const {
    if (!_shootClip || !_idleClip) throw Error("it needs the clips of the throw and of idle");
    if (!_throwData.ProjectilePrefab || !_throwData.ProjectileHitEffectPrefab)
        throw Error("it needs its grenade and its blast");
    if (_throwData.Duration <= 0) throw Error("the flight's duration must be above 0");
}

void ThrowerOnWatchTower::Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter) {
    IWatchTowerShooter::Set(seated, std::move(shooter));
    Loop(_idleClip);
    seated.Owner().SetRotation(Transform().Rotation());
}

void ThrowerOnWatchTower::Remove() {
    // Stops the coroutine before its grenade is taken away. A grenade already thrown has left
    // `_held` and flies on.
    _throw.CancelWork();
    _isShoot = false;
    if (const Pooled<SimpleProjectile> grenade = std::exchange(_held, {})) grenade->Push();
    IWatchTowerShooter::Remove();
}

void ThrowerOnWatchTower::Step() {
    Destructible* victim = _shooter->Victim();
    // Updated even during a throw, since `Launch` reads it at release. The thrower turns to the
    // point known at the start, while the grenade goes to the newest one.
    if (victim && victim->Transform) _lastKnown = victim->Transform->Position();
    if (_isShoot) return;
    Object& body = _seated->Owner();
    if (!victim) {
        Loop(_idleClip);
        body.SetRotation(RotateTowards(body.Rotation(), Transform().Rotation(), 180 * Time::Delta()));
        return;
    }
    if (!_shooter->IsShootReady()) return;
    // Set before the call, because `Throw` clears it when there is no animator. Set afterwards, it
    // could stay true and block all later throws.
    _isShoot = true;
    Throw(_lastKnown).Within(&_throw);
    _shooter->RestCooldown();
}

// Turns to the pick-up side, takes a grenade in hand, turns to the enemy and launches, with a wait
// after each turn. The turns and waits run under `_throw`, so `Remove` can end the throw at any of
// them.
Task<> ThrowerOnWatchTower::Throw(Vec3 aimAt) {
    GatheringAnimator* animator = Animator();
    if (!animator) {
        _isShoot = false;
        co_return;
    }
    // Hurries the whole throw to fit the countdown. A clip of 2 seconds at speed 1 with a
    // countdown of 1.6 gives 1.25, and the turns and waits below are divided by it too. The lower
    // bound of 1 means a long countdown does not slow the throw.
    const float k =
        std::max(1.f, _shootClip.Clip->Length / std::max(0.0001f, _shootClip.Speed) / _shooter->Countdown());
    _looping = nullptr;
    _loopingClip = nullptr;
    animator->PlayWorkingAnimation(_shootClip, _workType, true)->SetSpeed(_shootClip.Speed * k);
    Object& body = _seated->Owner();
    co_await Tween::Rotate(&_throw, body, Transform().Rotation() * Quat(glm::radians(_pickRotation)),
                           _rotateToPickDuration / k);

    // The grenade comes to his right hand.
    Rig* rig = body.GetInChildren<Rig>();
    Object* hand = rig ? rig->Bone("RightHand") : nullptr;
    // A figure without that bone throws from its own origin.
    _launchPoint = hand ? *hand : body;
    _held = _pool->PopOrCreate(_throwData.ProjectilePrefab, _launchPoint->Position(), _launchPoint->Rotation(),
                               &*_launchPoint);
    co_await Under(&_throw, Delay(_delayAfterPick / k));

    const Vec3 way = (aimAt - Transform().Position()) * Vec3(1, 0, 1);
    // A target straight below the seat gives no direction, so the turn is left out.
    if (glm::length(way) > 1e-5f)
        co_await Tween::Rotate(&_throw, body, LookRotation(glm::normalize(way)), _rotateToEnemyDuration / k);
    co_await Under(&_throw, Delay(_delayAfterEnemy / k));
    Launch();
}

// The flight is the grenade's own: once thrown, it lands whatever becomes of the thrower.
void ThrowerOnWatchTower::Launch() {
    // Cleared before the check for a grenade, so that the seat can throw again even if there is
    // none.
    _isShoot = false;
    const Pooled<SimpleProjectile> held = std::exchange(_held, {});
    if (!held) return;
    SimpleProjectile& grenade = *held;
    Object& body = grenade.Owner();
    const Vec3 start = body.Position();
    body.SetParent(nullptr);
    body.SetPosition(start);
    const Vec3 end(_lastKnown.x, 0.25f, _lastKnown.z);
    // The arc's middle is 2 above the midpoint: from height 6 down to 0.25 it lies at 3.125 + 2 =
    // 5.125.
    Vec3 middle = (start + end) * 0.5f;
    middle.y += 2;
    const ThrowProjectileData& data = _throwData;
    if (grenade.Inner)
        Tween::LocalRotate(&grenade, grenade.Inner, data.TargetRotation, data.Duration, Turn::Beyond360)
            .Ease(Ease::OutQuad);
    Tween::Path(&grenade, body, {middle, end}, data.Duration)
        .Ease(data.Ease)
        .OnComplete([pool = _pool, effect = data.ProjectileHitEffectPrefab, stats = _shooter->Stats,
                     from = Transform().Position(), shot = held] {
            if (!shot) return;
            const Vec3 at = shot->Position();
            pool->PopOrCreate(effect, Vec3(at.x, 0.3f, at.z), NoRotation);
            HitEnemiesAround(at, stats.AoeRadius, stats.Damage, from);
            shot->Push();
        });
}

void ShooterOnConstructionWatchTower::Validate() const {
    if (!_reloadClip || !_shootClip || !_idleClip) throw Error("it needs the clips of reloading, the shot and idle");
    if (!_construction) throw Error("it needs the construction that it operates");
}

void ShooterOnConstructionWatchTower::Set(InGameSurvivor& seated, std::unique_ptr<Shooter> shooter) {
    IWatchTowerShooter::Set(seated, std::move(shooter));
    Loop(_idleClip);
    seated.Owner().SetRotation(NoRotation);
    // The base call has moved `shooter` away, so the stats are read from the member.
    _construction->SetShooterWithStats(seated.Owner(), _shooter->Stats);
}

void ShooterOnConstructionWatchTower::Remove() {
    // Cancels the pending end of a reload too, which would otherwise mark an empty seat as loaded.
    _cycle.CancelWork();
    // Without a target the next operator picks a fresh point and does not keep this one's.
    _isShoot = _isReloaded = _isReloading = _hasTarget = false;
    if (const Playing shot = std::exchange(_shootingAnimation, nullptr)) shot->Stop();
    _construction->RemoveShooter();
    IWatchTowerShooter::Remove();
}

void ShooterOnConstructionWatchTower::Step() {
    Destructible* victim = _shooter->Victim();
    // A shot clip cut short by another never reports its end.
    if (_isShoot && !(_shootingAnimation && _shootingAnimation->IsPlaying())) _isShoot = _isReloaded = false;
    if (_isShoot && _shootingAnimation && _shootingAnimation->IsPlaying()) {
        // The platform keeps turning to its target while the shot clip plays.
        if (victim) {
            UpdateTargetPosition(*victim);
            _construction->RotateToTargetPosition(_targetPosition);
        }
        return;
    }
    if (!victim) {
        // Losing the victim does not break off a reload: its clip plays on while the platform
        // turns back.
        if (!_isReloading) Loop(_idleClip);
        _construction->RotateToIdle();
        return;
    }
    UpdateTargetPosition(*victim);
    _construction->RotateToTargetPosition(_targetPosition);

    // The stone must be in the arm: the wind-up and the clip both run on the game's time.
    if (_shooter->IsShootReady() && !_isShoot && _isReloaded && _construction->IsLoaded()) {
        GatheringAnimator* animator = Animator();
        if (!animator) return;
        _looping = nullptr;
        _loopingClip = nullptr;
        _shootingAnimation = animator->PlayWorkingAnimation(_shootClip, _workType, true);
        // `_isReloaded` stays true until the clip ends, so the next wind-up waits for the shot to
        // be over.
        _shootingAnimation->OnEnd(&_cycle, [this] { _isShoot = _isReloaded = false; });
        // The same point that the platform was just turned to, so the stone and the platform
        // agree.
        _construction->Shoot(_targetPosition);
        _shooter->RestCooldown();
        Log::Info("[CATAPULT] {} fires", PlaceName());
        _isShoot = true;
    } else if (!_isReloaded && !_isReloading) {
        // Reached only with a victim in sight, so an idle launcher is not wound. `_isReloading`
        // keeps it from starting again in every frame.
        StartReload();
    }
}

void ShooterOnConstructionWatchTower::StartReload() {
    GatheringAnimator* animator = Animator();
    if (!animator) return;
    Log::Info("[CATAPULT] {} reloads", PlaceName());
    _looping = nullptr;
    _loopingClip = nullptr;
    const Playing reload = animator->PlayWorkingAnimation(_reloadClip, _workType, true);
    // The arm, the clip and the flag share this one duration: a clip of 3 seconds at speed 1.5
    // gives 2. The lower bound on the speed avoids a division by zero.
    const float duration = _reloadClip.Clip->Length / std::max(0.0001f, _reloadClip.Speed);
    _construction->Reload(duration);
    _isReloading = true;
    After(&_cycle, duration, [this] {
        _isReloading = false;
        _isReloaded = true;
    });
}

// A blast aimed at a group keeps its point while the group stays about it.
void ShooterOnConstructionWatchTower::UpdateTargetPosition(const Destructible& victim) {
    const float radius = std::max(_shooter->Stats.AoeRadius, 0.01f);
    // Any enemy inside the blast keeps the old point, not just the victim. With a radius of 3, a
    // victim that has walked 2 away does not move the aim, and once nobody is within the radius
    // the point jumps to the victim.
    if (_hasTarget && !Physics::OverlapSphere(_targetPosition, radius, LayerMask::Of({"Enemy"})).empty()) return;
    if (!victim.Transform) return;
    _targetPosition = victim.Transform->Position();
    _hasTarget = true;
}

} // namespace greenhold::settlement
