#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/base/OrderedMap.h"
#include "game/core/ads/AdsSettings.h"
#include "game/core/analytics/CustomEvents.h"

namespace greenhold {

// The pause after each kind of ad, for the whole run, so that changing scenes does not open the gate between
// interstitials. The run begins as if both had just been shown. Owned by the project context.
class LastShowTimes : public Service {
public:
    static constexpr float PauseSeconds = 300;

    LastShowTimes();

    void RewardedStarted() { Hold(_afterRewarded, _isAfterRewarded); }
    void InterstitialClosed() { Hold(_afterInterstitial, _isAfterInterstitial); }
    bool IsAfterRewarded() const { return _isAfterRewarded; }
    bool IsAfterInterstitial() const { return _isAfterInterstitial; }

private:
    static void Hold(Scope& pause, bool& isHeld);

    bool _isAfterRewarded = false;
    bool _isAfterInterstitial = false;
    Scope _afterRewarded{this};
    Scope _afterInterstitial{this};
};

// Follows one type of ad through the mediator, from the request to its one close, and reports each step to analytics.
// Owned by `Ads`.
class MediatorAd : public Scope {
public:
    // From the request until the ad is closed or has failed to show.
    bool IsOnScreen() const { return _closed != nullptr; }

protected:
    // What the mediator has said of the ad on screen.
    struct Progress {
        bool Shown = false;
        bool Clicked = false;
        bool Rewarded = false;
    };

    MediatorAd(Scope* owner, IAdMediator& mediator, LastShowTimes& times, AdType type, bool testMode);

    bool CanShow() const { return _mediator.CanShow(_type); }
    // `closed` answers whether the ad counts as watched.
    void Begin(const std::string& placement, std::function<bool(Progress)> closed);
    void ReportAvailability(const std::string& placement, AdActionResultType result) const;

    const bool _isAdsTestMode;
    LastShowTimes& _times;

private:
    void OnNotified(AdType type, AdNotice notice);
    void Close();

    IAdMediator& _mediator;
    AdType _type;
    std::string _analyticsAdName;
    // Of the ad on screen, or of the last one.
    std::string _placement;
    Progress _progress;
    std::function<bool(Progress)> _closed;
};

struct ShowAdsResult {
    bool Success = false;
};

class MediatorRewarded : public MediatorAd {
public:
    MediatorRewarded(Scope* owner, IAdMediator& mediator, LastShowTimes& times, bool testMode);

    // When one was last started, in any scene.
    // Within the pause after its last start.
    bool IsShownLately() const { return _times.IsAfterRewarded(); }

    bool IsReady() const;
    // The callback always comes, at once when there is no ad to show.
    bool Show(const std::string& placement, std::function<void(ShowAdsResult)> callback);

private:
    void ReportNotAvailable(const std::string& placement);

    OrderedMap<std::string, std::chrono::sys_seconds> _lastNotAvailableReports;
};

class MediatorInterstitial : public MediatorAd {
public:
    static constexpr float DelayBetweenAds = LastShowTimes::PauseSeconds;

    MediatorInterstitial(Scope* owner, IAdMediator& mediator, LastShowTimes& times, const AdsSettings& settings,
                         const IObserversState* triggers, bool testMode);

    bool IsReady() const { return CanShow(); }
    bool IsDisabled() const;
    // `closed` is called only when the answer is true, and is told whether the ad was seen.
    bool Show(const std::string& placement, std::function<void(bool seen)> closed);

private:
    bool IsUnlocked() const;

    const AdsSettings& _settings;
    // Without triggers, nothing unlocks the interstitials.
    const IObserversState* _triggers;
};

} // namespace greenhold
