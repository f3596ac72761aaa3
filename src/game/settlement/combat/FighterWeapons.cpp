#include "game/settlement/combat/FighterWeapons.h"

#include <limits>

#include "engine/async/Waits.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/combat/Enemies.h"

namespace greenhold::settlement {

void MeleeAttacker::Update() {
    if (_victim && _victim->IsAlive && IsVictimInFindRange()) {
        // Once a second it looks again, unless the one it has is within a blow.
        if (!_isFindDue || IsVictimInRange()) return;
    }
    Destructible* found = nullptr;
    if (TryFindVictim(found)) {
        _victim = *found;
        NewVictimFound.Raise();
    } else {
        _victim = nullptr;
    }
}

void MeleeAttacker::DealDamage() {
    if (!_isReady || !_victim || !_transform) return;
    _victim->Hit(Damage.ResultValue(), _stats.DamageType, _transform->Position());
    _isReady = false;
    _cooldown.CancelWork();
    After(&_cooldown, _stats.Countdown, [this] { _isReady = true; });
}

// The pause before the next look matters only while there is a victim, so only a look that finds one begins it: one
// that finds nobody is made again the next frame anyway.
bool MeleeAttacker::TryFindVictim(Destructible*& victim) {
    victim = nullptr;
    if (!_transform) return false;
    float best = std::numeric_limits<float>::max();
    for (Destructible* enemy : _enemies.GetEnemies()) {
        if (!enemy->Transform) continue;
        const float distance = Distance(enemy->Transform->Position(), _transform->Position());
        if (distance > _stats.Range || distance >= best) continue;
        best = distance;
        victim = enemy;
    }
    if (!victim) return false;
    _isFindDue = false;
    _findPause.CancelWork();
    After(&_findPause, FindDelay, [this] { _isFindDue = true; });
    return true;
}

bool MeleeAttacker::CanFindNew() const {
    return _isFindDue;
}

bool MeleeAttacker::IsWithin(const Destructible& victim, float range) const {
    if (!victim.Transform || !_transform) return false;
    return SqrLength(victim.Transform->Position() - _transform->Position()) < range * range;
}

} // namespace greenhold::settlement
