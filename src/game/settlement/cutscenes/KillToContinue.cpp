#include "game/settlement/cutscenes/KillToContinue.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "game/settlement/defence/Destructible.h"

namespace greenhold::settlement {

REGISTER(KillToContinue);

void KillToContinue::OnStart() {
    for (const Ref<CommonDestructibleGameObject>& enemy : _enemies)
        if (Destructible* destructible = enemy ? enemy->GetDestructible() : nullptr)
            destructible->Health.Changed.Subscribe(this, [this](float, Destructible*) { _lastHit = Time::Now(); });
}

void KillToContinue::OnActiveChanged(bool active) {
    if (_tutorial) _tutorial->Owner().SetActive(active);
}

// An enemy that is gone counts as dead.
bool KillToContinue::AreAllDead() const {
    return std::ranges::all_of(_enemies, [](const Ref<CommonDestructibleGameObject>& enemy) {
        const Destructible* destructible = enemy ? enemy->GetDestructible() : nullptr;
        return !destructible || !destructible->IsAlive;
    });
}

void KillToContinue::Check() {
    if (!IsActive() || Flag) return;
    if (AreAllDead()) Flag = true;
    if (!_tutorial) return;
    const bool quiet = Time::Now() - _lastHit > QuietSeconds;
    const float step = Time::Delta() / (quiet ? FadeInSeconds : FadeOutSeconds);
    float& alpha = _tutorial->Alpha;
    alpha = quiet ? std::min(1.f, alpha + step) : std::max(0.f, alpha - step);
}

} // namespace greenhold::settlement
