#pragma once

#include "engine/base/Scope.h"
#include "engine/di/Lifecycle.h"

namespace greenhold {

class Ads;
class ScenesSwitcher;

// Tells whether the player has left the screen alone for a while. Owned by the settlement's context.
class PlayerIdleTracker : public Service, public IInitializable, public ITickable {
public:
    static constexpr float TimeToIdle = 90;

    void Initialize() override;
    void Tick() override;
    bool IsIdle() const;

private:
    void WaitForIdle();

    bool _hasTouch = false;
    bool _isIdle = false;
    Scope _untouched{this};
};

// Asks for an interstitial in every frame that the player idles in the settlement; the gates of `Ads` keep them rare.
// Owned by the settlement's context.
class IdleInterstitial : public Service, public ITickable {
public:
    IdleInterstitial(PlayerIdleTracker& idleTracker, Ads& ads, ScenesSwitcher& scenes)
        : _idleTracker(idleTracker), _ads(ads), _scenes(scenes) {}
    void Tick() override;

private:
    PlayerIdleTracker& _idleTracker;
    Ads& _ads;
    ScenesSwitcher& _scenes;
};

} // namespace greenhold
