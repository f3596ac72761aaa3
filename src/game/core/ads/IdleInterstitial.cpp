/*
 * Asks for an interstitial once the screen has gone untouched for 90 seconds and the main gameplay
 * scene is active. The tracker starts its timer at Initialize and restarts it whenever the last
 * touch ends.
 */
#include "game/core/ads/IdleInterstitial.h"

#include "engine/async/Waits.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/core/ads/Ads.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {

void PlayerIdleTracker::Initialize() {
    WaitForIdle();
}

void PlayerIdleTracker::WaitForIdle() {
    _isIdle = false;
    _untouched.CancelWork();
    After(&_untouched, TimeToIdle, [this] { _isIdle = true; });
}

void PlayerIdleTracker::Tick() {
    const bool hasTouch = !Global<Input>().Touches().empty();
    // The exchange yields the previous frame's state, so this holds only in the frame in which the
    // last touch ends.
    if (std::exchange(_hasTouch, hasTouch) && !hasTouch) WaitForIdle();
}

// A new touch does not stop the timer, which may run out during a long press. The touch flag hides
// that until the release restarts the wait.
bool PlayerIdleTracker::IsIdle() const {
    return !_hasTouch && _isIdle;
}

void IdleInterstitial::Tick() {
    if (_idleTracker.IsIdle() && Global<World>().ActiveScene().Name() == _scenes.GetActualMainGameplayScene())
        _ads.TryShowInterstitial(this, InterstitialAdsPlacement::MainIdle);
}

} // namespace greenhold
