#pragma once

#include "engine/scene/Object.h"
#include "game/battle/BattleTypes.h"

namespace greenhold::battle {

// One hit, made by whoever deals it.
struct DamagedInfo {
    // Filled in by an enemy that takes the hit, with its own object.
    Ref<Object> HitTransform;
    float Damage = 0;
    // Only the critical hits of enemies and barrels show a number.
    bool IsCritical = false;
    // Where the number appears.
    Vec3 HitPosition{0};
    // How hard the hit throws an enemy back; 0 does not push.
    float PushMultiplier = 1;
};

// Anything that the heroes can shoot and the enemies can hit: heroes, companions, enemies, barrels and obstacles.
// Keep one as a `DamageableRef`.
class IDamageable {
public:
    virtual ShootingPriority GetShootingPriority() const = 0;
    virtual Object& Transform() const = 0;
    virtual bool IsAlive() const = 0;
    // Not to be chosen once it is behind the shooter.
    virtual bool IgnoreBackward() const = 0;
    // Read by the choice of targets to foresee kills.
    virtual float HealthValue() const = 0;
    virtual Vec3 Position() const { return Transform().Position(); }
    virtual void TakeDamage(const DamagedInfo& info) = 0;
    // The radius of its body, which melee attacks reach to; only an enemy has one.
    virtual float BodyRadius() const { return 0; }
    // Current for as long as it is this one target: a pooled one overrides it with its use.
    virtual Stamp UseStamp() const { return dynamic_cast<const Scope&>(*this).LifeStamp(); }

protected:
    ~IDamageable() = default;
};

// A weak handle to one use of a damageable. It tests false once the target is gone, and stays false when a pool
// hands the same object out again.
class DamageableRef {
public:
    DamageableRef() = default;
    DamageableRef(IDamageable* target) : _target(target), _use(target ? target->UseStamp() : Stamp()) {}
    DamageableRef(IDamageable& target) : DamageableRef(&target) {}

    IDamageable* Get() const { return _use.IsCurrent() ? _target.Get() : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    IDamageable& operator*() const {
        if (!*this) ThrowMissingObject(TypeId::Of<IDamageable>());
        return *_target;
    }
    IDamageable* operator->() const { return &**this; }
    bool operator==(const DamageableRef&) const = default;
    bool operator==(const IDamageable* other) const { return Get() == other; }

private:
    Ref<IDamageable> _target;
    Stamp _use;
};

// The physics layers that keep the two sides apart.
namespace Layers {
// "Enemy"
LayerMask EnemyMask();
// "Player"
LayerMask HeroMask();
} // namespace Layers

} // namespace greenhold::battle
