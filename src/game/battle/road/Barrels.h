#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/battle/combat/Damage.h"

namespace greenhold {
class DamagedPainter;
}

namespace greenhold::battle {

class Barrel;
class BarrelEvents;
class ForwardMovement;
class Health;
class HeroesSquad;
class ISquadMember;

// Something a barrel does by itself every frame while it is whole. Owned by the barrel.
class BarrelModifier {
public:
    BarrelModifier(Ref<HeroesSquad> squad, Barrel& barrel) : Squad(std::move(squad)), Owner(barrel) {}
    virtual ~BarrelModifier() = default;
    virtual void Tick() = 0;

protected:
    Ref<HeroesSquad> Squad;
    Barrel& Owner;
};

// Breaks the barrel, with its reward, once the squad has passed it.
class DestroyBehindHeroBarrelModifier : public BarrelModifier {
public:
    using BarrelModifier::BarrelModifier;
    void Tick() override;
};

// The punch of a hit: a new one waits for the last to end.
class BarrelTakeDamageFeedbacks {
public:
    void Activate(Scope* scope, Ref<Object> target) { TryAnimate(scope, std::move(target)); }
    void TryAnimate(Scope* scope, Ref<Object> target);

private:
    Tween _animation;
};

// A rolling obstacle of the battle road that carries a reward. Shot down, run into, or broken by a modifier, it gives
// its reward once, shows its broken model and is removed two seconds later. Made by the barrel factory under
// "BarrelsContainer".
class Barrel : public Component, public IDamageable, public ContactListener {
public:
    using Modifiers = std::vector<std::unique_ptr<BarrelModifier>>;

    void Inject(BarrelEvents* events) { _events = events; }

    ShootingPriority GetShootingPriority() const override { return _shootingPriority; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return _isAlive; }
    bool IgnoreBackward() const override { return true; }
    float HealthValue() const override;
    void TakeDamage(const DamagedInfo& info) override;

    void Setup(float health, std::function<void()> bonusAction, BarrelRewardType rewardType, Modifiers modifiers);
    // The figures that stand on it flash with it and go when it breaks.
    void SetRewardItems(std::vector<Ref<Object>> items);
    void UpdateRotationSpeed(float moveSpeed);
    // Breaks it and gives its reward, once.
    void Die();
    // Whole again, as the bridge's reset shows it.
    void Reset();

    battle::Health& GetHealth() const { return *_health; }
    ForwardMovement& Movement() const { return *_movement; }
    DamagedPainter* Painter() const { return _painter; }
    BarrelRewardType RewardType() const { return _rewardType; }
    const std::vector<Ref<Object>>& RewardItems() const { return _bonusItems; }
    float RotationSpeed() const { return _rotationSpeed; }

    // Of its roll.
    float Radius = 1.56f;
    // Across which its reward figures stand.
    float Width = 2.72f;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collider& other) override;
    void HandleContact(ISquadMember* member);
    void DamageSquad(ISquadMember& member);
    void Break();
    void ShowHealth(int health);

    BarrelEvents* _events = nullptr;
    ShootingPriority _shootingPriority = ShootingPriority::Medium;
    // Of the toucher's own maximum health.
    float _damagePercent = 0.3f;
    // Of the maximum health of each other hero nearby.
    float _aoeDamagePercent = 0.2f;
    Ref<Object> _inner;
    Ref<Text> _healthText;
    Ref<Object> _wholeBarrel;
    Ref<Object> _destroyedBarrel;

    bool _isAlive = false;
    battle::Health* _health = nullptr;
    ForwardMovement* _movement = nullptr;
    DamagedPainter* _painter = nullptr;
    // Degrees a second.
    float _rotationSpeed = 0;
    std::function<void()> _bonusAction;
    BarrelTakeDamageFeedbacks _takeDamageFeedbacks;
    std::vector<Ref<Object>> _bonusItems;
    BarrelRewardType _rewardType = BarrelRewardType::Weapon;
    Modifiers _modifiers;

    DESCRIBE(Barrel, (Component), _shootingPriority, _damagePercent, _aoeDamagePercent, _inner, _healthText,
             _wholeBarrel, _destroyedBarrel, Radius, Width);
};

} // namespace greenhold::battle
