/*
 * Picks a victim for a ranged attacker and delivers its shots. Update keeps the victim or seeks
 * another, and ApproveShoot, called by the owner, fires if the cooldown is over, restarts it and
 * picks again. Damage is dealt by a delayed callback when the shot lands, not at launch, and with
 * no usable weapon the same delay runs without a projectile.
 */
#include "game/settlement/combat/Shooter.h"

#include <limits>

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/tween/Tween.h"
#include "game/settlement/combat/Enemies.h"

namespace greenhold::settlement {

void ShooterStats::Validate() const {
    if (Countdown <= 0) throw Error("countdown must be above 0");
    if (Range <= 0) throw Error("range must be above 0");
    if (CritChance < 0 || CritChance > 1) throw Error("critChance must be within 0..1");
    if (AoeRadius < 0) throw Error("aoeRadius must not be below 0");
}

Shooter::Shooter(Enemies& enemies, Object& transform, ModValue& damage, const ShooterStats& stats,
                 ObjectPool& objectPool)
    : Stats(stats), _enemies(enemies), _transform(transform), _damage(damage), _objectPool(objectPool) {}

void Shooter::Update() {
    // A valid victim is kept even if a more important one comes near; that one is considered after
    // the next shot.
    if (_victim && _victim->IsAlive && _victim->IsHittable && IsVictimInRange()) return;
    Destructible* found = nullptr;
    if (TryFindVictim(found)) {
        _victim = found;
        NewVictimFound.Raise();
    } else {
        _victim = nullptr;
    }
}

bool Shooter::IsInRange(const Destructible& victim) const {
    if (!victim.Transform || !_transform) return false;
    const Vec3 way = victim.Transform->Position() - _transform->Position();
    return glm::dot(way, way) < Stats.Range * Stats.Range;
}

bool Shooter::IsVictimInRange() const {
    return _victim && IsInRange(*_victim);
}

bool Shooter::TryFindVictim(Destructible*& victim) const {
    victim = nullptr;
    if (!_transform) return false;
    TargetPriority bestPriority = TargetPriority::None;
    float bestDistance = std::numeric_limits<float>::max();
    for (Destructible* enemy : _enemies.GetEnemies()) {
        if (!enemy->Transform) continue;
        const TargetPriority priority = _enemies.GetTempData(*enemy).TakeDamagePriority;
        const float distance = Distance(enemy->Transform->Position(), _transform->Position());
        if (distance > Stats.Range || priority < bestPriority || !enemy->IsHittable) continue;
        // Priority comes first and distance breaks ties: a High enemy at 9 beats a Low one at 2,
        // and of two Low ones at 3 and 5 the first is taken.
        if (priority > bestPriority || distance < bestDistance) {
            victim = enemy;
            bestPriority = priority;
            bestDistance = distance;
        }
    }
    return victim != nullptr;
}

void Shooter::ApproveShoot() {
    if (!_isShootReady || !_victim || !_victim->Transform) return;
    LaunchProjectile();
    RestCooldown();
    // If nobody is found the old victim stays, and the next Update judges it.
    if (Destructible* found = nullptr; TryFindVictim(found)) _victim = found;
}

void Shooter::RestCooldown() {
    _isShootReady = false;
    // Drops a countdown that is still running, so that an earlier one cannot end the new pause too
    // soon.
    _cooldown.CancelWork();
    After(&_cooldown, Countdown(), [this] { _isShootReady = true; });
}

Weapon* Shooter::TryGetWeapon() {
    if (!_weapon && _transform) _weapon = _transform->GetInChildren<Weapon>();
    return _weapon.Get();
}

void Shooter::LaunchProjectile() {
    if (!_victim || !_victim->Transform) return;
    // Its own handle, as ApproveShoot may change the victim while the shot is in flight. The stamp
    // is tested before the shooter is touched, so a shot that outlives it deals nothing.
    const Ref<Destructible> victim = *_victim;
    const Stamp life = _life.WorkStamp();
    const auto land = [this, life, victim] {
        if (life.IsCurrent() && victim) DealDamage(*victim);
    };

    Weapon* weapon = TryGetWeapon();
    if (!weapon || !weapon->Projectile || !weapon->ShootingPoint) {
        After(&_life, FlightSeconds, land);
        return;
    }
    Vec3 end = victim->Transform->Position();
    // The aim is fixed at launch. A victim that walks on is still hurt on landing, though the
    // projectile flies to where it stood.
    end.y = 0.25f;
    const Vec3 start = weapon->ShootingPoint->Position();
    const Vec3 way = end - start;
    Quat rotation = NoRotation;
    // A way of almost no length has no direction to normalise.
    if (glm::length(way) > 1e-5f) rotation = LookRotation(glm::normalize(way));
    rotation = glm::angleAxis(glm::radians(RotationOffset()), Axis::Up) * rotation;

    SimpleProjectile& shot = _objectPool.PopOrCreate(weapon->Projectile, start, rotation);
    const Pooled<SimpleProjectile> pooled(shot);
    // The shot's own scope carries its flight, so a shot outlives the shooter and still goes back to the pool.
    Tween::Sequence(&shot)
        .Append(Tween::Move(&shot, shot.Owner(), end, FlightSeconds))
        .AppendCallback(land)
        .AppendInterval(0.1f)
        .AppendCallback([pooled] {
            if (pooled) pooled->Stop();
        })
        .AppendInterval(10)
        .AppendCallback([pooled] {
            if (pooled) pooled->Push();
        });
}

void Shooter::DealDamage(Destructible& victim) {
    const bool isCritical = Random::Value() <= Stats.CritChance;
    // Worked out on landing, so a change to the damage during the flight counts. With 10 damage
    // and a multiplier of 2, a critical hit deals 20.
    const float damage = _damage.ResultValue() * (isCritical ? Stats.CritDamageMultiplier : 1);
    const Vec3 from = _transform ? _transform->Position() : Vec3(0);
    // A victim that died or became unhittable during the flight refuses the hit, and Landed is not
    // raised.
    if (victim.Hit(damage, Stats.DamageType, from)) Landed.Raise(victim);
}

} // namespace greenhold::settlement
