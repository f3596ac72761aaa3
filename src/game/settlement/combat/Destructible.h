#pragma once

#include "engine/assets/Colour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Sprite.h"
#include "game/core/utility/React.h"

namespace greenhold::settlement {

enum class DamageType { Undefined, Jaws, PlayerTap, Bullet, Radiation };
DESCRIBE_ENUM(DamageType, Undefined, Jaws, PlayerTap, Bullet, Radiation)

// The health of anything in the settlement that can be hurt. Owned by whoever made it; others keep it as a `Ref`.
class Destructible : public Scope {
public:
    struct DieArgs {
        DamageType LastHitType = DamageType::Undefined;
    };

    Destructible(Object& transform, Sprite* hitIcon, float maxHealth, float height);

    virtual void Dispose();
    // False when the hit is refused.
    virtual bool Hit(float damage, DamageType type, Vec3 fromPosition);
    // Alive again, at full health.
    void Restore();
    // Never revives.
    void RestoreHealth(float amount) { Health.SetValue(Clamp(Health.Value() + amount, 0.f, MaxHealth)); }
    // For an owner that has set `IsAlive` itself.
    void InvokeAliveStateChanged() { AliveStateChanged.Raise(*this); }
    // Of its health, in 0..1.
    float Share() const { return Clamp01(Health.Value() / MaxHealth); }

    // Where its bar and its damage numbers hang.
    float Height;
    // Shown over it once the player has tapped it; may be null.
    Sprite* HitIcon;
    float MaxHealth;
    bool IsAlive;
    // The player's taps hit it regardless.
    bool IsHittable = true;
    Ref<Object> Transform;
    ReactValueWithSource<float, Destructible*> Health;

    // With the damage that was dealt, not the health that was lost, and where it came from.
    Event<float, DamageType, Vec3, Destructible&> Hitted;
    Event<Destructible&, DieArgs> Die;
    Event<Destructible&> AliveStateChanged;
};

// Loses no health while any armour is left. Taps do not wear the armour, and damage beyond it is lost.
class ArmoredDestructible : public Destructible {
public:
    ArmoredDestructible(Object& transform, Sprite* hitIcon, float maxArmor, float maxHealth, float height);

    bool Hit(float damage, DamageType type, Vec3 fromPosition) override;
    void RestoreArmor() { Armor.SetValue(MaxArmor); }

    const float MaxArmor;
    ReactValueWithSource<float, Destructible*> Armor;
    Event<> ArmorTapHit;
};

// A component through which taps and blasts find what they can hurt on its object.
class IDestructibleProvider {
public:
    // Null until it has been made.
    virtual Destructible* GetDestructible() const = 0;
    virtual bool IsHitable() const = 0;

protected:
    ~IDestructibleProvider() = default;
};

// Gives its object health, from its waking on.
class CommonDestructibleGameObject : public Component, public IDestructibleProvider {
public:
    Destructible* GetDestructible() const override { return _destructible.get(); }
    bool IsHitable() const override { return IsActiveAndEnabled(); }

    bool OverrideIndicatorColor = false;
    Colour IndicatorColor;

protected:
    void OnCreate() override;

private:
    float _maxHealth = 100;
    float _height = 2;
    Sprite* _hitIcon = nullptr;
    std::unique_ptr<Destructible> _destructible;

    DESCRIBE(CommonDestructibleGameObject, (Component), _maxHealth, _height, _hitIcon, OverrideIndicatorColor,
             IndicatorColor);
};

} // namespace greenhold::settlement
