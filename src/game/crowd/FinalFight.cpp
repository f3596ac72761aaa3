/*
 * Runs the final fight and fires the crowd's guns, both there and during the run. The spawner
 * takes enemies from the pool one by one and follows each through its Died event, while each enemy
 * steers itself by its state from emerging to death. The shooting system asks the spawner for the
 * closest living enemy and launches pooled projectiles at it. Coroutines and timers belong to
 * scopes, so cancelling a scope ends the work started in it.
 */
#include "game/crowd/FinalFight.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/battle/combat/DamageableObstacle.h"
#include "game/battle/combat/Projectiles.h"
#include "game/battle/combat/TemporaryActiveEffect.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/enemies/EnemyAnimators.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/ui/EnemiesCounterView.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdRules.h"
#include "game/presentation/combat/Guns.h"

namespace greenhold::crowd {
namespace {

constexpr float CrowdProjectileSpeed = 34;
constexpr float CrowdEmergeSeconds = 0.85f;
constexpr float CrowdRiseSeconds = 0.15f;
constexpr float CrowdAttackReach = 2;

} // namespace

// The final-fight enemy.

void CrowdEnemy::OnCreate() {
    _collider = Owner().GetInChildren<Collider>(Inactive::Include);
    _animator = Owner().GetInChildren<battle::IBattleEnemyAnimator>(Inactive::Include);
}

void CrowdEnemy::Spawn(Crowd& heroes, battle::DamageableObstacle* fence, float health) {
    // A pooled enemy is used again and again, so work left from its last life must end before the
    // fields are set anew.
    _life.CancelWork();
    _heroes = &heroes;
    _fence = fence;
    _unit = nullptr;
    _health = health;
    _isAlive = false;
    // Cancelling _life also drops a pause running in _resting, and with it the callback that would
    // set this flag. Without the reset, a reused enemy might never strike.
    _isAttackReady = true;
    Emerge().Within(&_life);
}

Task<> CrowdEnemy::Emerge() {
    _state = State::Emerge;
    if (_collider) _collider->SetEnabled(false);
    if (_animator) {
        _animator->Initialize();
        _animator->TriggerEmerge();
    }
    co_await Delay(CrowdEmergeSeconds);
    _isAlive = true;
    _state = State::MoveForwardToTarget;
    if (_animator) _animator->ActivateMovement();
    co_await Delay(CrowdRiseSeconds);
    if (_collider) _collider->SetEnabled(true);
}

// The fence goes before the unit: while one is set, only its state counts. An enemy spawned
// without a fence has no unit yet either, so its first update after emerging goes to FindTarget().
bool CrowdEnemy::TargetIsAlive() const {
    if (_fence) return _fence->IsAlive();
    return _unit && _unit->IsAlive() && _unit->Owner().IsActiveInHierarchy();
}

Vec3 CrowdEnemy::TargetPosition() const {
    if (_fence) return _fence->Owner().Position();
    return _unit ? _unit->Owner().Position() : Owner().Position();
}

// Gives up the fence until the next Spawn(), so from here on the enemy chases units only. When no
// living unit is left it turns Idle, a state that OnUpdate() never leaves.
void CrowdEnemy::FindTarget() {
    _fence = nullptr;
    _unit = nullptr;
    if (_heroes) {
        float nearest = FloatMax;
        const Vec3 position = Owner().Position();
        _heroes->ApplyToUnits([&](CrowdUnit& unit) {
            if (!unit.IsAlive()) return;
            const float distance = SqrLength(unit.Owner().Position() - position);
            if (distance < nearest) {
                nearest = distance;
                _unit = &unit;
            }
        });
    }
    _state = _unit ? State::MoveToTarget : State::Idle;
    if (_state == State::Idle && _animator) _animator->TriggerIdle();
}

void CrowdEnemy::OnUpdate() {
    if (!_isAlive) return;
    const float dt = Time::Delta();
    if (_state == State::MoveToTarget) {
        if (!TargetIsAlive()) {
            FindTarget();
        } else {
            Vec3 direction = TargetPosition() - Owner().Position();
            // Height is ignored so that the enemy stays upright and on its level. Straight above
            // or below the target no direction remains, and the turn is skipped.
            direction.y = 0;
            direction = Normalized(direction);
            if (direction != Vec3{}) Owner().SetRotation(LookRotation(direction));
            Owner().Translate(direction * _speed * dt);
        }
    } else if (_state == State::MoveForwardToTarget) {
        if (!TargetIsAlive()) {
            FindTarget();
        } else {
            Owner().Translate({0, 0, -_speed * dt});
            // Only the distance along z counts, as the enemy walks straight down its lane and may
            // be well to the side of the fence's centre.
            if (std::abs(TargetPosition().z - Owner().Position().z) < CrowdAttackReach) {
                _state = State::AttackTarget;
                StartAttack();
            }
        }
    }
    // A separate test, so an enemy that has just come within reach passes through here in the same
    // frame. StartAttack() has already cleared _isAttackReady, which prevents a second blow.
    if (_state == State::AttackTarget) {
        if (!TargetIsAlive())
            FindTarget();
        else if (_isAttackReady)
            StartAttack();
    }
}

void CrowdEnemy::StartAttack() {
    _isAttackReady = false;
    // The pause runs from the start of the blow, not from the moment it lands.
    After(&_resting, _attackDelay, [this] { _isAttackReady = true; });
    // The target is captured now, so a blow that lands later in the animation still goes to the
    // one it was aimed at. It checks _isAlive again because the enemy may have died during the
    // swing.
    auto hit = [this, fence = _fence, unit = _unit] {
        if (!_isAlive) return;
        battle::DamagedInfo info;
        info.Damage = 1;
        if (fence)
            fence->TakeDamage(info);
        else if (unit)
            unit->TakeDamage(1);
    };
    if (_animator)
        _animator->Attack(hit);
    else
        hit();
}

void CrowdEnemy::TakeDamage(const battle::DamagedInfo&) {
    if (!_isAlive) return;
    _health -= 1;
    if (_health <= 0) Kill(true);
}

void CrowdEnemy::Die() {
    if (_isAlive) Kill(false);
}

// Both callers check _isAlive, which is cleared first, so Died is raised once per life; the
// spawner's count relies on that. Sink() has to start after CancelWork(), which would otherwise
// stop it too.
void CrowdEnemy::Kill(bool shot) {
    _isAlive = false;
    _state = State::Dead;
    _life.CancelWork();
    if (_collider) _collider->SetEnabled(false);
    if (shot && _events) _events->CallZombieDied();
    Died.Raise(*this);
    if (_animator) _animator->TriggerDie();
    Sink().Within(&_life);
}

Task<> CrowdEnemy::Sink() {
    // This wait and the tween run on real time, so bodies sink even while game time is slowed.
    // Push() comes last because the pool may hand the enemy out again from then on.
    co_await RealDelay(1);
    co_await Tween::MoveY(this, &Owner(), -1, 1).Unscaled();
    Push();
}

// The wave.

void CrowdEnemiesSpawner::Activate(Crowd& heroes) {
    _heroes = &heroes;
    for (const Ref<battle::DamageableObstacle>& fence : _fences)
        if (fence) fence->Setup({}, _fenceHealth, nullptr, nullptr);
    if (_counterView) _counterView->Owner().SetActive(true);
    Wave().Within(WhileActive());
}

Task<> CrowdEnemiesSpawner::Wave() {
    // Health is fixed here for the whole wave: with 40 or more units at this moment every enemy
    // takes two hits, even if the crowd shrinks later.
    const float health = static_cast<float>(WaveHealth(_heroes ? _heroes->TotalCount() : 0));
    std::vector<std::pair<float, const TemplateOf<CrowdEnemy>*>> keyed;
    // Each enemy gets a random key, and sorting by it shuffles the wave. The entries point into
    // _spawnData, which must not change while the wave runs.
    for (const SpawnPair& pair : _spawnData)
        for (int i = 0; i < pair.Count; ++i) keyed.emplace_back(Random::Value(), &pair.Prefab);
    std::ranges::stable_sort(keyed, {}, &std::pair<float, const TemplateOf<CrowdEnemy>*>::first);
    // Counts the whole wave before the first enemy appears, so killing the early ones quickly
    // can't raise Finished while others are still to come.
    _totalCount = static_cast<int>(keyed.size());
    if (_counterView) _counterView->SetMaxCount(_totalCount);
    if (_totalCount == 0) {
        // Without enemies no death would ever raise the event, so an empty wave reports its end
        // here.
        Finished.Raise();
        co_return;
    }
    for (const auto& [key, source] : keyed) {
        Create(*source, health);
        co_await Delay(Random::Range(_spawnMinDelay, _spawnMaxDelay));
    }
}

battle::DamageableObstacle* CrowdEnemiesSpawner::FenceInLane(float x) const {
    if (_fences.empty() || !_fences.front()) return nullptr;
    const Vec3 first = _fences.front()->Owner().Position();
    // Only x differs from the first fence's position, so the search expects the fences to stand in
    // one row. A lane without a living fence gives null.
    const Vec3 probe{x, first.y, first.z};
    for (const Ref<battle::DamageableObstacle>& fence : _fences)
        if (fence && fence->IsAlive() && fence->GetBounds().Contains(probe)) return fence.Get();
    return nullptr;
}

void CrowdEnemiesSpawner::Create(const TemplateOf<CrowdEnemy>& source, float health) {
    const float z = Owner().Position().z;
    // The y of _min and _max is an offset along z: with the spawner at z = 20, the default 0 to 6
    // gives 20 to 26.
    const Vec3 position{Random::Range(_min.x, _max.x), 0, Random::Range(z + _min.y, z + _max.y)};
    CrowdEnemy& enemy = _pool->PopOrCreate(source, position, AngleAxis(180, Axis::Up));
    enemy.Died.Subscribe(this, &CrowdEnemiesSpawner::HandleDeath);
    enemy.Spawn(*_heroes, FenceInLane(position.x), health);
    _list.emplace_back(&enemy);
}

void CrowdEnemiesSpawner::HandleDeath(CrowdEnemy& enemy) {
    // The enemy goes back to the pool and Create() subscribes again on its next use; a
    // subscription left behind would count that death twice.
    enemy.Died.Unsubscribe(this, &CrowdEnemiesSpawner::HandleDeath);
    std::erase_if(_list, [&](const Ref<CrowdEnemy>& each) { return !each || each.Get() == &enemy; });
    --_totalCount;
    if (_counterView) _counterView->SetTargetCount(_totalCount);
    EnemyDied.Raise(enemy);
    // Raised after EnemyDied, so listeners have dealt with the last enemy before they hear that
    // the wave is over.
    if (_totalCount <= 0) Finished.Raise();
}

CrowdEnemy* CrowdEnemiesSpawner::Closest() const {
    CrowdEnemy* closest = nullptr;
    for (const Ref<CrowdEnemy>& enemy : _list)
        if (enemy && enemy->IsAlive() && (!closest || enemy->Owner().Position().z < closest->Owner().Position().z))
            closest = enemy.Get();
    return closest;
}

void CrowdEnemiesSpawner::HideFences() {
    if (_counterView) _counterView->Owner().SetActive(false);
    for (const Ref<battle::DamageableObstacle>& fence : _fences)
        if (fence) Tween::MoveY(this, &fence->Owner(), -3, 0.5f);
}

// The shooters.

void ShootingSystem::OnStart() {
    RunShooting().Within(WhileActive());
}

void ShootingSystem::OnUpdate() {
    if (!_crowd->CanShoot) {
        _runActive = false;
    } else if (!_runActive) {
        _runActive = true;
        // Runs once each time shooting becomes allowed. Random timers keep the units from all
        // being ready at the same moment.
        _crowd->ApplyToUnits([](CrowdUnit& unit) { unit.RefreshShootingTimerToRandom(); });
    }
}

// Draws a single point and returns null if its unit can't fire, without trying another. The share
// of ready units therefore sets how often a turn ends in a shot.
CrowdUnit* ShootingSystem::PickReadyUnit() const {
    const std::vector<UnitPoint>& points = _crowd->UsedPoints();
    if (points.empty()) return nullptr;
    const UnitPoint& point = points[Random::Range(0, static_cast<int>(points.size()))];
    if (point.IsFree() || !point.Unit->IsAlive() || !point.Unit->CanShoot()) return nullptr;
    return point.Unit.Get();
}

Task<> ShootingSystem::RunShooting() {
    while (true) {
        co_await Until([this] { return _runActive; });
        if (CrowdUnit* unit = PickReadyUnit()) Shoot(*_pool, *unit, nullptr, true);
        co_await Delay(Random::Range(0.01f, 0.04f));
    }
}

void ShootingSystem::Activate(CrowdEnemiesSpawner& spawner) {
    // Ends the loop of an earlier call, as two loops together would double the rate of fire.
    _finalFight.CancelWork();
    FinalFight(&spawner).Within(&_finalFight);
}

Task<> ShootingSystem::FinalFight(Ref<CrowdEnemiesSpawner> spawner) {
    while (true) {
        if (CrowdUnit* unit = PickReadyUnit())
            if (CrowdEnemy* enemy = spawner ? spawner->Closest() : nullptr) Shoot(*_pool, *unit, enemy, false);
        co_await Delay(Random::Range(0.01f, 0.02f));
    }
}

void ShootingSystem::Shoot(ObjectPool& pool, CrowdUnit& unit, battle::IDamageable* target, bool runShot) {
    const battle::WeaponConfig& config = *unit.WeaponConfig();
    Weapon& gun = *unit.Gun();
    unit.RefreshShootingTimer();
    if (battle::PlayerAnimator* animator = unit.Animator()) animator->TriggerShoot();
    gun.PlayMuzzleFlash();
    const Vec3 from = gun.ShootingPoint ? gun.ShootingPoint->Position() : gun.Owner().Position();
    Vec3 direction = Axis::Forward;
    if (target) {
        Vec3 towards = target->Transform().Position() - from;
        // Shots fly level, whatever the height of the muzzle or the target.
        towards.y = 0;
        direction = Normalized(towards);
    }
    Vec3 force = direction * CrowdProjectileSpeed;
    if (const int spread = config.Stats.ShootingSpreadAngle; spread > 0) {
        // A spread of 10 turns the shot by -5 to 5 degrees about the vertical axis and leaves its
        // speed unchanged.
        const float half = static_cast<float>(spread) / 2;
        force = AngleAxis(Random::Range(-half, half), Axis::Up) * force;
    }
    const battle::ProjectileItems& items = config.Templates.DefaultProjectileItems;
    // Called when the projectile hits, after this function has returned, so it holds the pool by
    // reference and the pool must outlive the shot.
    battle::HitCallback onHit = [&pool](const TemplateOf<TemporaryActivePoolItem>& effect, Vec3 position,
                                        Quat rotation) {
        if (effect) pool.PopOrCreate(effect, position, rotation);
    };
    // A running crowd's shots only now and then take a unit of an enemy crowd with them.
    const float damage = runShot ? (Random::Value() < 0.2f ? 1.f : 0.f) : config.Stats.Damage;
    battle::ProjectileLaunchData data(damage, config, runShot ? 0 : config.Stats.CriticalProbability, items.HitEffect,
                                      std::move(onHit));
    battle::Projectile& projectile = pool.PopOrCreate(items.Projectile, from, NoRotation);
    projectile.Setup(std::move(data), &unit.Owner());
    if (force != Vec3{}) projectile.Owner().SetRotation(LookRotation(force));
    projectile.Launch(force);
}

REGISTER(CrowdEnemy);
REGISTER(CrowdEnemiesSpawner);
REGISTER(ShootingSystem);

} // namespace greenhold::crowd
