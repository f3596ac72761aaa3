/*
 * Keeps a target's health and turns accepted hits into events. A hit lowers the health first, then
 * raises Hitted, and a killing one goes on to Die and AliveStateChanged. The armoured kind takes
 * hits on its armour and falls back to the plain path once that is gone.
 */
#include "game/settlement/combat/Destructible.h"

#include "engine/base/Log.h"

namespace greenhold::settlement {

REGISTER(CommonDestructibleGameObject);

Destructible::Destructible(Object& transform, Sprite* hitIcon, float maxHealth, float height)
    : Height(height),
      HitIcon(hitIcon),
      MaxHealth(maxHealth),
      IsAlive(maxHealth > 0),
      Transform(transform),
      Health(this, maxHealth) {}

void Destructible::Dispose() {
    Health.Dispose();
    Die.Clear();
    AliveStateChanged.Clear();
}

bool Destructible::Hit(float damage, DamageType type, Vec3 fromPosition) {
    if (!IsAlive || (!IsHittable && type != DamageType::PlayerTap)) return false;
    const float remaining = Health.Value() - damage;
    const bool survives = remaining > 0;
    // Before any event, so that a hit from inside a listener cannot kill it a second time.
    IsAlive = survives;
    Health.SetValue(survives ? remaining : 0);
    Hitted.Raise(damage, type, fromPosition, *this);
    if (survives) return true;

    // A listener of Die may destroy the target, so the handle is checked before the second event
    // touches it.
    Guarded(typeid(*this), [&, self = Ref(this)] {
        Die.RaiseUnguarded(*this, {type});
        if (self) AliveStateChanged.RaiseUnguarded(*this);
    });
    return true;
}

void Destructible::Restore() {
    // Set before the health, so that listeners of the health change already see it alive.
    IsAlive = true;
    Health.SetValue(MaxHealth);
    InvokeAliveStateChanged();
}

ArmoredDestructible::ArmoredDestructible(Object& transform, Sprite* hitIcon, float maxArmor, float maxHealth,
                                         float height)
    : Destructible(transform, hitIcon, maxHealth, height), MaxArmor(maxArmor), Armor(this, maxArmor) {}

bool ArmoredDestructible::Hit(float damage, DamageType type, Vec3 fromPosition) {
    // At 5 armour a bullet of 8 leaves 0 and the health untouched; the next one reaches the
    // health.
    if (!IsAlive || Armor.Value() <= 0) return Destructible::Hit(damage, type, fromPosition);
    if (type == DamageType::PlayerTap)
        ArmorTapHit.Raise();
    else
        Armor.SetValue(std::max(0.f, Armor.Value() - damage));
    return true;
}

void CommonDestructibleGameObject::OnCreate() {
    _destructible = std::make_unique<Destructible>(Owner(), _hitIcon, _maxHealth, _height);
}

} // namespace greenhold::settlement
