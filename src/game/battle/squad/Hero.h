#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/audio/AudioSource.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/combat/ShootingAudio.h"
#include "game/battle/combat/UnitStats.h"

namespace greenhold {
class Collider;
class ObjectPool;
class Weapon;
} // namespace greenhold

namespace greenhold::battle {

class HeroEffects;
class HeroGameplayStatistic;
class HeroUpgradeProgression;
class PlayerAnimator;
class ShootingController;
class UnitShield;

// Carries a squad member away on an arena boss's hook or push, and back. One per member.
class HookedHandler {
public:
    explicit HookedHandler(ISquadMember& member) : _hero(member) {}

    // False, doing nothing, while hooked or pushed already.
    bool TryActivateHook(Object& hook);
    bool TryActivatePush(Vec3 direction);
    // The hook is back: the member lies stunned where it was dropped.
    void ReleaseHook();
    void ReturnToSquad();
    bool IsActive() const { return _isActive; }

private:
    // Runs in the member's scope, which owns this handler.
    static Task<> Push(Scope* member, HookedHandler* handler, Vec3 direction);

    ISquadMember& _hero;
    bool _isActive = false;
};

// One unit of the squad: a named hero or a default unit that gates add. It dies once per life: `Die` leaves it at
// 0 health and a second call does nothing until it is revived. Owned by the squad's units container or, once dead, by
// the road; the squad keeps it as a `Ref`.
class Hero : public Component, public IDamageable, public ISquadMember, public IShootingVoice {
public:
    Hero();
    ~Hero() override;

    void Inject(HeroesEvents& events, ObjectPool& pool) {
        _events = &events;
        _pool = &pool;
    }

    // Named heroes keep their own.
    void SetWeapon(const WeaponConfig& weapon);
    void SetUpgradeWeapon(const WeaponConfig* weapon);
    void SetUpgradeWeapon(const WeaponConfig& weapon, const WeaponStats& stats);
    void UpgradeAppearance();
    void Shoot();
    void TakeDamage(float damage) override;
    void TakeDamage(const DamagedInfo& info) override { TakeDamage(info.Damage); }
    void TryDie();
    void Die();
    // Back in the fight with this much health: its colliders on, its sinking called off.
    void Revive(float health);
    void LoadStats(const HeroStats& stats) { Stats.Load(stats); }
    void LoadStats(const HeroStats& stats, const HeroGradeStats& grade) { Stats.Load(stats, grade); }
    void ShowShadow(bool shown);
    // Where a dead body's slow sinking runs, so that a revival can call it off.
    Scope* Sinking() { return &_sinking; }

    bool IsHero() const { return _isHero; }
    const WeaponConfig& GetWeaponConfig() const { return *_weaponConfig; }

    ShootingPriority GetShootingPriority() const override { return ShootingPriority::Low; }
    Object& Transform() const override { return Owner(); }
    Vec3 Position() const override { return Owner().Position(); }
    bool IsAlive() const override;
    bool IgnoreBackward() const override { return false; }
    // Not kept for heroes.
    float HealthValue() const override { return 0; }
    greenhold::battle::Health& GetHealth() const override { return *Health; }
    greenhold::battle::HookedHandler& GetHookedHandler() override { return *Hooked; }
    bool IsNamedHero() const override { return _isHero; }
    bool IsUpgradeComplete() const override;
    const ShootingAudioClipInfo& ShotSound() const override { return _weaponConfig->SoundInfo; }
    AudioSource* ShotSource() const override { return Audio.Get(); }

    int Level = 1;
    HeroName Name = HeroName::Default;
    UnitStats Stats;
    Ref<greenhold::battle::Health> Health;
    Ref<PlayerAnimator> Animator;
    Ref<HeroEffects> Effects;
    Ref<greenhold::Weapon> Weapon;
    Ref<AudioSource> Audio;
    std::unique_ptr<ShootingController> Shooting;
    std::unique_ptr<HeroGameplayStatistic> Statistic;
    std::unique_ptr<UnitShield> Shield;
    std::unique_ptr<HeroUpgradeProgression> UpgradeProgression;
    std::unique_ptr<greenhold::battle::HookedHandler> Hooked;
    // Raised once the upgrade in the battle is complete: the gun switches to its upgraded shots.
    Event<> UpgradeCompleted;
    Ref<Object> Appearance;
    Ref<Object> UpgradedAppearance;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    HeroesEvents* _events = nullptr;
    ObjectPool* _pool = nullptr;
    bool _isHero = false;
    bool _hasDied = false;
    const WeaponConfig* _weaponConfig = nullptr;
    const UnitSettings* _settings = nullptr;
    Ref<Object> _shadow;
    Scope _sinking{this};
    std::vector<Ref<Collider>> _collidersOffInDeath;

    DESCRIBE(Hero, (Component), Level, _isHero, Name, _weaponConfig, _settings, _shadow, Appearance,
             UpgradedAppearance);
};

} // namespace greenhold::battle
