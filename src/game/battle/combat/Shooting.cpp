/*
 * Picks targets for a squad and turns a hero's trigger pull into projectiles. Targets enter the
 * zone through its trigger and wait in tiers until they die or vanish, while a prediction list
 * remembers how much health the shots already aimed will leave them. The controller holds the
 * current config, a private copy of the stats and the gun model, and a weapon change refreshes
 * them in that order because the later steps read the earlier ones. A shot takes a projectile from
 * the pool, sets it up, launches it and then subscribes the damage sink. The firing delay and the
 * choice of target are left to the caller.
 */
#include "game/battle/combat/Shooting.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/Template.h"
#include "game/battle/combat/AreaWeapons.h"
#include "game/battle/combat/TemporaryActiveEffect.h"
#include "game/battle/combat/UnitStats.h"

namespace greenhold::battle {

REGISTER(WeaponTransformOverride);
REGISTER(EnemiesPickerZone);

namespace {

// Must equal the length of `_damageables`, which is indexed by the result of `TierIndex`.
constexpr int TierCount = 3;

// Reverses the order of the enum, so that the largest value is searched first: a priority of value
// 2 gives tier 0, and value 0 gives tier 2.
int TierIndex(ShootingPriority priority) {
    return TierCount - 1 - static_cast<int>(priority);
}

float SquaredDistance(Vec3 a, Vec3 b) {
    const Vec3 way = a - b;
    return glm::dot(way, way);
}

// Of the target's body circle, towards the attacker.
Vec3 NearestPointOf(const IDamageable& target, Vec3 attacker) {
    // An attacker standing on the centre has no direction to normalise, so the centre itself is
    // the answer then, as it is for a body without a radius.
    const Vec3 centre = target.Position();
    const Vec3 way = attacker - centre;
    if (target.BodyRadius() <= 0 || glm::length(way) < 0.00001f) return centre;
    return centre + glm::normalize(way) * target.BodyRadius();
}

Vec3 TurnedAboutUp(Vec3 direction, float degrees) {
    return glm::angleAxis(glm::radians(degrees), Axis::Up) * direction;
}

} // namespace

// A kind without an entry keeps the placement that its model came with. Only the model moves; the
// gun object above it stays where the hero holds it. The stored rotation is in degrees.
void WeaponTransformOverride::TryOverride(WeaponType type, Object& gun) const {
    const TransformValues* found = _overrides.Find(type);
    if (!found || gun.ChildCount() == 0) return;
    Object& model = gun.Child(0);
    model.SetLocalPosition(found->Position);
    model.SetLocalRotation(Quat(glm::radians(found->Rotation)));
    model.SetLocalScale(found->Scale);
}

void EnemiesPickerZone::OnTriggerEnter(Collider& other) {
    // The collider may sit on a child of the target, so the search goes up through its parents;
    // colliders of other things are ignored.
    IDamageable* target = other.Owner().GetInParents<IDamageable>();
    if (!target) return;
    const ShootingPriority priority = target->GetShootingPriority();
    // The tier is fixed on entry: a priority that changes later does not move the target.
    _damageables[TierIndex(priority)].emplace_back(target);
    if (priority == ShootingPriority::High) Log::Info("{} entered the shooting zone", other.Owner().Name());
}

// Predictions last one second at most. Without this reset, a target whose predicted shots missed
// would go on being passed over while still alive.
void EnemiesPickerZone::OnUpdate() {
    _resetTargetsTimer -= Time::Delta();
    if (_resetTargetsTimer > 0) return;
    _resetTargetsTimer = 1;
    _targets.clear();
}

bool EnemiesPickerZone::CanShoot(float) {
    bool any = false;
    for (auto& tier : _damageables) {
        // A handle may outlive its target, so it is tested before the target is asked anything.
        std::erase_if(tier, [](const DamageableRef& target) { return !target || !target->IsAlive(); });
        any = any || !tier.empty();
    }
    std::erase_if(_targets, [](const Prediction& prediction) { return !prediction.Target; });
    return any;
}

int EnemiesPickerZone::Count() const {
    int count = 0;
    for (const auto& tier : _damageables) count += static_cast<int>(tier.size());
    return count;
}

bool EnemiesPickerZone::IsBehind(IDamageable& target, Vec3 shooterPosition) {
    return target.IgnoreBackward() && target.Position().z < shooterPosition.z;
}

EnemiesPickerZone::Prediction* EnemiesPickerZone::PredictionOf(const IDamageable& target) {
    for (Prediction& prediction : _targets)
        if (prediction.Target.Get() == &target) return &prediction;
    return nullptr;
}

// With 100 health and shots of 40, the prediction runs 60, 20, -20, so the fourth shot in the same
// second goes to another target. A tier whose targets are all spoken for gives way to the next,
// and null means none is left. The dead are not filtered here; `CanShoot` prunes them.
IDamageable* EnemiesPickerZone::GetTarget(Vec3 shooterPosition, float damage) {
    for (const auto& tier : _damageables) {
        IDamageable* pick = nullptr;
        float nearest = Infinity;
        for (const DamageableRef& handle : tier) {
            IDamageable* target = handle.Get();
            if (!target) continue;
            if (const Prediction* prediction = PredictionOf(*target); prediction && prediction->HealthLeft <= 0)
                continue;
            if (IsBehind(*target, shooterPosition)) continue;
            const float distance = SquaredDistance(target->Transform().Position(), shooterPosition);
            if (distance < nearest) {
                nearest = distance;
                pick = target;
            }
        }
        if (!pick) continue;
        if (Prediction* prediction = PredictionOf(*pick))
            prediction->HealthLeft -= damage;
        else
            _targets.push_back({pick, pick->HealthValue() - damage});
        return pick;
    }
    return nullptr;
}

// Tiers give no precedence here except in a tie, as distances are compared across all of them.
// Distance runs to the edge of the body: a centre 5 away with radius 2 counts as 3, which a
// squared range of 9 just reaches.
IDamageable* EnemiesPickerZone::TryGetClosestTargetInRange(Vec3 position, float squaredRange) {
    IDamageable* best = nullptr;
    float nearest = Infinity;
    for (const auto& tier : _damageables) {
        for (const DamageableRef& handle : tier) {
            IDamageable* target = handle.Get();
            if (!target || !target->IsAlive() || IsBehind(*target, position)) continue;
            const float distance = SquaredDistance(NearestPointOf(*target, position), position);
            if (distance <= squaredRange && distance < nearest) {
                nearest = distance;
                best = target;
            }
        }
    }
    return best;
}

ShootingController::ShootingController(Object& hero, Weapon* gun, UnitStats& stats, const battle::WeaponConfig& weapon,
                                       DamageDealtSink damageDealt, ObjectPool& pool, Event<>* upgradeCompleted)
    : _hero(hero), _weapon(gun), _stats(stats), _pool(pool), _damageDealt(std::move(damageDealt)) {
    // Comes first, as the muzzle effect needs the projectile items and the flamethrower needs the
    // config.
    SaveWeaponData(weapon, weapon.Stats);
    CreateMuzzleEffect();
    SetupFlameThrower();
    if (upgradeCompleted) upgradeCompleted->Subscribe(&_hero, [this] { OnUpgradeCompleted(); });
}

// Keeps a pointer to the config, which must therefore outlive its use here, but copies the stats,
// so the setters change this hero's gun alone. The projectile items return to the default ones,
// even after an upgrade. A lifetime of 0.5 s gives a range of 15.
void ShootingController::SaveWeaponData(const battle::WeaponConfig& weapon, const WeaponStats& stats) {
    WeaponConfig = &weapon;
    _weaponStats = stats;
    _projectileItems = &weapon.Templates.DefaultProjectileItems;
    _shootingAiming = weapon.Aiming;
    ShootingRange = _weaponStats.ProjectileLifetime * ProjectileSpeed;
}

void ShootingController::OnUpgradeCompleted() {
    _projectileItems = &WeaponConfig->Templates.UpgradeProjectileItems;
    CreateMuzzleEffect();
}

// The delay is read from the hero's stats at every call, so a change takes effect at once. `Shoot`
// neither checks nor restarts this timer.
bool ShootingController::CanShoot() const {
    return _lastShootTime + _stats.Attack.AttackDelay < Time::Now();
}

void ShootingController::RefreshShootingTimer() {
    _lastShootTime = Time::Now();
}

void ShootingController::RefreshShootingTimerToRandom() {
    // The last shot is set in the future, so the first one waits for the random part plus the full
    // attack delay.
    _lastShootTime = Time::Now() + Random::Range(0.f, _weaponStats.ShootingDelay);
}

// Factors multiply up over repeated calls, until the next weapon brings fresh stats.
void ShootingController::MultiplyAttackRange(float factor) {
    _weaponStats.ProjectileLifetime *= factor;
    ShootingRange = _weaponStats.ProjectileLifetime * ProjectileSpeed;
}

void ShootingController::SetWeapon(const battle::WeaponConfig& weapon) {
    SetWeapon(weapon, weapon.Stats);
}

void ShootingController::SetWeapon(const battle::WeaponConfig& weapon, const WeaponStats& stats) {
    SaveWeaponData(weapon, stats);
    ReplaceGun(weapon);
}

// Config, stats and projectiles stay as they are, and `Shoot` shows whatever muzzle effect the new
// model already carries.
void ShootingController::SetWeapon(Weapon& gun) {
    _weapon = &gun;
}

void ShootingController::ReplaceGun(const battle::WeaponConfig& weapon) {
    if (!_weapon || !weapon.Templates.Weapon) return;
    Object* parent = _weapon->Owner().Parent();
    Object& gun = Instantiate(*weapon.Templates.Weapon, parent);
    // The placement is copied while the old gun still exists, and the effect and flame are set up
    // only once `_weapon` refers to the new one.
    gun.SetLocalPosition(_weapon->Owner().LocalPosition());
    gun.SetLocalRotation(_weapon->Owner().LocalRotation());
    Destroy(_weapon->Owner());
    _weapon = gun.Get<Weapon>();
    CreateMuzzleEffect();
    SetupFlameThrower();
    if (_weapon)
        if (auto* placement = _hero.Get<WeaponTransformOverride>()) placement->TryOverride(weapon.Kind, gun);
}

void ShootingController::CreateMuzzleEffect() {
    if (!_weapon || !_projectileItems || !_projectileItems->MuzzleEffect) return;
    // The former effect is only switched off. The new one starts hidden, for `Shoot` to show.
    if (_weapon->MuzzleEffect) _weapon->MuzzleEffect->SetActive(false);
    Object* point = _weapon->ShootingPoint ? _weapon->ShootingPoint.Get() : &_weapon->Owner();
    Object& effect = Instantiate(*_projectileItems->MuzzleEffect, point);
    effect.SetLocalPosition(Vec3(0));
    effect.SetLocalRotation(NoRotation);
    effect.SetActive(false);
    _weapon->MuzzleEffect = &effect;
}

void ShootingController::SetupFlameThrower() {
    if (!_weapon || WeaponConfig->Kind != WeaponType::Flamethrower) return;
    if (auto* flame = _weapon->Owner().GetInChildren<FlameThrower>(Inactive::Include))
        flame->Setup(_hero, *WeaponConfig, _stats, _damageDealt);
}

Vec3 ShootingController::AimingDirection() const {
    if (_shootingAiming == ShootingAiming::Forward || !Target || !_weapon) return Axis::Forward;
    const Vec3 from = _weapon->ShootingPoint ? _weapon->ShootingPoint->Position() : _weapon->Owner().Position();
    Vec3 way = Target->Transform().Position() - from;
    way.y = 0;
    // A target straight above or below leaves no horizontal way, hence the zero vector.
    return glm::length(way) < 0.00001f ? Vec3(0) : glm::normalize(way);
}

void ShootingController::Shoot() {
    if (!WeaponConfig || WeaponConfig->Kind == WeaponType::Flamethrower || !_weapon) return;
    if (_weapon->MuzzleEffect) {
        // Shown again from its start.
        _weapon->MuzzleEffect->SetActive(false);
        _weapon->MuzzleEffect->SetActive(true);
    } else {
        Log::Info("NO MUZZLE");
    }
    const Vec3 from = _weapon->ShootingPoint ? _weapon->ShootingPoint->Position() : _weapon->Owner().Position();
    // A lobbed shot sends one projectile, whatever the projectile count and spread.
    if (WeaponConfig->Trajectory == TrajectoryType::Parabolic) return Lob(from);

    const Vec3 aim = AimingDirection();
    const int count = _weaponStats.ProjectilesPerShot;
    const auto spread = static_cast<float>(_weaponStats.ShootingSpreadAngle);
    if (count != 1) {
        // Spaces the shots evenly over the whole spread: three over 30 degrees leave at -15, 0 and
        // 15. A count of zero sends none.
        for (int i = 0; i < count; ++i) {
            const float angle =
                count == 1 ? 0 : -spread / 2 + static_cast<float>(i) * spread / static_cast<float>(count - 1);
            Launch(from, TurnedAboutUp(aim, angle) * ProjectileSpeed);
        }
        return;
    }
    Vec3 force = aim * ProjectileSpeed;
    // A single shot strays at random instead, by up to half the spread to either side.
    if (spread > 0) force = TurnedAboutUp(force, Random::Range(-spread / 2, spread / 2));
    Launch(from, force);
}

void ShootingController::Lob(Vec3 from) {
    if (!Target) return;
    // Aims at three quarters of the way: from z 0 to a target at z 20, it comes down at z 15, at a
    // fixed height.
    Vec3 to = Lerp(from, Target->Transform().Position(), 0.75f);
    to.y = 0.5f;
    Projectile& projectile = MakeProjectile(from);
    projectile.Launch();
    // Lobbed hits count as dealt damage as much as straight ones.
    if (_damageDealt) projectile.DamageDealt.Subscribe(&_hero, _damageDealt);
    // The projectile may be back in its pool before the tween completes, so the handle is tested
    // before the blast.
    const Pooled<Projectile> flight(projectile);
    TweenPathLauncher::Launch(projectile, from, to).OnComplete([flight] {
        if (flight) flight->Explode();
    });
}

void ShootingController::Launch(Vec3 from, Vec3 force) {
    Projectile& projectile = MakeProjectile(from);
    // A zero force has no direction to look along.
    if (glm::length(force) > 0) projectile.Owner().SetRotation(LookRotation(force, Axis::Up));
    projectile.Launch(force);
    // Subscribed anew for each launch, since a spent projectile drops its listeners.
    if (_damageDealt) projectile.DamageDealt.Subscribe(&_hero, _damageDealt);
}

Projectile& ShootingController::MakeProjectile(Vec3 from) {
    const ProjectileItems& items = *_projectileItems;
    Projectile& projectile = _pool.PopOrCreate(items.Projectile, from, NoRotation);
    // The callback holds copies of the pool pointer and the trajectory, not `this`, so a weapon
    // change leaves shots in flight as they were. The pool must outlive them.
    projectile.Setup(
        ProjectileLaunchData(_stats, *WeaponConfig, _weaponStats, items.HitEffect,
                             // The shot may land after its hero is gone.
                             [pool = &_pool, lobbed = WeaponConfig->Trajectory == TrajectoryType::Parabolic](
                                 const TemplateOf<TemporaryActivePoolItem>& effect, Vec3 position, Quat rotation) {
                                 ShowHit(*pool, lobbed, effect, position, rotation);
                             }),
        &_hero);
    return projectile;
}

void ShootingController::ShowHit(ObjectPool& pool, bool lobbed, const TemplateOf<TemporaryActivePoolItem>& effect,
                                 Vec3 position, Quat rotation) {
    if (!effect) return;
    if (lobbed) position.y = 0.05f;
    pool.PopOrCreate(effect, position, rotation);
}

} // namespace greenhold::battle
