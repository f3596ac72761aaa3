#pragma once

#include "engine/animation/ClipPlayer.h"
#include "engine/async/Task.h"
#include "engine/navigation/PathFollower.h"
#include "game/settlement/combat/Enemies.h"

namespace greenhold {
class VFXFactory;
}

namespace greenhold::settlement {

class InGameSurvivor;

// A hostile creature loose in the settlement: it wanders round its centre, resting between walks, and runs at and bites
// the survivor that it is given. Its health is handed to it by the factory, which owns it.
class Enemy : public Component, public IDestructibleProvider {
public:
    // Takes the look, keeping its world pose until it is settled on the body.
    void SetSkin(Skin& skin);
    void Init(Destructible& destructible, VFXFactory& effects);
    // For health made for it, which then goes with its object.
    Destructible& Own(std::unique_ptr<Destructible> destructible) { return *(_owned = std::move(destructible)); }
    void SetTarget(InGameSurvivor* target);
    bool HasTarget() const { return static_cast<bool>(Target); }
    void Hit(float damage, DamageType type, Vec3 from) { _destructible->Hit(damage, type, from); }
    // For one whose health died before it was given it.
    void PlayDeath() { OnDied(); }
    // Near enough to bite its target.
    bool IsTargetInRange() const;

    Destructible* GetDestructible() const override { return _destructible.Get(); }
    bool IsHitable() const override { return true; }
    bool IsAlive() const { return _destructible && _destructible->IsAlive; }
    void CheckContent() const override { Owner().Require<PathFollower>(); }

    const EnemyData* Data = nullptr;
    float MoveRadius = 0;
    Vec3 MoveCenter{0};
    bool FromRaid = false;
    Ref<InGameSurvivor> Target;

    // When its object goes.
    Event<Enemy&> Disposed;
    // Once its death has begun to show.
    Event<Enemy&> Die;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Attack();
    void RequestChasePath();
    void PlayWalk();
    void TryBuildWanderPath();
    Vec3 RandomDestination() const;
    void OnPathCompleted(bool found);
    void OnHitted();
    void OnDied();
    Task<> SinkAndGo(Ref<Object> sunk);

    PathFollower* _follower = nullptr;
    Ref<Skin> _skin;
    Ref<ClipPlayer> _player;
    Ref<Destructible> _destructible;
    std::unique_ptr<Destructible> _owned;
    VFXFactory* _effects = nullptr;
    bool _pathInProgress = false;
    // The rest after a wander's walk, and the countdown after a blow.
    bool _isWanderResting = false;
    bool _isAttackResting = false;
    Scope _wanderRest{this};
    Scope _attackRest{this};

    DESCRIBE(Enemy, (Component));
};

} // namespace greenhold::settlement
