#pragma once

#include "game/core/utility/ModValue.h"
#include "game/settlement/combat/IHeroAttacker.h"
#include "game/settlement/combat/Shooter.h"
#include "game/settlement/combat/ShooterStats.h"

namespace greenhold::settlement {

class Destructible;
class Enemies;

// Takes the nearest enemy and hurts it when its owner's blow lands, however far it has got by then. Owned by the
// fighter's own context.
class MeleeAttacker : public Service, public IHeroAttacker {
public:
    static constexpr float FindDelay = 1;

    MeleeAttacker(Object& transform, float damage, const ShooterStats& stats, Enemies& enemies)
        : Damage(damage), _enemies(enemies), _transform(transform), _stats(stats) {}

    Destructible* Victim() const override { return _victim.Get(); }
    void Update() override;
    // At the blow's moment in the owner's clip; a blow that is not ready, or has nobody to land on, does nothing.
    void DealDamage();
    bool TryFindVictim(Destructible*& victim);
    // Near enough for a blow to land.
    bool IsVictimInRange() const { return _victim && IsWithin(*_victim, _stats.MeleeAttackRange); }
    bool IsVictimInFindRange() const { return _victim && IsWithin(*_victim, _stats.Range); }
    bool CanFindNew() const;
    bool IsReady() const { return _isReady; }
    const ShooterStats& Stats() const { return _stats; }

    // What a blow deals, for upgrades and effects to change.
    ModValue Damage;
    Event<> NewVictimFound;

private:
    bool IsWithin(const Destructible& victim, float range) const;

    Enemies& _enemies;
    Ref<Object> _transform;
    const ShooterStats& _stats;
    Ref<Destructible> _victim;
    bool _isReady = true;
    bool _isFindDue = true;
    Scope _cooldown{this};
    Scope _findPause{this};
};

// A ranged fighter's gun: the shared shooter, with the damage that it deals for upgrades and effects to change. Owned
// by the fighter's own context.
class FighterShooter : public Service {
public:
    FighterShooter(Object& transform, float damage, const ShooterStats& stats, Enemies& enemies, ObjectPool& pool)
        : Damage(damage), Weapon(enemies, transform, Damage, stats, pool) {}

    ModValue Damage;
    settlement::Shooter Weapon;
};

} // namespace greenhold::settlement
