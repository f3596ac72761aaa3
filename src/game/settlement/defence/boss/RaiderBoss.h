#pragma once

#include <memory>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/async/Task.h"
#include "engine/flow/StateMachine.h"
#include "game/core/startup/Instantiator.h"
#include "game/core/time/TimelineUI.h"
#include "game/settlement/combat/Enemies.h"

namespace greenhold {
class CapsuleCollider;
class HpBar;
class InWorldIndicator;
class InWorldIndicatorsFactory;
class SplineFollower;
} // namespace greenhold

namespace greenhold::settlement {

class ArmoredDestructible;
class RaiderBoss;

// The armoured raider of a boss raid. It fights as its common kind does, and becomes one of those when it gets past
// the gate.
struct RaidBossData : Asset {
    int Armor = 100;
    float MoveSpeed = 1;
    // A stun ends once the boss has lost this share of its health; 0 leaves only the stun's time to end it.
    int HealthDivider = 4;
    float StunnedDuration = 6;
    TemplateReference Skin;
    // The way that every boss raid of the scene takes.
    int WayIndex = 0;
    EnemyData* CommonEnemy = nullptr;
    VisibleOccasionData* VisibleData = nullptr;
    Sprite* ArmorIcon = nullptr;

    float MaxHealth() const { return CommonEnemy->MaxHealth; }
    float Damage() const { return CommonEnemy->Damage; }
    float AttackCountdown() const { return CommonEnemy->AttackCountdown; }
    Sprite* Icon() const { return CommonEnemy->Icon; }
    settlement::DamageType DamageType() const { return CommonEnemy->DamageType; }
    const EnemyAnimationSet& AnimationSet() const { return *CommonEnemy->AnimationSet; }

    void Validate() const;
    DESCRIBE(RaidBossData, (Asset), Armor, MoveSpeed, HealthDivider, StunnedDuration, Skin, WayIndex, CommonEnemy,
             VisibleData, ArmorIcon);
};

// The shape of a capsule, to give to another body.
struct CapsuleColliderInfo {
    float Radius = 0.5f;
    float Height = 2;
    Vec3 Center{0};

    static CapsuleColliderInfo From(const CapsuleCollider& collider);
    void ApplyTo(CapsuleCollider& collider) const;
};

// What the boss shows of its stun.
class RaiderBossEffects : public Component {
public:
    void ShowStunnedEffect();
    void HideStunnedEffect();

private:
    Ref<Object> _stunned;

    DESCRIBE(RaiderBossEffects, (Component), _stunned);
};

// One thing the boss does, made once with it and entered again on each visit. It is a scope whose work ends when the
// boss leaves it.
class RaiderBossState : public StateMachineState {
public:
    explicit RaiderBossState(RaiderBoss& boss) : Boss(boss) {}

    void Enter(std::optional<TypeId>) override {}
    void Exit(TypeId) override { CancelWork(); }

protected:
    RaiderBoss& Boss;
};

class WalkRaiderBossState : public RaiderBossState {
public:
    using RaiderBossState::RaiderBossState;
    void Enter(std::optional<TypeId>) override;
    void Tick() override;
};

class AttackRaiderBossState : public RaiderBossState {
public:
    using RaiderBossState::RaiderBossState;
    void Enter(std::optional<TypeId>) override;
    void Tick() override;

private:
    // A blow at once, then one each attack countdown.
    Task<> Swing();
    void Attack();

    Ref<ClipState> _attack;
    bool _hitDealt = true;
};

class StunnedRaiderBossState : public RaiderBossState {
public:
    using RaiderBossState::RaiderBossState;
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId to) override;
    void Tick() override;

private:
    Task<> CountDown();

    float _healthToExit = 0;
    Ref<InWorldIndicator> _timerView;
};

class MoveAwayRaiderBossState : public RaiderBossState {
public:
    using RaiderBossState::RaiderBossState;
    void Enter(std::optional<TypeId>) override;
    void Tick() override;
};

// Final: the boss takes no other state once dead.
class DeathRaiderBossState : public RaiderBossState {
public:
    using RaiderBossState::RaiderBossState;
    void Enter(std::optional<TypeId>) override;

    // Scaled seconds from the fall to the report of the death.
    static constexpr float FinishDelay = 2;

private:
    Task<> Report();
};

// The boss of a boss raid: it walks its way to the gate and beats on it. While its armour holds it loses no health;
// shots wear the armour down, a tap only shows the gauge. With no armour left it stands stunned, the towers leave it
// and taps hurt it, until the stun's time is out or it has lost its share of health; then its armour is whole again.
class RaiderBoss : public Component, public IDestructibleProvider {
public:
    void Init(const RaidBossData& data, ClipPlayer* player, ArmoredDestructible& destructible,
              InWorldIndicatorsFactory& indicators);
    void AttackTarget(Destructible& target);
    void StartWalk() { SwitchTo<WalkRaiderBossState>(); }
    void MoveAway() { SwitchTo<MoveAwayRaiderBossState>(); }
    void Die() { SwitchTo<DeathRaiderBossState>(); }
    // Before its object is handed to a common enemy.
    void Clear();
    void CallArrived() { Arrived.Raise(); }
    void CallFinished(bool isSucceed) { Finished.Raise(isSucceed); }

    Destructible* GetDestructible() const override;
    bool IsHitable() const override;
    bool IsDead() const;
    const StateMachineState* CurrentState() const { return _machine.CurrentState(); }
    ArmoredDestructible& Target() const { return *_destructible; }
    SplineFollower& Follower() const;
    ClipPlayer* Player() const { return _player.Get(); }
    HpBar* HealthBar() const { return _hpBar.Get(); }
    RaiderBossEffects* Effects() const { return _effects.Get(); }
    InWorldIndicatorsFactory& Indicators() const { return *_indicators; }
    Skin* CurrentSkin() const;
    // Its own health, which goes with its object.
    ArmoredDestructible& Own(std::unique_ptr<ArmoredDestructible> destructible);

    // A red gauge over it, full at first.
    InWorldIndicator& CreateTimer();
    void ShowArmorIndicator();
    void RemoveArmorIndicator(bool immediately);
    void SetCollidersEnabled(bool enabled);
    void PlayIdle();

    const RaidBossData* Data = nullptr;
    Ref<Destructible> Gates;
    CapsuleColliderInfo ColliderInfo;
    Ref<InWorldIndicator> ArmorIndicator;

    // Every frame that it stands at its way's end while walking.
    Event<> Arrived;
    // True at its death, false when its fight is over without it.
    Event<bool> Finished;

private:
    // Nothing brings it back from its death.
    template <class State>
    void SwitchTo() {
        if (!IsDead()) _machine.SwitchTo<State>();
    }
    void OnUpdate() override;
    void OnHealthChanged(float health);
    void OnArmorChanged(float armor);
    Vec3 GaugeOffset() const;

    Ref<HpBar> _hpBar;
    Ref<RaiderBossEffects> _effects;
    Ref<Object> _timerPoint;
    Ref<ClipPlayer> _player;
    Ref<ArmoredDestructible> _destructible;
    std::unique_ptr<ArmoredDestructible> _owned;
    InWorldIndicatorsFactory* _indicators = nullptr;
    StateMachine _machine{StateMachine::States{}};

    DESCRIBE(RaiderBoss, (Component), _hpBar, _effects, _timerPoint);
};

} // namespace greenhold::settlement
