#include "game/story/ContinueFlag.h"

#include "engine/base/Time.h"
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
    if (active) _activatedTime = Time::Now();
}

void TapToSkipOverUI::Check() {
    if (_activatedTime != 0 && Time::Now() >= _activatedTime + Timeout) Flag = true;
}

} // namespace greenhold
