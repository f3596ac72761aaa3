#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/flow/StateMachine.h"
#include "game/battle/arena/ArenaBossData.h"

namespace greenhold {
class ObjectPool;
}

namespace greenhold::battle {

class ArenaBoss;
class BossFightZoneTile;
class CameraShake;

// The charge of the boss's next skill: it fires once the charge reaches the skill's cooldown.
class FightStateProgression {
public:
    bool CanActivate() const { return _activateTime >= _cooldown; }
    void UpdateTime(float seconds) { _activateTime += seconds; }
    // A new skill starts half charged.
    void SetCooldown(float cooldown) {
        _cooldown = cooldown;
        _activateTime = cooldown / 2;
    }
    // Charged at once, and then some.
    void SetAvailable() { _activateTime = 10 * _cooldown; }
    void Reset() { _activateTime = 0; }
    float ActivateTime() const { return _activateTime; }
    float Cooldown() const { return _cooldown; }

private:
    float _activateTime = 0;
    float _cooldown = 5;
};

// Walks the level's cycle of skills, one step for each layer of health that the boss loses.
class ArenaBossStatesSwitcher {
public:
    ArenaBossStatesSwitcher(ArenaBoss& boss, FightStateProgression& progression);

    void LoadStates(std::vector<ArenaBossStateInfo> infos);
    // One step of the cycle; the list wraps.
    void SwitchState();
    void SetTargetState();

    std::optional<TypeId> TargetState;
    const BossSkillBaseSettings* PreviousSettings = nullptr;
    const BossSkillBaseSettings* CurrentSettings = nullptr;
    BossFightStates PreviousState = BossFightStates::Rush;
    BossFightStates CurrentState = BossFightStates::Rush;
    // A new step waits for the boss to change its hands.
    bool WaitForSwitchWeapon = false;
    const std::vector<ArenaBossStateInfo>& Infos() const { return _infos; }
    int CurrentIndex() const { return _currentInfoIndex; }

private:
    ArenaBoss& _boss;
    FightStateProgression& _progression;
    int _currentInfoIndex = 0;
    std::vector<ArenaBossStateInfo> _infos;
};

// The state type of a skill.
TypeId SkillStateType(BossFightStates skill);

// A state of the arena boss. Whatever an entry starts to happen later lives in `Entry`, which ends with the entry: a
// return that comes due after the boss has moved on does nothing.
class ArenaBossState : public StateMachineState {
public:
    explicit ArenaBossState(ArenaBoss& boss) : Controller(boss) {}

    ArenaBoss& Controller;
    Scope Entry{this};

protected:
    // To pursuit while the squad has heroes, else to idle.
    void ReturnToFight() const;
    // `ReturnToFight` after a while, unless the entry has ended by then.
    void ReturnAfter(float seconds);
    ArenaBossStateMachine& Machine() const;
    bool SquadHasHeroes() const;
};

// The boss's machine: nothing leaves death, and every switch ends the work of the entry that is left.
class ArenaBossStateMachine : public StateMachine {
public:
    using StateMachine::StateMachine;

    void Idle();
    void Die();
    template <class T>
    void Switch() {
        RequestSwitch(TypeId::Of<T>());
    }
    void Switch(TypeId type) { RequestSwitch(type); }
    bool IsDead() const;

protected:
    void RequestSwitch(TypeId type) override;
};

// Rest, once the squad is gone: the boss stands where it is.
class IdleArenaBossState : public ArenaBossState {
public:
    explicit IdleArenaBossState(ArenaBoss& boss);
    void Enter(std::optional<TypeId>) override {}
    void Exit(TypeId) override {}
};

// The hub: follows the chosen member, charges the skill and decides every frame what comes next.
class PursuitArenaBossState : public ArenaBossState {
public:
    PursuitArenaBossState(ArenaBoss& boss, FightStateProgression& progression)
        : ArenaBossState(boss), _stateProgression(progression) {}

    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;
    void Tick() override;
    void FixedTick() override;

    bool IsFollowing() const { return _isFollowing; }
    static constexpr float StopFollowDistance = -2;
    static constexpr float RestartFollowDelay = 0.5f;

private:
    bool InFollowRange() const;
    void StartFollow();
    void StopFollow();

    FightStateProgression& _stateProgression;
    bool _isFollowing = false;
    float _startFollowDelay = 0;
};

// One basic attack, back to pursuit once most of it has played.
class AttackArenaBossState : public ArenaBossState {
public:
    AttackArenaBossState(ArenaBoss& boss, CameraShake* shake) : ArenaBossState(boss), _shake(shake) {}

    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override {}
    void Tick() override;

    static constexpr float ReturnShare = 0.9f;

private:
    void DealDamage();

    CameraShake* _shake;
};

// The change of hands between two steps of the cycle: the next skill's icon, the next wave, and back to pursuit.
class SwitchWeaponState : public ArenaBossState {
public:
    using ArenaBossState::ArenaBossState;

    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;

private:
    Task<> SwitchHands(float half);
};

class DeathArenaBossState : public ArenaBossState {
public:
    using ArenaBossState::ArenaBossState;

    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override {}
};

// Dazed after a rage or a rush.
class StunnedArenaBossState : public ArenaBossState {
public:
    using ArenaBossState::ArenaBossState;

    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;
};

// The rage: faster steps and blows for a while, then a stun.
class RageArenaBossState : public ArenaBossState {
public:
    RageArenaBossState(ArenaBoss& boss, FightStateProgression& progression)
        : ArenaBossState(boss), _stateProgression(progression) {}

    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override {}

private:
    FightStateProgression& _stateProgression;
};

// Builds one boss's states: the basic ones, and one for each skill its cycle names.
class ArenaBossStatesFactory {
public:
    ArenaBossStatesFactory(ObjectPool& pool, CameraShake* shake) : _pool(pool), _shake(shake) {}

    StateMachine::States CreateBossStates(ArenaBoss& boss, const std::vector<ArenaBossStateInfo>& infos,
                                          BossFightZoneTile& zone, FightStateProgression& progression) const;

private:
    void AddCustomStates(StateMachine::States& states, ArenaBoss& boss, FightStateProgression& progression,
                         const std::vector<ArenaBossStateInfo>& infos, BossFightZoneTile& zone) const;

    ObjectPool& _pool;
    CameraShake* _shake;
};

} // namespace greenhold::battle
