#pragma once

#include <memory>
#include <vector>

#include "engine/flow/StateMachine.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/UnitStats.h"
#include "game/core/utility/ObjectPool.h"

namespace greenhold {
class DamagedPainter;
class Rigidbody;
} // namespace greenhold

namespace greenhold::battle {

class Enemy;
class EnemyEvents;
class EnemyStateMachine;
class HeroesSquad;
struct SquadRunDirectionState;
class IBattleEnemyAnimator;
class StatesSequence;

// An enemy's blow: whom it goes for, how often and how hard. Owned by its enemy.
class EnemyAttack {
public:
    void Setup(Enemy& controller, const AttackStats& stats);
    void SetDamage(float damage, float aoeDamage);
    // The cool-down starts now.
    void Activate();
    bool CanAttack() const;
    bool HasAliveTarget() const;
    bool CanChangeTarget() const { return _time <= 0; }
    void UpdateTime();
    void TryResetTime();
    bool IsTargetInRange() const;
    // The nearest living companion, else the nearest living hero. False, and the target kept, when none lives.
    bool FindNewAttackTarget(const HeroesSquad* squad);
    void DealDamage(IDamageable& target);
    void DealSingeDamage(IDamageable& target, float amount);
    void DealAoeDamage();

    const AttackStats& Stats() const { return _stats; }
    // Squared: the range, but at least 1.7.
    float AttackDistance() const { return _attackDistance; }

    // A hero, a companion or a fence; may be dead or gone.
    DamageableRef Target;

private:
    static constexpr float ChangeTargetTime = 1;

    AttackStats _stats;
    float _previousAttackTime = 0;
    Enemy* _controller = nullptr;
    float _attackDistance = 1.7f * 1.7f;
    float _time = ChangeTargetTime;
};

// Drives an enemy's body by its velocity. Owned by its enemy; the body outlives it.
class EnemyMovement {
public:
    explicit EnemyMovement(Rigidbody* rigidbody) : _rigidbody(rigidbody) {}

    void Setup(float speed) { _moveSpeed = speed; }
    float Speed() const { return _moveSpeed; }
    // Straight at the squad's side of the road.
    void MoveForward();
    void ForceToTarget(Vec3 point);
    // Only the forward part follows the speed, so that it drifts sideways by at most a unit a second.
    void ForceToTargetSlightly(Vec3 point);

private:
    void Face(Vec3 velocity);

    float _moveSpeed = 0;
    Rigidbody* _rigidbody;
};

// Keeps hits from pushing an enemy back more often than its kind allows.
class EnemyPushTimer {
public:
    bool CanPush() const;
    void SavePushed();
    void SetDelay(float delay) { _delay = delay; }

private:
    float _delay = 0;
    float _timeToPush = 0;
};

// One hostile unit of a battle: on the road, out of the firing zone's sand, a road boss or an arena minion. Made and
// pooled by the enemies factory, which gives it a state machine or, for a road boss, a script of boss states.
class Enemy : public PoolItem, public IDamageable {
public:
    Enemy();
    ~Enemy() override;

    void Inject(EnemyEvents* events, const SquadRunDirectionState& runDirection) {
        Events = events;
        RunDirection = &runDirection;
    }
    // Bodies never change, so they are found once, whoever configures the enemy first.
    void Initialize(ObjectPool& pool, const std::string& key) override;

    // Gives it a machine of these states, entering the initial one. Old states live on until their call has
    // returned, but their timers and callbacks end at once.
    void SetStates(StateMachine::States states, std::optional<TypeId> initial);
    // Gives it a boss script in place of any machine, and enters its first state.
    void SetStates(std::unique_ptr<StatesSequence> sequence);
    void SetSquad(HeroesSquad* squad) { Squad = squad; }
    void SetRoad(Object* road) { Road = road; }
    void SetIsAngrySingle(bool isAngrySingle) { IsAngrySingle = isAngrySingle; }
    void SetTarget(IDamageable* target) { Attack.Target = target; }

    // Kills it at once, as a blast does. A road boss falls where it stands and raises no death.
    void Die();
    // Shows it finely whatever the crowd around it, as a boss must be.
    void ToggleLod();
    // Hides or shows the body and its shadow together.
    void ShowAppearance(bool shown);

    ShootingPriority GetShootingPriority() const override { return ShootingPriority::Low; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return _isAlive; }
    bool IgnoreBackward() const override { return false; }
    float HealthValue() const override { return Health->Value(); }
    Vec3 Position() const override { return Owner().Position(); }
    void TakeDamage(const DamagedInfo& info) override;
    Stamp UseStamp() const override { return PoolItem::UseStamp(); }

    void SetAlive(bool isAlive) { _isAlive = isAlive; }
    // Its states lean on an animation driver, a body and a collider.
    void CheckContent() const override;
    EnemyStateMachine* StateMachine() const { return _machine.get(); }
    StatesSequence* Sequence() const { return _sequence.get(); }

    EnemyVariation Type = EnemyVariation::Zombie;
    EnemyPowerType Grade = EnemyPowerType::Common;
    float Radius = 0.5f;
    EnemyEvents* Events = nullptr;
    Ref<Object> Appearance;

    greenhold::battle::Health* Health = nullptr;
    UnitStats Stats;
    std::unique_ptr<EnemyMovement> Movement;
    EnemyAttack Attack;
    Rigidbody* Body = nullptr;
    IBattleEnemyAnimator* Animator = nullptr;
    HeroesSquad* Squad = nullptr;
    // How fast squads run, also while this one's squad is gone.
    const SquadRunDirectionState* RunDirection = nullptr;
    DamagedPainter* Painter = nullptr;
    EnemyPushTimer PushTimer;
    Ref<Object> Road;
    bool IsAngrySingle = true;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void RetireSequence();

    Ref<Object> _shadow;
    bool _isAlive = false;
    std::unique_ptr<EnemyStateMachine> _machine;
    std::unique_ptr<StatesSequence> _sequence;
    // A replaced script, freed at the next frame's tick, outside any call of its states.
    std::vector<std::unique_ptr<StatesSequence>> _retiredSequences;

    DESCRIBE(Enemy, (PoolItem), Type, Grade, Radius, Appearance, _shadow);
};

// Particles for an enemy's hits and death, where a kind wants more than the factory's puffs.
class EnemyEffects : public Component {
public:
    void TakeDamage();
    void Die();

private:
    Ref<Object> _takeDamageEffect;
    Ref<Object> _deathEffect;

    DESCRIBE(EnemyEffects, (Component), _takeDamageEffect, _deathEffect);
};

} // namespace greenhold::battle
