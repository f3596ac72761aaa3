/*
 * Flies the shots and settles what they hit. A shot goes through Setup, Launch, its trigger
 * contacts and Finish, which pushes it back to the pool; a timer ends one that is still flying
 * when its lifetime runs out. The launch data fixes penetration, damage, blast and lifetime for
 * one flight. An energy shot steers itself on each fixed step, while the launchers work out a
 * tweened path or a starting velocity. The last component throws a test ball under a gravity of
 * its own.
 */
#include "game/battle/combat/Projectiles.h"

#include "engine/async/Waits.h"
#include "engine/base/Global.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/VectorShapes.h"
#include "game/battle/combat/UnitStats.h"
#include "game/core/cheats/DeveloperMode.h"

namespace greenhold::battle {

REGISTER(Projectile);
REGISTER(EnergyProjectile);
REGISTER(GrenadeLauncher);

// Takes damage and critical chance from the unit and most of the rest from the computed weapon
// stats; only the push is read from the config. The weapon is kept by address, so it has to
// outlive the flight.
ProjectileLaunchData::ProjectileLaunchData(const UnitStats& stats, const WeaponConfig& weapon,
                                           const WeaponStats& weaponStats,
                                           TemplateOf<TemporaryActivePoolItem> hitEffect, HitCallback hitCallback)
    : Penetration(weaponStats.ProjectilePenetration),
      Damage(stats.Damage()),
      CriticalDamageMultiplier(weaponStats.CriticalMultiplier),
      CriticalDamageChance(stats.CriticalChance()),
      AoeRadius(weaponStats.AoeRadius),
      AoeDamage(weaponStats.AoeDamage),
      Lifetime(weaponStats.ProjectileLifetime),
      PushMultiplier(weapon.Stats.PushMultiplier),
      Weapon(&weapon),
      HitEffect(hitEffect),
      OnHit(std::move(hitCallback)) {}

// For a caller that has a plain damage and chance but no UnitStats; the other numbers come
// straight from the weapon's config.
ProjectileLaunchData::ProjectileLaunchData(float damage, const WeaponConfig& weapon, float criticalChance,
                                           TemplateOf<TemporaryActivePoolItem> hitEffect, HitCallback hitCallback)
    : Penetration(weapon.Stats.ProjectilePenetration),
      Damage(damage),
      CriticalDamageMultiplier(weapon.Stats.CriticalMultiplier),
      CriticalDamageChance(criticalChance),
      AoeRadius(weapon.Stats.AoeRadius),
      AoeDamage(weapon.Stats.AoeDamage),
      Lifetime(weapon.Stats.ProjectileLifetime),
      PushMultiplier(weapon.Stats.PushMultiplier),
      Weapon(&weapon),
      HitEffect(hitEffect),
      OnHit(std::move(hitCallback)) {}

void Projectile::Initialize(ObjectPool& pool, const std::string& key) {
    PoolItem::Initialize(pool, key);
    _damagedTargets.clear();
}

void Projectile::Setup(ProjectileLaunchData data, Object* shooter) {
    _launchData = std::move(data);
    _shooter = shooter;
}

void Projectile::Launch(Vec3 force) {
    // Contacts are ignored until this is set, so a shot that is only being placed hits nothing.
    _isActive = true;
    if (_rigidbody) _rigidbody->SetVelocity(force);
    // The timer runs in the flight's scope, so that Finish and OnDisable can cancel it; left
    // running, it would cut short the next flight of this pooled object.
    Expire(_launchData.Lifetime).Within(&_flight);
}

void Projectile::OnEnable() {
    if (_effect) _effect->Clear();
}

void Projectile::OnDisable() {
    // A pooled shot comes back with the fields of its last flight.
    _damagedTargets.clear();
    _isActive = false;
    _flight.CancelWork();
    if (_rigidbody) {
        // A path or speed left over from this flight would carry the shot off in its next one.
        Tween::KillAll(_rigidbody.Get());
        Tween::KillAll(&Owner());
        _rigidbody->Stop();
    }
}

void Projectile::OnTriggerEnter(Collider& other) {
    if (!_isActive || HitCount() >= _launchData.Penetration) return;
    // The collider may sit on a child object, so the target is looked for up the hierarchy.
    IDamageable* target = other.Owner().GetInParents<IDamageable>();
    if (!target || !target->IsAlive()) return;
    // The insert answers false for a target already struck, so a body with several colliders takes
    // the direct damage once.
    if (_damagedTargets.insert(target).second) Hit(*target, Owner().Position(), _launchData.Damage);
    if (_launchData.AoeRadius > 0) Blast();
    if (_launchData.OnHit) _launchData.OnHit(_launchData.HitEffect, Owner().Position(), NoRotation);
    if (HitCount() >= _launchData.Penetration) Finish();
}

// Ends the flight where the shot is, with no target struck. The hit callback runs even when there
// is no blast radius.
void Projectile::Explode() {
    if (!_isActive || HitCount() >= _launchData.Penetration) return;
    if (_launchData.AoeRadius > 0) Blast();
    if (_launchData.OnHit) _launchData.OnHit(_launchData.HitEffect, Owner().Position(), NoRotation);
    Finish();
}

void Projectile::Hit(IDamageable& target, Vec3 position, float damage) {
    DamagedInfo info;
    info.Damage = damage;
    info.HitPosition = position;
    info.PushMultiplier = _launchData.PushMultiplier;
    // Rolled for each hit, so one blast may be critical for some targets and not for others. A
    // shot of 25 with a multiplier of 1.5 deals 37, as the product is cut to a whole number.
    if (Random::Value() < _launchData.CriticalDamageChance) {
        info.IsCritical = true;
        // Of the shot's full damage, blast hits included.
        info.Damage = static_cast<float>(TruncToInt(_launchData.Damage * _launchData.CriticalDamageMultiplier));
    }
    target.TakeDamage(info);
    // Reports the hit's full damage, even where the target had less health left.
    DamageDealt.Raise(info.Damage);
}

void Projectile::Blast() {
    // Later contacts and Explode calls are then ignored, so one flight blasts once.
    _isActive = false;
    // AoeDamage is a share of the shot's damage: 40 at 0.5 makes blast hits of 20.
    const float damage = _launchData.Damage * _launchData.AoeDamage;
    for (Collider* collider : Physics::OverlapSphere(Owner().Position(), _launchData.AoeRadius, Layers::EnemyMask()))
        if (auto* target = collider->Owner().GetInParents<IDamageable>())
            Hit(*target, collider->Owner().Position(), damage);
}

void Projectile::Finish() {
    // Listeners belong to one flight; if kept, they would also hear the hits of the next shot that
    // reuses this object.
    DamageDealt.Clear();
    _flight.CancelWork();
    Push();
}

Task<> Projectile::Expire(float seconds) {
    co_await Delay(seconds);
    Finish();
}

void EnergyProjectile::Setup(ProjectileLaunchData data, Object* shooter) {
    // Null for any other kind of weapon, which OnFixedUpdate allows for. Read before the data is
    // moved on.
    _energyWeaponConfig = dynamic_cast<const EnergyWeaponConfig*>(data.Weapon);
    Projectile::Setup(std::move(data), shooter);
}

void EnergyProjectile::Launch(Vec3) {
    // The given force is dropped: OnFixedUpdate moves the shot itself, and a velocity on the body
    // would add to that.
    Projectile::Launch(Vec3(0));
    _launchTime = Time::Now();
    _isInitialPhase = true;
    // Even counts start to the right and odd ones to the left, so launches that share a counter
    // alternate.
    _direction = _launches->Count++ % 2 == 1 ? -1 : 1;
    _sideOffset = _initialOffset * static_cast<float>(_direction);
}

void EnergyProjectile::OnFixedUpdate() {
    // Without the movement numbers of an energy weapon it flies straight on at the usual speed.
    const float forwardSpeed = _energyWeaponConfig ? _energyWeaponConfig->ForwardSpeed : 30.f;
    if (!_isActive) return;
    const float stepTime = Time::Delta();
    const float sinceLaunch = Time::Now() - _launchTime;
    float step = stepTime * forwardSpeed;
    if (_isInitialPhase) {
        // Twice the speed in the first phase: at 30 units a second, a step of 0.02 seconds covers
        // 1.2 instead of 0.6.
        step *= 2;
        // The step that ends the phase is still doubled, but it already weaves below.
        if (sinceLaunch >= _initialPhaseDuration) _isInitialPhase = false;
    }
    Vec3 move = Owner().Forward() * step;
    if (_isInitialPhase) {
        if (sinceLaunch < 2 * stepTime) move += Owner().Right() * _sideOffset;
    } else if (_energyWeaponConfig) {
        const float side = stepTime * _energyWeaponConfig->SideSpeed * 4.5f * static_cast<float>(_direction);
        _sideOffset += side;
        const float limit = _energyWeaponConfig->SideMultiplier;
        // Turns round at the limit: with a limit of 1, an offset of 1.05 is set back to 1 and the
        // next step goes the other way. Without the clamp, an offset still past the limit after
        // that step would turn it round again.
        if (std::abs(_sideOffset) >= limit) {
            _direction = -_direction;
            _sideOffset = Clamp(_sideOffset, -limit, limit);
        }
        move += Owner().Right() * side;
    }
    if (_rigidbody)
        _rigidbody->MovePosition(Owner().Position() + move);
    else
        Owner().Translate(move);
}

float TweenPathLauncher::FlightSeconds(Vec3 from, Vec3 to) {
    // Only the distance along z counts: 0.6 seconds up to 2 units, 0.9 at 13.5, and 1.2 from 25
    // units on.
    return 0.6f + 0.6f * Clamp01((std::abs(to.z - from.z) - 2) / 23);
}

Tween TweenPathLauncher::Launch(Projectile& projectile, Vec3 from, Vec3 to) {
    // An older tween or a leftover speed would pull the shot off the new path.
    Tween::KillAll(&projectile.Owner());
    if (auto* body = projectile.Owner().Get<Rigidbody>()) body->Stop();
    projectile.Owner().SetPosition(from);
    Vec3 apex = (from + to) * 0.5f;
    // The midpoint goes to a fixed world height, whatever the heights of the two ends.
    apex.y = ApexHeight;
    return Tween::Path(&projectile, projectile.Owner(), {apex, to}, FlightSeconds(from, to));
}

// Adds the time of the climb to that of the fall, then spreads the level distance over the sum.
// Gravity has to be negative, and the apex, measured from the start, above the start and no lower
// than the target, or a root has no real value. With gravity -10, an apex of 5 and a target at the
// same height, it climbs for 1 second and falls for 1, starting upward at 10.
BallisticLaunch BallisticLaunch::To(Vec3 start, Vec3 target, float apexHeight, float gravity) {
    Vec3 offset = target - start;
    const float rise = offset.y;
    offset.y = 0;
    BallisticLaunch launch;
    launch.TimeToTarget = std::sqrt(-2 * apexHeight / gravity) + std::sqrt(2 * (rise - apexHeight) / gravity);
    launch.InitialVelocity = offset / launch.TimeToTarget + Axis::Up * std::sqrt(-2 * gravity * apexHeight);
    return launch;
}

Vec3 ParabolicProjectileLauncher::GetForce(Vec3 start, Vec3 target) {
    // The velocity fits only a body that falls under the world's gravity, as the arc is worked out
    // from it.
    return BallisticLaunch::To(start, target, ApexHeight, Physics::Gravity().y).InitialVelocity;
}

void GrenadeLauncher::OnStart() {
    // Keeps the ball from falling before Launch turns its gravity on.
    if (_ball) _ball->UseGravity = false;
}

void GrenadeLauncher::OnUpdate() {
    if (IsCheats::WasAidKeyPressed(Key::Space)) Launch();
}

void GrenadeLauncher::Launch() {
    if (!_ball || !_target) return;
    // The test bends the whole world's gravity, and gives it back when it goes.
    if (!_worldGravity) _worldGravity = Physics::Gravity();
    const Vec3 gravity(0, _gravity, 0);
    Physics::SetGravity(gravity);
    _ball->UseGravity = true;
    const Vec3 start = _ball->Owner().Position();
    const BallisticLaunch launch = BallisticLaunch::To(start, _target->Position(), _h, _gravity);
    _ball->SetVelocity(launch.InitialVelocity);
    if (!_debugPath) return;
    constexpr int Segments = 30;
    auto& path = Owner().GetOrAdd<LineShape>();
    path.InWorld = true;
    path.Points.clear();
    // One more point than segments, so the line holds both the start and the landing.
    for (int i = 0; i <= Segments; ++i) {
        const float t = launch.TimeToTarget * static_cast<float>(i) / Segments;
        // Start plus velocity times t plus half of gravity times t squared, the same motion that
        // the launch was solved for.
        path.Points.push_back(start + launch.InitialVelocity * t + gravity * (t * t / 2));
    }
}

void GrenadeLauncher::OnDestroy() {
    // Empty if nothing was launched. It is stored before the first change only, so repeated
    // launches still give back the gravity from before the test.
    if (_worldGravity) Physics::SetGravity(*_worldGravity);
}

} // namespace greenhold::battle
