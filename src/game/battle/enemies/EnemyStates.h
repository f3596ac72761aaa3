#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/flow/StateMachine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace greenhold::battle {

class Enemy;

// The base of every enemy and road boss state. A state is also the scope of the timers and animation callbacks that
// it starts, so that none of them outlives it.
class EnemyState : public StateMachineState {
public:
    explicit EnemyState(Enemy& controller) : Controller(controller) {}

    Enemy& Controller;

protected:
    // Calls the method for as long as this state lives and has not been cancelled.
    template <class Self>
    std::function<void()> Callback(void (Self::*method)()) {
        return [self = static_cast<Self*>(this), method, alive = WorkStamp()] {
            if (alive.IsCurrent()) (self->*method)();
        };
    }
};

// When a boss state may move on. Unlike the machine's own conditions these are handed the enemy on each ask, and
// never reset: one that has fired fires again on every later ask.
class EnemyChangeStateCondition {
public:
    EnemyChangeStateCondition() = default;
    explicit EnemyChangeStateCondition(std::function<void()> changeState) : ChangeState(std::move(changeState)) {}
    virtual ~EnemyChangeStateCondition() = default;

    // Runs the change and answers true when the condition holds.
    virtual bool TryChangeState(Enemy& enemy);
    virtual bool TryChangeState() { return true; }
    void CallChangeState() const {
        if (ChangeState) ChangeState();
    }

    std::function<void()> ChangeState;

protected:
    bool Fire() {
        CallChangeState();
        return true;
    }
};

class DeathEnemyChangeStateCondition : public EnemyChangeStateCondition {
public:
    using EnemyChangeStateCondition::EnemyChangeStateCondition;
    bool TryChangeState(Enemy& enemy) override;
    using EnemyChangeStateCondition::TryChangeState;
};

class ArriveTargetPositionChangeStateCondition : public EnemyChangeStateCondition {
public:
    ArriveTargetPositionChangeStateCondition(Vec3 target, std::function<void()> changeState)
        : EnemyChangeStateCondition(std::move(changeState)), _targetPosition(target) {}
    bool TryChangeState(Enemy& enemy) override;
    using EnemyChangeStateCondition::TryChangeState;

private:
    Vec3 _targetPosition;
};

// Something that moves, and where to be relative to it.
class IFollowTarget {
public:
    virtual ~IFollowTarget() = default;
    virtual Vec3 GetFollowPosition() const = 0;
};

class FollowTarget : public IFollowTarget {
public:
    FollowTarget(Object& target, Vec3 offset) : _target(target), _offset(offset) {}
    // Where it was last seen, once the target is gone.
    Vec3 GetFollowPosition() const override;

private:
    Ref<Object> _target;
    Vec3 _offset;
    mutable Vec3 _last{};
};

class ArriveTargetChangeStateCondition : public EnemyChangeStateCondition {
public:
    ArriveTargetChangeStateCondition(std::unique_ptr<IFollowTarget> target, std::function<void()> changeState)
        : EnemyChangeStateCondition(std::move(changeState)), _followTarget(std::move(target)) {}
    bool TryChangeState(Enemy& enemy) override;
    using EnemyChangeStateCondition::TryChangeState;
    const IFollowTarget& Target() const { return *_followTarget; }

private:
    std::unique_ptr<IFollowTarget> _followTarget;
};

class WaitForTimeChangeStateCondition : public EnemyChangeStateCondition {
public:
    WaitForTimeChangeStateCondition(float seconds, std::function<void()> changeState)
        : EnemyChangeStateCondition(std::move(changeState)), _waitTime(seconds) {}
    bool TryChangeState(Enemy& enemy) override;
    using EnemyChangeStateCondition::TryChangeState;

private:
    float _waitTime;
};

// A marker that an authored template may carry; it has no behaviour.
class AttackChangeStateCondition : public Component {
    DESCRIBE(AttackChangeStateCondition, (Component));
};

// The approach while far: walks down the road towards its target, drifting sideways only a little.
class RunningToTargetEnemyState : public EnemyState {
public:
    using EnemyState::EnemyState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override;
    void FixedTick() override;

    static constexpr int RunToAttackDistance = 16;

private:
    bool RepickTarget();
};

// The run at the chosen hero, to a point one unit in front of it.
class RunningToAttackEnemyState : public EnemyState {
public:
    using EnemyState::EnemyState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override;
    void FixedTick() override;
};

class AttackEnemyState : public EnemyState {
public:
    using EnemyState::EnemyState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void FixedTick() override;

private:
    void OnHit();
};

// The pause after a blow, before the next one or the chase.
class IdleAttackEnemyState : public EnemyState {
public:
    using EnemyState::EnemyState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void FixedTick() override;

    static constexpr float CheckDelay = 0.5f;

private:
    void Check();
};

// Stands while the squad has nobody alive.
class IdleEnemyState : public EnemyState {
public:
    explicit IdleEnemyState(Enemy& controller);
    void Enter(std::optional<TypeId>) override {}
    void Exit(TypeId) override {}
    void Tick() override;
};

// Thrown back along the road by a hit, for a tenth of a second.
class TakeDamageEnemyState : public EnemyState {
public:
    using EnemyState::EnemyState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override;

    float PushMultiplier = 1;

    static constexpr float PushTime = 0.1f;
    static constexpr float PushPower = 60;

private:
    float _stopTime = 0;
};

// Climbs out of the ground, untouchable until it stands.
class EmergeEnemyState : public EnemyState {
public:
    using EnemyState::EnemyState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId to) override;

private:
    Task<> Rise();
};

class DeathEnemyState : public EnemyState {
public:
    using EnemyState::EnemyState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
};

// The states of an ordinary enemy or an arena minion.
class EnemyStateMachine : public StateMachine {
public:
    // The standard set.
    EnemyStateMachine(Enemy& enemy, std::optional<TypeId> initial);
    EnemyStateMachine(States states, std::optional<TypeId> initial);

    static States CreateStates(Enemy& enemy);

    void Idle() { SwitchTo<IdleEnemyState>(); }
    void Emerge() { SwitchTo<EmergeEnemyState>(); }
    void RunToTarget() { Guarded<RunningToTargetEnemyState>(); }
    void RunToAttackTarget() { Guarded<RunningToAttackEnemyState>(); }
    void TakeDamage() { Guarded<TakeDamageEnemyState>(); }
    void Attack() { Guarded<AttackEnemyState>(); }
    void IdleAttack() { Guarded<IdleAttackEnemyState>(); }
    // Once: a second death raises nothing.
    void Die() { Guarded<DeathEnemyState>(); }
    // Leaves it without a state.
    void Clear() { StateMachine::Clear(TypeId::Of<RunningToTargetEnemyState>()); }
    // In whatever state is registered as its death, which for an arena minion is a boss's.
    bool IsDying() const { return IsIn<DeathEnemyState>(); }

private:
    template <class T>
    void Guarded() {
        if (!IsDying()) SwitchTo<T>();
    }
};

// Registers a state under a type: its own, or the one that the machine's requests name.
template <class Key, class State = Key>
void AddState(StateMachine::States& states, Enemy& enemy) {
    states.emplace(TypeId::Of<Key>(), std::make_unique<State>(enemy));
}

} // namespace greenhold::battle
