/*
 * Shows rewarded and interstitial ads through the mediator and turns its notices into one callback
 * for each ad. Show checks its gates, then Begin stores the callback and makes the request.
 * OnNotified gathers progress until the ad closes or fails, when Close takes the callback out,
 * calls it and reports the outcome. The stored callback also marks the ad as on screen. Both kinds
 * share LastShowTimes, which remembers for 300 seconds that an ad was shown.
 */
#include "game/core/ads/MediatorAds.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/base/Time.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/utility/Device.h"

namespace greenhold {
namespace {

using enum AdActionResultType;

constexpr std::chrono::seconds NotAvailableReportInterval{30};

} // namespace

LastShowTimes::LastShowTimes() {
    RewardedStarted();
    InterstitialClosed();
}

// A new hold cancels the running timer, so the pause counts from the latest call: holds at 0 and
// 200 seconds end at 500. The timer writes through the reference, so the flag must live as long as
// the scope.
void LastShowTimes::Hold(Scope& pause, bool& isHeld) {
    isHeld = true;
    pause.CancelWork();
    After(&pause, PauseSeconds, [&isHeld] { isHeld = false; });
}

MediatorAd::MediatorAd(Scope* owner, IAdMediator& mediator, LastShowTimes& times, AdType type, bool testMode)
    : Scope(owner),
      _isAdsTestMode(testMode),
      _times(times),
      _mediator(mediator),
      _type(type),
      _analyticsAdName(ToLower(EnumName(type))) {
    _mediator.SetAutoCache(_type, true);
    _mediator.Notified.Subscribe(this, &MediatorAd::OnNotified);
    Log::Info("[Ads] {} ads initialised", _type);
}

// Progress, callback and placement are set before the mediator is asked, so a notice that arrives
// during its Show already finds them.
void MediatorAd::Begin(const std::string& placement, std::function<bool(Progress)> closed) {
    _progress = {};
    _closed = std::move(closed);
    ReportAvailability(placement, success);
    _placement = placement;
    CustomEvents::SendVideoAdsStarted(_analyticsAdName, placement, start);
    _mediator.Show(_type, _type == AdType::Interstitial ? placement : "");
}

void MediatorAd::ReportAvailability(const std::string& placement, AdActionResultType result) const {
    CustomEvents::SendVideoAdsAvailable(_analyticsAdName, placement, result);
}

void MediatorAd::OnNotified(AdType type, AdNotice notice) {
    // Both kinds of ad listen to the same event, so each drops the other's notices.
    if (type != _type) return;
    Log::Info("[Ads] {}: {}", type, notice);
    switch (notice) {
        case AdNotice::Shown:
            _progress.Shown = true;
            _progress.Clicked = false;
            break;
        case AdNotice::Clicked: _progress.Clicked = true; break;
        case AdNotice::Finished: _progress.Rewarded = true; break;
        // A mediator need not follow a failure with a close, and the game must not stay mute waiting for one.
        case AdNotice::FailedToShow: _progress = {}; [[fallthrough]];
        case AdNotice::Closed: Close(); break;
        default: break;
    }
}

void MediatorAd::Close() {
    // Makes a second close harmless: a Closed that follows FailedToShow finds no callback and does
    // nothing.
    if (!IsOnScreen()) return;
    // The callback may start the next ad, or leave the scene.
    const Progress progress = _progress;
    const std::string name = _analyticsAdName;
    const std::string placement = _placement;
    // The member is emptied before the call, so IsOnScreen is already false inside the callback,
    // and an ad started there keeps its own callback.
    const bool wasWatched = std::exchange(_closed, nullptr)(progress);
    // An ad that does not count as watched is reported as canceled even if it was clicked; a click
    // matters only for a watched one.
    CustomEvents::SendVideoAdsWatched(name, placement, !wasWatched ? canceled : progress.Clicked ? clicked : watched);
}

MediatorRewarded::MediatorRewarded(Scope* owner, IAdMediator& mediator, LastShowTimes& times, bool testMode)
    : MediatorAd(owner, mediator, times, AdType::Rewarded, testMode) {}

bool MediatorRewarded::IsReady() const {
    return Outside<IDevice>().HasInternet() && CanShow();
}

// Returns whether an ad was started or, in test mode, simulated. On the two early paths the
// callback runs before this returns; otherwise it waits for the close. Test mode grants success
// without the mediator or analytics.
bool MediatorRewarded::Show(const std::string& placement, std::function<void(ShowAdsResult)> callback) {
    if (!_isAdsTestMode && !IsReady()) {
        ReportNotAvailable(placement);
        callback({false});
        return false;
    }
    // The pause after a rewarded ad runs from its start, while the one after an interstitial runs
    // from its close.
    _times.RewardedStarted();
    if (_isAdsTestMode) {
        callback({true});
        return true;
    }
    // A shown ad clears the limit on reports, so the next time none is available is reported at
    // once.
    _lastNotAvailableReports.Remove(placement);
    Begin(placement, [callback = std::move(callback)](Progress progress) {
        callback({progress.Rewarded});
        return progress.Rewarded;
    });
    return true;
}

// Limits the report to one in 30 seconds for each placement. After a report at second 0, a try at
// second 20 is only logged, with 10 seconds left, and one at second 30 is reported again. Ignored
// tries do not extend the wait.
void MediatorRewarded::ReportNotAvailable(const std::string& placement) {
    const auto now = std::chrono::floor<std::chrono::seconds>(Time::UtcNow());
    if (const auto* last = _lastNotAvailableReports.Find(placement); last && now < *last + NotAvailableReportInterval) {
        Log::Info("Ignore send ads available event {} countdown: {}", placement,
                  (*last + NotAvailableReportInterval - now).count());
        return;
    }
    _lastNotAvailableReports[placement] = now;
    ReportAvailability(placement, not_available);
}

MediatorInterstitial::MediatorInterstitial(Scope* owner, IAdMediator& mediator, LastShowTimes& times,
                                           const AdsSettings& settings, const IObserversState* triggers, bool testMode)
    : MediatorAd(owner, mediator, times, AdType::Interstitial, testMode), _settings(settings), _triggers(triggers) {}

// Without a disabling trigger, or without trigger state to ask, interstitials count as not
// disabled.
bool MediatorInterstitial::IsDisabled() const {
    return _settings.DisableInterstitialObserver && _triggers &&
           _triggers->IsHappened(*_settings.DisableInterstitialObserver);
}

// An empty list of triggers unlocks nothing, because any_of is false for an empty range.
bool MediatorInterstitial::IsUnlocked() const {
    return _triggers && std::ranges::any_of(_settings.UnlockInterstitialObservers,
                                            [this](auto& trigger) { return _triggers->IsHappened(*trigger); });
}

// The order of the gates decides what analytics sees: a locked, disabled or paused interstitial is
// refused silently, and only a missing ad is reported as not available.
bool MediatorInterstitial::Show(const std::string& placement, std::function<void(bool seen)> closed) {
    if (_isAdsTestMode || IsDisabled() || !IsUnlocked()) return false;
    if (_times.IsAfterInterstitial()) return false;
    if (!IsReady()) {
        ReportAvailability(placement, not_available);
        return false;
    }
    Begin(placement, [this, closed = std::move(closed)](Progress progress) {
        // The pause starts before the caller hears of the close, so another interstitial requested
        // from that callback is refused. It also starts when the ad failed to show.
        _times.InterstitialClosed();
        closed(progress.Shown);
        return progress.Shown;
    });
    return true;
}

} // namespace greenhold
