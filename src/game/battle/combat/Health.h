#pragma once

#include "engine/scene/Object.h"

namespace greenhold::battle {

class Hero;

// The health of a unit, barrel or obstacle. It may fall below 0; healing starts again from 0.
class Health : public Component {
public:
    float Value() const { return _value; }
    float MaxValue() const { return _maxValue; }
    float Progression() const { return _maxValue > 0 ? _value / _maxValue : 0; }
    // The point that its health bar follows: its own object unless content names another.
    Object& FollowPoint() const { return _healthPoint ? *_healthPoint : Owner(); }

    // Both the value and the maximum, without an event.
    void SetValue(float health);
    void TakeDamage(float damage);
    void Heal(float amount);
    // The source is always replaced; the share per second only grows.
    void SetRegenerationPercent(float percent, Ref<Hero> source);
    // Called every frame by its unit: what it regained, which is credited to the source. A dead unit regains
    // nothing. Raises no event.
    float TryRegenerate(float deltaTime);
    Hero* RegenerationSource() const { return _regenerationSource.Get(); }

    // Raised by `TakeDamage` and `Heal`.
    Event<Health&> Changed;

private:
    Ref<Object> _healthPoint;
    float _regenerationPercent = 0;
    Ref<Hero> _regenerationSource;
    float _value = 0;
    float _maxValue = 0;

    DESCRIBE(Health, (Component), _healthPoint);
};

} // namespace greenhold::battle
