#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/animation/Clip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Event.h"
#include "engine/flow/StateMachine.h"
#include "game/battle/arena/ArenaBossData.h"
#include "game/battle/combat/Damage.h"

namespace greenhold {
class DamagedPainter;
class Material;
class Rigidbody;
} // namespace greenhold

namespace greenhold::battle {

class ArenaBoss;
class ArenaBossStateMachine;
class ArenaBossStatesSwitcher;
class ArenaEnemiesSpawner;
class FightStateProgression;
class EnemyEvents;
class HeroesSquad;
class TemporaryActiveEffect;

// The boss's layered health: each layer lost is one step of its cycle of skills.
class ArenaBossHealth : public Component {
public:
    void Load(float health, int layers);
    void TakeDamage(float damage);
    // Drops every listener of both events.
    void Clear();

    Object& FollowPoint() const { return _healthPoint ? *_healthPoint : Owner(); }
    int CurrentLayer() const { return _currentLayer; }
    int TotalLayers() const { return _totalLayers; }
    float CurrentHealth() const { return _currentHealth; }
    float MaxHealth() const { return _maxHealth; }

    // Health, the share of the layer left, and the new layer, once per hit that crosses into another layer.
    Event<float, float, int> OnHealthChanged;
    // Health and the share of the layer left, for a hit within the layer.
    Event<float, float> OnHealthOnlyChanged;

private:
    void OnDestroy() override { Clear(); }

    Ref<Object> _healthPoint;
    float _maxHealth = 0;
    int _totalLayers = 1;
    float _healthPerLayer = 0;
    int _currentLayer = 1;
    float _currentHealth = 0;

    DESCRIBE(ArenaBossHealth, (Component), _healthPoint);
};

class ArenaBossEffects;

// The rage's quickening: both multipliers are 1 while it is off.
class ArenaBossRageBoost {
public:
    explicit ArenaBossRageBoost(ArenaBossEffects* effects) : _effects(effects) {}

    void Activate(const RageSkillSettings& settings);
    void Deactivate();
    bool IsActive() const { return _active; }
    // The rage has lasted its time.
    bool IsOver() const;

    float MoveSpeedMultiplier() const { return _active ? _moveSpeedMultiplier : 1; }
    float AttackSpeedMultiplier() const { return _active ? _attackSpeedMultiplier : 1; }

private:
    ArenaBossEffects* _effects;
    bool _active = false;
    float _endTime = 0;
    float _moveSpeedMultiplier = 1;
    float _attackSpeedMultiplier = 1;
};

// Walks the boss's body after a target, speeding up to its top speed.
class MovementArenaBoss {
public:
    static constexpr float BaseMaxSpeed = 16.25f;
    static constexpr float BaseAcceleration = 5.2f;

    MovementArenaBoss(Rigidbody& rigidbody, const ArenaBossRageBoost& rage) : _rigidbody(rigidbody), _rage(rage) {}

    // One physics step towards the target.
    void MoveTo(Vec3 target);
    // Each pursuit sets off already moving.
    void Reset() { _currentSpeed = Acceleration(); }
    float MaxSpeed() const { return BaseMaxSpeed * _rage.MoveSpeedMultiplier(); }
    float Acceleration() const { return BaseAcceleration * _rage.MoveSpeedMultiplier(); }
    float CurrentSpeed() const { return _currentSpeed; }

private:
    float _currentSpeed = 0;
    Rigidbody& _rigidbody;
    const ArenaBossRageBoost& _rage;
};

// A basic attack of the boss: whether it may strike, and what the strike does.
class IArenaBossAttack {
public:
    virtual ~IArenaBossAttack() = default;
    virtual float Duration() const = 0;
    // The attack times its own end, rather than its clip.
    virtual bool OverrideDuration() const = 0;
    virtual const ClipTransition& Animation() const = 0;
    virtual void Enter() {}
    virtual void Exit() {}
    virtual bool CanAttack() const = 0;
    // Squared distances: within the range, grown by `additional`.
    virtual bool InRange(Vec3 origin, Vec3 target, float additional) const = 0;
    virtual void ExecuteAttack(Object& origin, IDamageable* target) = 0;
};

class BaseArenaBossAttack : public IArenaBossAttack {
public:
    explicit BaseArenaBossAttack(ArenaBoss& boss, const ArenaBossAttackConfig& config) : _boss(boss), _config(config) {}

    bool CanAttack() const override;
    bool InRange(Vec3 origin, Vec3 target, float additional) const override;
    // The pause between attacks, always shortened by the rage's attack speed.
    float AttackDelay() const;
    float AttackRange() const { return _config.AttackRange; }
    // Of one hit: the basic multiplier × the battle power ÷ the basic delay.
    float HitDamage() const;
    void SetLastAttackTime();

protected:
    ArenaBoss& _boss;
    const ArenaBossAttackConfig& _config;
    float _lastAttackTime = 0;
};

// A blow of the fists: the target alone, or with an area the whole squad.
class MeleeBossAttack : public BaseArenaBossAttack {
public:
    using BaseArenaBossAttack::BaseArenaBossAttack;

    float Duration() const override { return 0; }
    bool OverrideDuration() const override { return false; }
    const ClipTransition& Animation() const override;
    void ExecuteAttack(Object& origin, IDamageable* target) override;
};

// The boss's basic attacks by type, the one in use, and whom it goes for.
class ArenaBossAttackManager {
public:
    explicit ArenaBossAttackManager(ArenaBoss& boss) : _controller(boss) {}

    void Load(std::map<ArenaBossAttackType, std::unique_ptr<IArenaBossAttack>> attacks);
    // An attack of a type that the boss lacks leaves the one in use.
    void SwitchState(ArenaBossAttackType type);
    // A living companion first, else the nearest living hero.
    bool FindNewAttackTarget(const HeroesSquad& squad);
    bool TryFindAdditionalHeroTarget(const HeroesSquad& squad);
    bool HasAliveTarget() const { return Target && Target->IsAlive(); }

    IArenaBossAttack* CurrentAttack() const { return _currentAttack; }
    DamageableRef Target;

private:
    ArenaBoss& _controller;
    std::map<ArenaBossAttackType, std::unique_ptr<IArenaBossAttack>> _attacks;
    IArenaBossAttack* _currentAttack = nullptr;
};

// The looks that the boss's states switch on and off.
class ArenaBossEffects : public Component {
public:
    void ActivateRage();
    void DeactivateRage();
    // The next skill's flash; its icon goes to whoever shows it, the boss's bar.
    void ShowSkill(Sprite* icon);
    Event<Sprite*> SkillShown;

    Ref<TemporaryActiveEffect> SkillEffect;
    Ref<Object> RushPulseEffects;
    Ref<Object> RunRushEffect;
    Ref<Object> StunEffect;
    std::vector<Ref<Object>> RageEffects;

private:
    DESCRIBE(ArenaBossEffects, (Component), SkillEffect, RushPulseEffects, RunRushEffect, StunEffect, RageEffects);
};

// A weapon of the boss's hand, shown for the skills that use it. It grows out of the arm and folds back.
struct ArenaBossHand {
    std::vector<Ref<Object>> Parts;

    DESCRIBE(ArenaBossHand, (), Parts);
};

// Folds the hands of the last skill away and forms those of the next one.
class BlendShapeHandsSwitcher : public Component {
public:
    // Half the time for each: the old weapons fold, then the new ones form.
    Task<> Switch(BossFightStates previous, BossFightStates next, float duration);
    // Shows the hands of a skill at once, the others folded.
    void Show(BossFightStates skill);
    void CheckContent() const override;

private:
    Task<> Animate(const ArenaBossHand* hand, float from, float to, float duration);
    const ArenaBossHand* Find(const std::map<BossFightStates, ArenaBossHand>& hands, BossFightStates skill) const;

    std::map<BossFightStates, ArenaBossHand> _rightHand;
    std::map<BossFightStates, ArenaBossHand> _leftHand;

    DESCRIBE(BlendShapeHandsSwitcher, (Component), _rightHand, _leftHand);
};

// Where the boss's chains and shots start, and where the victory camera looks.
class ArenaBossPoints : public Component {
public:
    Object* Hook() const { return _hook.Get(); }
    Object* Shoot() const { return _shoot.Get(); }

private:
    Ref<Object> _hook;
    Ref<Object> _shoot;

    DESCRIBE(ArenaBossPoints, (Component), _hook, _shoot);
};

// Plays the boss's clips and runs the blow that a clip's "Hit" event lands.
class AnimatorArenaBoss : public Component {
public:
    ClipState& Play(const ClipTransition& clip, float speed = 1);
    // From the clip's start; the callback runs once, at its first "Hit".
    ClipState& Attack(const ClipTransition& clip, std::function<void()> onHit, float speed = 1);
    // The angry clip, then idle unless something else has been played meanwhile.
    void AngryWithIdle(const ClipTransition& angry, const ClipTransition& idle);
    ClipState& PlaySwitchWeapon();
    void TriggerDie();
    const ClipTransition& SwitchWeaponClip() const { return _switchWeaponAnimation.Clip; }

    void CheckContent() const override;

private:
    void OnCreate() override;
    void OnEvent(const std::string& name);
    ClipPlayer& Player() const;
    Task<> IdleAfterAngry(Scope* scope, Ref<ClipState> angry, ClipTransition idle);

    ArenaBossAnimationData _deathAnimation;
    ArenaBossAnimationData _switchWeaponAnimation;
    Ref<ClipPlayer> _player;
    std::function<void()> _dealDamageCallback;
    Scope _angry{this};

    DESCRIBE(AnimatorArenaBoss, (Component), _deathAnimation, _switchWeaponAnimation, _player);
};

// The boss of the arena: one target that the squad shoots, with layered health, a walk, basic attacks and a cycle of
// skills that its state machine runs. Made by the boss factory for one fight.
class ArenaBoss : public Component, public IDamageable {
public:
    ArenaBoss();
    ~ArenaBoss() override;

    void Load(ArenaEnemiesSpawner& spawner, int battlePower);
    void SetStates(StateMachine::States states, TypeId initial);
    void SetSquad(HeroesSquad* squad) { Squad = squad; }
    void Inject(EnemyEvents* events) { _events = events; }

    ShootingPriority GetShootingPriority() const override { return ShootingPriority::Low; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return _isAlive; }
    bool IgnoreBackward() const override { return false; }
    float HealthValue() const override;
    Vec3 Position() const override { return Owner().Position(); }
    void TakeDamage(const DamagedInfo& info) override;
    float BodyRadius() const override { return _radius; }

    void SetAlive(bool alive) { _isAlive = alive; }
    void HideShadow();
    // Where the victory camera looks.
    Object& ChestPoint() const { return _chest ? *_chest : Owner(); }
    void CheckContent() const override;

    int BattlePower = 0;
    const ArenaBossGeneralSettings* Settings = nullptr;
    const ArenaBossItemsData* ItemsData = nullptr;
    // An own shooting attack in place of the boss data's.
    const ShootingArenaBossAttackConfig* ShootingConfig = nullptr;
    const ArenaBossAnimationsSet* AnimationsSet = nullptr;
    Rigidbody* Body = nullptr;
    AnimatorArenaBoss* Animator = nullptr;
    ArenaBossHealth* Health = nullptr;
    ArenaBossEffects* Effects = nullptr;
    ArenaBossPoints* Points = nullptr;
    DamagedPainter* Painter = nullptr;
    std::unique_ptr<ArenaBossRageBoost> RageBoost;
    std::unique_ptr<MovementArenaBoss> Movement;
    std::unique_ptr<ArenaBossAttackManager> AttackManager;
    std::unique_ptr<ArenaBossStateMachine> StateMachine;
    std::unique_ptr<FightStateProgression> Progression;
    std::unique_ptr<ArenaBossStatesSwitcher> StatesSwitcher;
    HeroesSquad* Squad = nullptr;
    ArenaEnemiesSpawner* EnemiesSpawner = nullptr;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    Ref<Object> _shadow;
    Ref<Object> _chest;
    float _radius = 2;
    EnemyEvents* _events = nullptr;
    bool _isAlive = false;

    DESCRIBE(ArenaBoss, (Component), Settings, ItemsData, ShootingConfig, _shadow, _chest, _radius);
};

} // namespace greenhold::battle
