/*
 * Watches the listed enemies for hits and for deaths. A hit fades the hint out and restarts a
 * quiet timer, whose end fades it in again; Check raises Flag when nobody is left alive, after
 * which hits are ignored and the hint's timers stop.
 */
#include "game/settlement/cutscenes/KillToContinue.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/tween/Tween.h"
#include "game/settlement/combat/Destructible.h"

namespace greenhold::settlement {

REGISTER(KillToContinue);

void KillToContinue::OnStart() {
    for (const Ref<CommonDestructibleGameObject>& enemy : _enemies)
        if (Destructible* destructible = enemy ? enemy->GetDestructible() : nullptr)
            destructible->Health.Changed.Subscribe(this, [this](float, Destructible*) { OnHit(); });
}

void KillToContinue::OnHit() {
    if (!IsActive() || Flag) return;
    _quiet.CancelWork();
    // Only the first hit after a quiet spell starts the fade out; further hits just restart the
    // timer.
    if (std::exchange(_isQuiet, false)) Fade(0, FadeOutSeconds);
    After(&_quiet, QuietSeconds, [this] {
        _isQuiet = true;
        Fade(1, FadeInSeconds);
    });
}

void KillToContinue::Fade(float to, float seconds) {
    _fading.CancelWork();
    if (!_tutorial) return;
    // The time shrinks with the way left: from alpha 0.5 to 1 at 0.4 seconds a whole fade, it
    // takes 0.2.
    const float left = std::abs(to - _tutorial->Alpha) * seconds;
    Tween::To(&_fading, _tutorial, &CanvasGroup::Alpha, to, left).Ease(Ease::Linear);
}

void KillToContinue::OnActiveChanged(bool active) {
    if (_tutorial) _tutorial->Owner().SetActive(active);
    if (active && _isQuiet) Fade(1, FadeInSeconds);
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
    if (!AreAllDead()) return;
    Flag = true;
    // The hint stays as it is once the wait is met.
    _quiet.CancelWork();
    _fading.CancelWork();
}

} // namespace greenhold::settlement
