#include "game/battle/enemies/Enemy.h"

namespace greenhold::battle {

REGISTER(Enemy);

void Enemy::OnCreate() {
    _health = &Owner().GetOrAdd<battle::Health>();
}

void Enemy::TakeDamage(const DamagedInfo& info) {
    if (!_isAlive) return;
    _health->TakeDamage(info.Damage);
    if (_health->Value() <= 0) Die();
}

void Enemy::Die() {
    _isAlive = false;
}

} // namespace greenhold::battle
