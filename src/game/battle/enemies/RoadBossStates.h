#pragma once

#include <memory>
#include <vector>

#include "game/battle/enemies/EnemyStates.h"

namespace greenhold::battle {

class CameraShake;

// The road boss's last state: a blow, a roar, and another blow for as long as anyone is left to hit.
class AttackLoopBossState : public EnemyState {
public:
    AttackLoopBossState(Enemy& boss, CameraShake* shake,
                        std::vector<std::unique_ptr<EnemyChangeStateCondition>> conditions);
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override;

    // The hit of each blow.
    void DealDamage();
    bool IsRoaring() const { return _isRoaring; }

    static constexpr float RoaringDuration = 2.5f;

private:
    CameraShake* _shake;
    bool _isRoaring = false;
    float _time = 0;
    std::vector<std::unique_ptr<EnemyChangeStateCondition>> _changeStateConditions;
};

// A road boss state of a set that no level builds, asking its conditions without the enemy.
class DefaultBossState : public EnemyState {
public:
    DefaultBossState(Enemy& controller, std::vector<std::unique_ptr<EnemyChangeStateCondition>> conditions)
        : EnemyState(controller), BossConditions(std::move(conditions)) {}

    // The first that answers yes wins.
    bool TryBossConditions();

    std::vector<std::unique_ptr<EnemyChangeStateCondition>> BossConditions;
};

class MoveToTargetPositionDefaultBossState : public DefaultBossState {
public:
    MoveToTargetPositionDefaultBossState(Enemy& controller,
                                         std::vector<std::unique_ptr<EnemyChangeStateCondition>> conditions,
                                         Vec3 target, float speed)
        : DefaultBossState(controller, std::move(conditions)), _targetPosition(target), _speed(speed) {}
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override { TryBossConditions(); }
    void FixedTick() override;
    // A new point to walk to.
    void Setup(Vec3 target) { _targetPosition = target; }
    Vec3 TargetPosition() const { return _targetPosition; }
    float Speed() const { return _speed; }

private:
    Vec3 _targetPosition;
    float _speed;
};

class AngryDefaultBossState : public DefaultBossState {
public:
    AngryDefaultBossState(Enemy& controller, std::vector<std::unique_ptr<EnemyChangeStateCondition>> conditions,
                          float waitTime)
        : DefaultBossState(controller, std::move(conditions)), _waitTime(waitTime) {}
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override;

    static constexpr float StartAnimationDuration = 0.935f;
    static constexpr float StopAnimationDuration = 1.38f;
    static constexpr float MinStateDuration = StartAnimationDuration + StopAnimationDuration;

private:
    float _waitTime;
    float _timeToStopAngry = 0;
};

class DeathDefaultBossState : public DefaultBossState {
public:
    using DefaultBossState::DefaultBossState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
};

// A road boss's set-up over the plain states, which no level builds: it walks to a point, roars, then walks on to
// nine units before the road's start; a boss at no health goes to its death from the walk. It runs its states on a
// machine of its own, and changes between them itself.
class DefaultBattleBossStates {
public:
    DefaultBattleBossStates(Enemy& boss, Vec3 position, float speed);

    // Enters the initial state.
    void Enter();
    void Tick();
    void FixedTick();

    StateMachineState* Current() const { return _machine.CurrentState(); }
    MoveToTargetPositionDefaultBossState& InitialState() const {
        return _machine.Get<MoveToTargetPositionDefaultBossState>();
    }
    AngryDefaultBossState& FirstAngryState() const { return _machine.Get<AngryDefaultBossState>(); }

    static constexpr Vec3 SecondStop{0, 0, 9};
    static constexpr float AngryTime = 2;

private:
    void SwitchToDeath();

    StateMachine _machine{StateMachine::States{}};
};

} // namespace greenhold::battle
