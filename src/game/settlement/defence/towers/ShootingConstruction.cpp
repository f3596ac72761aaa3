/*
 * Winds an arm, loads a stone, swings it and flies the stone to a point, where it hurts enemies
 * within a radius. `Reload` starts `Load`, which fills `_projectile` at its end. `Shoot` moves
 * that stone to `_launching` for the swing, and `Launch` then lets it fly free. Loading and
 * swinging run under `_work`, so cancelling that stops both, while the flight belongs to the
 * stone.
 */
#include "game/settlement/defence/towers/ShootingConstruction.h"

#include <unordered_set>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/settlement/combat/Destructible.h"

namespace greenhold::settlement {

REGISTER(ShootingConstruction);

namespace {

constexpr float TurnToTargetSpeed = 180;
constexpr float TurnToIdleSpeed = 90;

} // namespace

int HitEnemiesAround(Vec3 centre, float radius, float damage, Vec3 from) {
    std::unordered_set<const Destructible*> hit;
    for (Collider* collider : Physics::OverlapSphere(centre, radius, LayerMask::Of({"Enemy"}))) {
        const auto* provider = collider->Owner().GetInParents<IDestructibleProvider>();
        Destructible* target = provider ? provider->GetDestructible() : nullptr;
        // One enemy may own several colliders under the same target. The set lets only the first
        // of them through, so three colliders still mean one hit and a count of 1.
        if (!target || !hit.insert(target).second) continue;
        target->Hit(damage, DamageType::Bullet, from);
    }
    return static_cast<int>(hit.size());
}

void ShootingConstruction::Validate() const {
    if (!_spawnProjectilePoint || !_launchProjectilePoint || !_spinningPlatform || !_shooterPlacePoint || !_arm)
        throw Error("it needs its spawn and launch points, its platform, its arm and its operator's place");
    if (!_projectilePrefab || !_projectileHitEffectPrefab) throw Error("it needs its stone and its blast");
    if (_launchProjectileDuration <= 0 || _shootAnimationDuration < 0) throw Error("its durations must be above 0");
}

void ShootingConstruction::SetShooterWithStats(Object& shooterView, const ShooterStats& stats) {
    _shooter = shooterView;
    _stats = stats;
    SetLoadPose(0);
}

void ShootingConstruction::RemoveShooter() {
    _shooter = nullptr;
    // Cancelled before the stones go back, so that no running swing or load still works on them.
    _work.CancelWork();
    // Looks in both places, since the stone may lie in the arm or be in mid-swing. Each handle is
    // emptied before its stone is pushed. A stone in flight is in neither and stays in the air.
    for (Pooled<SimpleProjectile>* held : {&_projectile, &_launching})
        if (const Pooled<SimpleProjectile> stone = std::exchange(*held, {})) stone->Push();
    SetLoadPose(0);
}

void ShootingConstruction::SetLoadPose(float value) {
    // With the default angles 0 and 60, a value of 50 gives 30 degrees. Values outside 0 to 100
    // stop at the ends.
    const float share = Clamp01(value / 100);
    _arm->SetLocalRotation(
        Quat(glm::radians(Vec3(_thrownArmAngle + (_loadedArmAngle - _thrownArmAngle) * share, 0, 0))));
}

void ShootingConstruction::Reload(float duration) {
    // Ends a load still under way, so that two of them do not move the arm and fill it twice.
    _work.CancelWork();
    if (const Pooled<SimpleProjectile> stone = std::exchange(_projectile, {})) stone->Push();
    Load(duration);
}

Task<> ShootingConstruction::Load(float duration) {
    SetLoadPose(0);
    float seconds = duration;
    if (_reloadWithDelay) {
        co_await Under(&_work, Delay(_startReloadDelay));
        // The delays come out of the duration: 3 seconds with delays of 0.5 and 0.25 leave 2.25
        // for the arm. Nothing waits out the finishing delay, so the stone appears at 2.75.
        seconds = duration - _startReloadDelay - _finishReloadDelay;
    }
    // Delays longer than the duration would give a negative time, which is cut to 0.
    co_await Tween::Between<float>(&_work, 0.f, 100.f, std::max(0.f, seconds), [this](float pose) {
        SetLoadPose(pose);
    }).Ease(_reloadEase);
    if (_spawnProjectileEffect) _spawnProjectileEffect->Play();
    // From here on `IsLoaded` is true, so a shot cannot start before the arm is fully wound.
    _projectile = _pool->PopOrCreate(_projectilePrefab, _spawnProjectilePoint->Position(),
                                     _spawnProjectilePoint->Rotation(), &*_spawnProjectilePoint);
}

void ShootingConstruction::Shoot(Vec3 target) {
    if (!_projectile) return;
    // Empties the arm at once, so a second call does nothing, while `RemoveShooter` can still find
    // the stone during the swing.
    _launching = std::exchange(_projectile, {});
    SimpleProjectile& stone = *_launching;
    // The stone's rise and the arm's swing share one duration and run side by side. The launch
    // follows when both are over.
    Tween::Sequence(&_work)
        .Append(Tween::Move(&stone, stone.Owner(), _launchProjectilePoint->Position(), _shootAnimationDuration)
                    .Ease(_shootAnimationEasing))
        .Join(Tween::Between<float>(&_work, 100.f, 0.f, _shootAnimationDuration,
                                    [this](float pose) { SetLoadPose(pose); })
                  .Ease(_shootAnimationEasing))
        .OnComplete([this, target] {
            if (const Pooled<SimpleProjectile> stone = std::exchange(_launching, {})) Launch(*stone, target);
        });
}

// The flight is the stone's own, so a stone in the air lands even if the catapult is rebuilt meanwhile.
void ShootingConstruction::Launch(SimpleProjectile& stone, Vec3 target) {
    Object& body = stone.Owner();
    // The world position is read before the parent goes and written back after, so the stone
    // starts where the swing left it.
    const Vec3 start = body.Position();
    body.SetParent(nullptr);
    body.SetPosition(start);
    // Only x and z of the target count, and the landing height is fixed.
    const Vec3 end(target.x, 0.25f, target.z);
    Tween flight;
    if (_rotateDirProjectile) {
        const Vec3 way = end - start;
        // A stone already at its end has no direction to normalise and keeps its rotation.
        if (glm::length(way) > 1e-5f) body.SetRotation(LookRotation(glm::normalize(way)));
        flight = Tween::Move(&stone, body, end, _launchProjectileDuration).Ease(_launchProjectileEase);
    } else {
        // The arc passes through a raised point on the way. From height 10 to 0.25 with the
        // default share of 0.5 and height of 6, that point lies halfway at 5.125 + 6 = 11.125.
        Vec3 middle = start + (end - start) * Clamp01(_trajectoryProgression);
        middle.y += _trajectoryHeight;
        flight = Tween::Path(&stone, body, {middle, end}, _launchProjectileDuration).Ease(_launchProjectileEase);
        if (_rotateProjectile && stone.Inner)
            Tween::LocalRotate(&stone, stone.Inner, _projectileTargetRotation, _launchProjectileDuration,
                               Turn::Beyond360)
                .Ease(Ease::OutQuad);
    }
    // Captures copies and not `this`, so the landing uses the stats held at launch, even if the
    // operator has changed since.
    flight.OnComplete([pool = _pool, effect = _projectileHitEffectPrefab, stats = _stats, from = Owner().Position(),
                       shot = Pooled<SimpleProjectile>(stone)] {
        if (!shot) return;
        // Read before the push, after which the stone belongs to the pool again.
        const Vec3 at = shot->Position();
        pool->PopOrCreate(effect, Vec3(at.x, 0.3f, at.z), NoRotation);
        const int hit = HitEnemiesAround(at, stats.AoeRadius, stats.Damage, from);
        Log::Info("[CATAPULT] a stone lands on {}", hit);
        shot->Push();
    });
}

void ShootingConstruction::RotateToTargetPosition(Vec3 target) {
    // Dropping y leaves a turn about the vertical axis only, so the platform does not tilt towards
    // a lower target.
    Vec3 way = (target - Owner().Position()) * Vec3(1, 0, 1);
    if (glm::length(way) < 1e-5f) return;
    way = glm::normalize(way);
    // Limited per frame: at 180 degrees a second, a frame of 0.02 seconds turns it by at most 3.6.
    _spinningPlatform->SetRotation(
        RotateTowards(_spinningPlatform->Rotation(), LookRotation(way), TurnToTargetSpeed * Time::Delta()));
}

void ShootingConstruction::RotateToIdle() {
    // Works in the local frame, so idle means aligned with the parent, whichever way the tower
    // faces.
    _spinningPlatform->SetLocalRotation(
        RotateTowards(_spinningPlatform->LocalRotation(), NoRotation, TurnToIdleSpeed * Time::Delta()));
}

void ShootingConstruction::OnLateUpdate() {
    if (!_shooter) return;
    // Set again every frame, because the place moves as the platform turns.
    _shooter->SetPosition(_shooterPlacePoint->Position());
    _shooter->SetRotation(_shooterPlacePoint->Rotation());
}

} // namespace greenhold::settlement
