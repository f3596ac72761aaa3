#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "game/core/utility/ModValue.h"
#include "game/core/utility/ObjectPool.h"
#include "game/presentation/combat/Guns.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/combat/IHeroAttacker.h"
#include "game/settlement/combat/ShooterStats.h"

namespace greenhold::settlement {

class Enemies;

// Picks the most wanted enemy within range and fires at it once its owner approves: a visible shot flies from the
// weapon under `transform` and the damage lands when it arrives. Towers, throwers and ranged fighters use it; the
// owner keeps it for as long as it may shoot, and a shot still in flight when it goes deals nothing.
class Shooter : public IHeroAttacker {
public:
    Shooter(Enemies& enemies, Object& transform, ModValue& damage, const ShooterStats& stats, ObjectPool& objectPool);

    void Update() override;
    Destructible* Victim() const override { return _victim.Get(); }
    // At the shot frame of the owner's animation: fires when ready, then looks again for the best victim.
    void ApproveShoot();
    // Starts the countdown without a shot, as after a reload.
    void RestCooldown();
    void LaunchProjectile();
    void DealDamage(Destructible& victim);
    bool TryFindVictim(Destructible*& victim) const;
    bool IsVictimInRange() const;
    // The gun under the transform, found once it is there.
    Weapon* TryGetWeapon();

    bool IsShootReady() const { return _isShootReady; }
    float Countdown() const { return Stats.Countdown; }
    float RotationOffset() const { return Stats.RotationOffset; }

    // The shot reaches its victim this long after it leaves.
    static constexpr float FlightSeconds = 0.2f;

    // Raised by `Update` only, when it takes a new victim.
    Event<> NewVictimFound;
    // Each hit that the victim took.
    Event<Destructible&> Landed;
    ShooterStats Stats;

private:
    bool IsInRange(const Destructible& victim) const;

    Enemies& _enemies;
    Ref<Object> _transform;
    Ref<Weapon> _weapon;
    ModValue& _damage;
    ObjectPool& _objectPool;
    Ref<Destructible> _victim;
    bool _isShootReady = true;
    // Shots in flight deal their damage only while this is current.
    Scope _life;
    Scope _cooldown{&_life};
};

} // namespace greenhold::settlement
