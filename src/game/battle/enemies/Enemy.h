#pragma once

#include "game/battle/combat/Damage.h"
#include "game/battle/combat/Health.h"

namespace greenhold::battle {

// One enemy of the road.
class Enemy : public Component, public IDamageable {
public:
    ShootingPriority GetShootingPriority() const override { return ShootingPriority::Low; }
    Object& Transform() const override { return Owner(); }
    bool IsAlive() const override { return _isAlive; }
    bool IgnoreBackward() const override { return false; }
    float HealthValue() const override { return _health ? _health->Value() : 0; }
    void TakeDamage(const DamagedInfo& info) override;
    // Once a life.
    void Die();

    EnemyPowerType Grade = EnemyPowerType::Common;

private:
    void OnCreate() override;

    battle::Health* _health = nullptr;
    bool _isAlive = true;

    DESCRIBE(Enemy, (Component), Grade);
};

} // namespace greenhold::battle
