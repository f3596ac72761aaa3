/*
 * Raises `Flag` when the story may go on, by key, tap, button or elapsed time. Nothing here lowers
 * it, so whoever reads it must clear it.
 */
#include "game/story/ContinueFlag.h"

#include "engine/async/Waits.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"

namespace greenhold {

REGISTER(ContinueFlag);
REGISTER(DummyContinueFlag);
REGISTER(TapToSkip);
REGISTER(TapToSkipOverUI);

void ContinueFlag::SetActive(bool active) {
    if (_isActive == active) return;
    _isActive = active;
    OnActiveChanged(active);
}

bool ContinueFlag::IsTapped() {
    const auto touches = Global<Input>().Touches();
    return !touches.empty() && touches.front().Phase == TouchPhase::Began;
}

void ContinueFlag::OnUpdate() {
    if (_isActive && Global<Input>().WasPressed(Key{'s'})) Flag = true;
    Check();
}

void TapToSkip::Check() {
    if (IsActive() && IsTapped()) Flag = true;
}

void TapToSkipOverUI::OnActiveChanged(bool active) {
    if (_tutorial) _tutorial->SetActive(active);
    if (!active || _isTimeUp) return;
    // A new activation before the time is up starts the wait over: with 10 s, activations at 0 and
    // 6 end it at 16. Switching off does not stop it.
    _timeout.CancelWork();
    After(&_timeout, Timeout, [this] { _isTimeUp = true; });
}

void TapToSkipOverUI::Check() {
    if (_isTimeUp) Flag = true;
}

} // namespace greenhold
