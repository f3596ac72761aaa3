#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/battle/enemies/EnemyStates.h"

namespace greenhold::battle {

class IBrokenRoad;
class CameraShake;
class HeroesSquad;

// A road boss's script: states run one after the other, the head of the queue being the current one. A state that
// leaves the queue is kept whole until the call that removed it has returned. Owned by its boss.
class StatesSequence {
public:
    StatesSequence& Add(std::unique_ptr<StateMachineState> state);
    // Null when the script has run out.
    StateMachineState* CurrentState() const { return _states.empty() ? nullptr : _states.front().get(); }
    std::size_t Count() const { return _states.size(); }
    // The script ran to its end, rather than being dropped.
    bool HasRunOut() const { return _states.empty() && !_deactivated; }

    void Enter();
    void Tick();
    void FixedTick();
    void Next();
    void SwitchToDeath(std::unique_ptr<StateMachineState> death);
    // Drops the script without exiting anything.
    void Deactivate();

private:
    // Holds removed states until the outermost call has returned.
    class Call {
    public:
        explicit Call(StatesSequence& sequence) : _sequence(sequence) { ++_sequence._depth; }
        ~Call() {
            if (--_sequence._depth == 0) _sequence._removed.clear();
        }

    private:
        StatesSequence& _sequence;
    };

    void Remove(std::unique_ptr<StateMachineState> state);

    std::deque<std::unique_ptr<StateMachineState>> _states;
    std::vector<std::unique_ptr<StateMachineState>> _removed;
    int _depth = 0;
    bool _deactivated = false;
};

// What the run-up to the roar needs: how near to stop, and how fast to get there in time.
struct RunToRoarInitData {
    RunToRoarInitData(float timeToDestination, float distanceToPlayer, float startRoarDistance, float squadSpeed);

    float StartRoarDistance;
    float Speed;
};

// A state that moves on when one of its conditions says so.
class ConditionalBossState : public EnemyState {
public:
    ConditionalBossState(Enemy& boss, std::vector<std::unique_ptr<EnemyChangeStateCondition>> conditions)
        : EnemyState(boss), _changeStateConditions(std::move(conditions)) {}

protected:
    // In order; the first that fires ends the asking.
    bool AskFirst();
    // In order; every one is asked.
    void AskAll();
    bool IsCurrent(const StatesSequence& sequence) const { return sequence.CurrentState() == this; }
    bool IsDead() const;

    std::vector<std::unique_ptr<EnemyChangeStateCondition>> _changeStateConditions;
};

// Runs up the road to stop at the roar distance ahead of the squad.
class RunToRoarBossState : public ConditionalBossState {
public:
    RunToRoarBossState(Enemy& boss, RunToRoarInitData data, std::unique_ptr<EnemyChangeStateCondition> arrival);
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void FixedTick() override;

    const RunToRoarInitData& Data() const { return _initData; }

private:
    RunToRoarInitData _initData;
};

// Stands and roars for a while, riding the road; falls if it is killed meanwhile.
class AngryBossState : public ConditionalBossState {
public:
    AngryBossState(Enemy& boss, StatesSequence& sequence, float waitTime,
                   std::vector<std::unique_ptr<EnemyChangeStateCondition>> conditions);
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId to) override;
    void Tick() override;

    static constexpr float StopAnimationDuration = 1.38f;
    static constexpr float MinStateDuration = 2.315f;

private:
    StatesSequence& _sequence;
    float _waitTime;
    float _timeToStopAngry = 0;
};

// Keeps pace with the squad while closing in over the follow duration.
class FollowSquadBossState : public ConditionalBossState {
public:
    FollowSquadBossState(Enemy& boss, float followDuration, std::unique_ptr<EnemyChangeStateCondition> condition);
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override;
    void FixedTick() override;

private:
    float _speed = 0;
    float _followDuration;
};

// Charges at the squad and hands over to the blow once near enough.
class RunToAttackBossState : public EnemyState {
public:
    RunToAttackBossState(Enemy& boss, StatesSequence& sequence, float runDuration);
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override;
    void FixedTick() override;

    static constexpr int CheckAttackDelay = 5;
    // Squared.
    static constexpr float MinAttackDistance = 70;

private:
    StatesSequence& _sequence;
    float _runDuration;
    int _checkAttackTime = 0;
    float _speed = 0;
};

// The crushing blow at the whole squad.
class AttackBossState : public ConditionalBossState {
public:
    AttackBossState(Enemy& boss, StatesSequence& sequence, CameraShake* shake,
                    std::unique_ptr<EnemyChangeStateCondition> condition);
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override;

private:
    void OnHit();

    StatesSequence& _sequence;
    CameraShake* _shake;
};

class IdleBossState : public ConditionalBossState {
public:
    IdleBossState(Enemy& boss, std::unique_ptr<EnemyChangeStateCondition> condition);
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override { AskFirst(); }
};

// Walks to a point at a set speed.
class MoveToTargetPositionBossState : public ConditionalBossState {
public:
    MoveToTargetPositionBossState(Enemy& boss, Vec3 target, float speed,
                                  std::vector<std::unique_ptr<EnemyChangeStateCondition>> conditions);
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void FixedTick() override;
    void Setup(Vec3 position) { _targetPosition = position; }

private:
    Vec3 _targetPosition;
    float _speed;
};

// Walks along the road to a point in a set time.
class MoveToPositionBossState : public ConditionalBossState {
public:
    MoveToPositionBossState(Enemy& boss, Vec3 target, float duration,
                            std::vector<std::unique_ptr<EnemyChangeStateCondition>> conditions);
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
    void Tick() override { AskFirst(); }
    void FixedTick() override;

private:
    Vec3 _moveVector{};
    Vec3 _targetPosition;
    float _duration;
};

// Falls where it stands. It stays a target, but only the states raise a death, so it cannot die twice.
class FallDownBossState : public EnemyState {
public:
    using EnemyState::EnemyState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
};

// The boss's death, and an arena minion's.
class DeathBossState : public EnemyState {
public:
    using EnemyState::EnemyState;
    void Enter(std::optional<TypeId> from) override;
    void Exit(TypeId) override {}
};

// Extra puffs and debris that a boss shows as it dies, each group after its delay.
class EnemyDeathFeedbacks : public Component {
public:
    struct EffectsFeedback {
        float Delay = 0;
        std::vector<Ref<Object>> Effects;

        DESCRIBE(EffectsFeedback, (), Delay, Effects);
    };

    void Activate();

private:
    std::vector<EffectsFeedback> _effectsFeedbacks;

    DESCRIBE(EnemyDeathFeedbacks, (Component), _effectsFeedbacks);
};

// Builds the road bosses' scripts. Owned by the enemies factory; the road outlives it.
class EnemiesStatesFactory {
public:
    EnemiesStatesFactory(const IBrokenRoad* road, CameraShake* shake) : _road(road), _shake(shake) {}

    // The long chase of the levels that end in the bridge's explosion.
    std::unique_ptr<StatesSequence> CreateBossStates(Enemy& boss, HeroesSquad& squad) const;
    static StateMachine::States CreateDefaultEnemyStates(Enemy& enemy) {
        return EnemyStateMachine::CreateStates(enemy);
    }

    void CreateRunToRoar(StatesSequence& sequence, Enemy& boss, HeroesSquad& squad, float duration) const;
    void CreateAngryState(StatesSequence& sequence, Enemy& boss, float waitTime) const;
    void CreateFollowSquadBossState(StatesSequence& sequence, Enemy& boss, float followDuration,
                                    float stateDuration) const;
    void CreateAndAddRunToAttackBossState(StatesSequence& sequence, Enemy& boss, float duration) const;
    void CreateAndAddFifthState(StatesSequence& sequence, Enemy& boss) const;
    void CreateAndAddIdleState(StatesSequence& sequence, Enemy& boss) const;
    void CreateMoveToTargetPositionBossState(StatesSequence& sequence, Enemy& boss, float duration) const;
    void CreateFallDownBossState(StatesSequence& sequence, Enemy& boss) const;
    std::unique_ptr<RunToRoarBossState> CreateRunToRoarBossState(StatesSequence& sequence, Enemy& boss,
                                                                 HeroesSquad& squad, RunToRoarInitData data,
                                                                 Vec3 followOffset) const;

private:
    const IBrokenRoad* _road;
    CameraShake* _shake;
};

// The short script of every other level: walk in, roar, walk up to the squad and fight there.
class DefaultBossStates {
public:
    static std::unique_ptr<StatesSequence> CreateStatesSequence(Enemy& boss, CameraShake* shake);

    static void CreateMoveToTargetPosition(StatesSequence& sequence, Enemy& boss, Vec3 position, float speed);
    static void CreateAngryState(StatesSequence& sequence, Enemy& boss, float waitTime);
    static void CreateAttackState(StatesSequence& sequence, Enemy& boss, CameraShake* shake);

    static constexpr Vec3 FirstStop{0, 0, 25};
    static constexpr Vec3 SecondStop{0, 0, 9};
};

} // namespace greenhold::battle
