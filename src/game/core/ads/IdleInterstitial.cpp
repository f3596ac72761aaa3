#include "game/core/ads/IdleInterstitial.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/core/ads/Ads.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {

void PlayerIdleTracker::Initialize() {
    _lastTouchTime = Time::Now();
}

void PlayerIdleTracker::Tick() {
    const bool hasTouch = !Global<Input>().Touches().empty();
    if (std::exchange(_hasTouch, hasTouch) && !hasTouch) _lastTouchTime = Time::Now();
}

bool PlayerIdleTracker::IsIdle() const {
    return !_hasTouch && _lastTouchTime + TimeToIdle < Time::Now();
}

void IdleInterstitial::Tick() {
    if (_idleTracker.IsIdle() && Global<World>().ActiveScene().Name() == _scenes.GetActualMainGameplayScene())
        _ads.TryShowInterstitial(this, InterstitialAdsPlacement::MainIdle);
}

} // namespace greenhold
