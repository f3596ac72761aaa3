#pragma once

#include <functional>
#include <optional>
#include <unordered_set>

#include "engine/di/Lifecycle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/Weapons.h"
#include "game/core/utility/ObjectPool.h"
#include "game/presentation/combat/Guns.h"

namespace greenhold::battle {

class UnitStats;

// Shows a hit effect where a shot landed.
using HitCallback =
    std::function<void(const TemplateOf<TemporaryActivePoolItem>& effect, Vec3 position, Quat rotation)>;

// The numbers of one shot, made by whoever fires it.
struct ProjectileLaunchData {
    // A hero's shot.
    ProjectileLaunchData(const UnitStats& stats, const WeaponConfig& weapon, const WeaponStats& weaponStats,
                         TemplateOf<TemporaryActivePoolItem> hitEffect, HitCallback hitCallback);
    // A shot of the given damage, with the weapon's own numbers.
    ProjectileLaunchData(float damage, const WeaponConfig& weapon, float criticalChance,
                         TemplateOf<TemporaryActivePoolItem> hitEffect, HitCallback hitCallback);
    ProjectileLaunchData() = default;

    int Penetration = 1;
    float Damage = 0;
    float CriticalDamageMultiplier = 1;
    float CriticalDamageChance = 0;
    float AoeRadius = 0;
    float AoeDamage = 0;
    float Lifetime = 1;
    float PushMultiplier = 1;
    const WeaponConfig* Weapon = nullptr;
    TemplateOf<TemporaryActivePoolItem> HitEffect;
    HitCallback OnHit;
};

// A pooled shot that hurts up to `Penetration` different targets and may blast around where it lands. It goes back
// to its pool when it is spent or its lifetime ends.
class Projectile : public PoolItem, public ContactListener {
public:
    void Initialize(ObjectPool& pool, const std::string& key) override;
    virtual void Setup(ProjectileLaunchData data, Object* shooter = nullptr);
    // Flies at that velocity; a lobbed shot is launched with none, and its path ends in `Explode`.
    virtual void Launch(Vec3 force = Vec3(0));
    void Explode();

    bool IsActive() const { return _isActive; }
    int HitCount() const { return static_cast<int>(_damagedTargets.size()); }
    const ProjectileLaunchData& LaunchData() const { return _launchData; }

    // With the damage of each hit that it deals; its listeners are dropped when it is spent.
    Event<float> DamageDealt;

protected:
    void OnCreate() override { _rigidbody = Owner().Get<Rigidbody>(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void Finish();

    ProjectileLaunchData _launchData;
    Ref<Rigidbody> _rigidbody;
    bool _isActive = false;

private:
    void Hit(IDamageable& target, Vec3 position, float damage);
    void Blast();
    Task<> Expire(float seconds);

    Ref<ParticleSystem> _effect;
    std::unordered_set<const IDamageable*> _damagedTargets;
    Ref<Object> _shooter;
    Scope _flight{this};

    DESCRIBE(Projectile, (PoolItem), _effect);
};

// How many energy shots this run has launched, so that one after another starts to the other side. Owned by the
// project context.
struct EnergyLaunches : Service {
    int Count = 0;
};

// A shot that weaves from side to side about its line of flight; one after another they start to opposite sides.
class EnergyProjectile : public Projectile {
public:
    void Inject(EnergyLaunches& launches) { _launches = &launches; }
    void Setup(ProjectileLaunchData data, Object* shooter = nullptr) override;
    void Launch(Vec3 force = Vec3(0)) override;

private:
    void OnFixedUpdate() override;

    EnergyLaunches* _launches = nullptr;
    const EnergyWeaponConfig* _energyWeaponConfig = nullptr;
    int _direction = 1;
    float _sideOffset = 0;
    float _launchTime = 0;
    bool _isInitialPhase = true;
    float _initialOffset = 0.35f;
    float _initialPhaseDuration = 0.2f;

    DESCRIBE(EnergyProjectile, (Projectile), _initialOffset, _initialPhaseDuration);
};

// Flies lobbed shots along a curve that peaks over the middle of their way.
class TweenPathLauncher {
public:
    static constexpr float ApexHeight = 5;

    // The gun ends the flight with the shot's blast.
    static Tween Launch(Projectile& projectile, Vec3 from, Vec3 to);
    // From 0.6 s for 2 units or less along the road up to 1.2 s for 25 or more.
    static float FlightSeconds(Vec3 from, Vec3 to);
};

// The velocity that throws a body under gravity (negative) to a target over an apex this high above the start.
struct BallisticLaunch {
    static BallisticLaunch To(Vec3 start, Vec3 target, float apexHeight, float gravity);

    Vec3 InitialVelocity{0};
    float TimeToTarget = 0;
};

// The throw of a lobbed shot under the world's gravity, over an apex 3 above its start.
struct ParabolicProjectileLauncher {
    static constexpr float ApexHeight = 3;

    static Vec3 GetForce(Vec3 start, Vec3 target);
};

// A developer's test of lobbed throws: Space throws the ball at the target, and may draw the way it will take.
class GrenadeLauncher : public Component {
public:
    void Launch();

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Ref<Rigidbody> _ball;
    Ref<Object> _target;
    float _h = 25;
    float _gravity = -18;
    bool _debugPath = false;
    std::optional<Vec3> _worldGravity;

    DESCRIBE(GrenadeLauncher, (Component), _ball, _target, _h, _gravity, _debugPath);
};

} // namespace greenhold::battle
