/*
 * Keeps a value and its maximum, which SetValue sets together; hits and heals raise Changed after
 * the value is written, so listeners read the new one.
 */
#include "game/battle/combat/Health.h"

#include <algorithm>

namespace greenhold::battle {

void Health::SetValue(float health) {
    _value = _maxValue = health;
}

void Health::TakeDamage(float damage) {
    _value -= damage;
    Changed.Raise(*this);
}

void Health::Heal(float amount) {
    // A unit at -30 healed by 20 ends at 20, not -10, and the maximum caps the sum.
    _value = std::clamp(std::max(_value, 0.f) + amount, 0.f, _maxValue);
    Changed.Raise(*this);
}

void Health::SetRegenerationPercent(float percent, Ref<Hero> source) {
    _regenerationSource = source;
    _regenerationPercent = std::max(_regenerationPercent, percent);
}

float Health::TryRegenerate(float deltaTime) {
    if (_value <= 0 || _value >= _maxValue || _regenerationPercent <= 0) return 0;
    // With a maximum of 200 and a share of 0.05, a frame of 0.1 seconds gives back 1, or less if
    // less is missing.
    const float amount = std::min(_maxValue * _regenerationPercent * deltaTime, _maxValue - _value);
    _value += amount;
    return amount;
}

REGISTER(Health);

} // namespace greenhold::battle
