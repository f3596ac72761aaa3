#pragma once

#include <memory>

#include "game/battle/BattleEvents.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/UnitStats.h"

namespace greenhold::battle {

class AdditionalHero;
class HeroEffects;
class HeroGameplayStatistic;
class PlayerAnimator;
class TemporaryActiveEffect;
class UnitShield;

// What a companion does as it falls, beside the fall itself: the battle robot's fading face. Lives on the companion.
class IHeroDeath {
public:
    virtual void Execute(ISquadMember& member) = 0;

protected:
    ~IHeroDeath() = default;
};

// A companion's blow: every living enemy within reach takes the whole of its area damage once, when the attack clip
// strikes. Lives beside the companion.
class MeleeAttack : public Component {
public:
    // Squared, for squared-distance searches.
    float AttackDistance() const { return _attackDistance * _attackDistance; }
    bool CanAttack() const;
    void Setup(const UnitStats& stats, HeroGameplayStatistic& statistic) {
        _stats = &stats;
        _statistic = &statistic;
    }
    void Attack(IDamageable& target);
    // Tries again after a fifth of the delay.
    void AddDelay();
    // On the attack clip's hit.
    void DealDamage();

    DamageableRef Target;
    // From the swing to its hit.
    bool IsActive = false;

private:
    void OnCreate() override;
    void OnUpdate() override;

    static constexpr float MaxTurnDegrees = 45;
    static constexpr float TurnDegreesPerSecond = 480;

    // Blows per second.
    float _attackSpeed = 1;
    float _attackDistance = 2;
    Ref<TemporaryActiveEffect> _dealDamageEffect;
    const UnitStats* _stats = nullptr;
    HeroGameplayStatistic* _statistic = nullptr;
    float _attackDelay = 1;
    // Far enough back that the first blow may come at once.
    float _lastAttackTime = -1e9f;

    DESCRIBE(MeleeAttack, (Component), _attackSpeed, _attackDistance, _dealDamageEffect);
};

// The rewarded companion that runs ahead of the squad: a buddy dog or a battle robot. It bites or punches whatever
// comes near, is hurt and shielded as a hero is, and falls on its own without losing the battle. Made by the heroes
// factory under the squad's units container; the squad keeps it as a `Ref`.
class AdditionalHero : public Component, public IDamageable, public ISquadMember {
public:
    AdditionalHero();
    ~AdditionalHero() override;

    void Inject(HeroesEvents& events) { _events = &events; }

    // Health, damage and area damage of the record.
    void LoadStats(const HeroStats& stats);
    void TakeDamage(const DamagedInfo& info) override;
    void TakeDamage(float damage) override;
    void TryDie();
    void Die();

    ShootingPriority GetShootingPriority() const override { return ShootingPriority::Low; }
    Object& Transform() const override { return Owner(); }
    Vec3 Position() const override { return Owner().Position(); }
    bool IsAlive() const override;
    bool IgnoreBackward() const override { return false; }
    float HealthValue() const override { return _healthValue; }
    greenhold::battle::Health& GetHealth() const override { return *Health; }
    HookedHandler& GetHookedHandler() override { return *Hooked; }

    AdditionalHeroName Name = AdditionalHeroName::BuddyDog;
    UnitStats Stats;
    Ref<greenhold::battle::Health> Health;
    Ref<PlayerAnimator> Animator;
    Ref<HeroEffects> Effects;
    Ref<MeleeAttack> Attack;
    std::unique_ptr<UnitShield> Shield;
    std::unique_ptr<HookedHandler> Hooked;
    std::unique_ptr<HeroGameplayStatistic> Statistic;

private:
    void OnCreate() override;
    void OnEnable() override;
    // Both report what the blow left after the shields.
    void Hurt(float damage, bool logged);

    HeroesEvents* _events = nullptr;
    Ref<Object> _shadow;
    // Read by the enemies' choice of targets; nothing writes it.
    float _healthValue = 0;
    bool _hasDied = false;

    DESCRIBE(AdditionalHero, (Component), _shadow, Name);
};

} // namespace greenhold::battle
