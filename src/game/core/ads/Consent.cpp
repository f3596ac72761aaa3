/*
 * Settles consent, tracking and the advertising identifier at start-up, and records the results in
 * one PrivacyState that outlives the loading scene. MediatorConsent subscribes that state to the
 * consent manager, then either asks for the form directly or first requests an info update, whose
 * success asks for it. The manager's failures and form events end in OnConsentResolved, which sets
 * the flag that the start-up step waits for.
 */
#include "game/core/ads/Consent.h"

#include "engine/base/Log.h"
#include "game/core/ads/AdServices.h"
#include "game/core/analytics/AnalyticsServices.h"
#include "game/core/utility/Device.h"

namespace greenhold {
// Call it once a run, as the guard in RunProcess ensures: a second call would handle each event
// twice. The first handler keeps a reference to the manager, which must outlive the subscription.
void PrivacyState::Listen(IConsentManager& manager) {
    manager.InfoUpdateSucceeded.Subscribe(this, [&manager] {
        Log::Info("[Consent] Consent info update succeeded, LoadAndShowConsentFormIfRequired");
        manager.LoadAndShowConsentFormIfRequired();
    });
    manager.InfoUpdateFailed.Subscribe(this, [this](const std::string& cause) {
        Log::Info("[Consent] Consent info update failed: {}", cause);
        // The cause only decides whether the extra line is logged; the step is resolved either
        // way.
        if (cause.find("Network") != std::string::npos || cause.find("InternalError") != std::string::npos)
            Log::Info("[Consent] Network or internal error detected, proceeding without consent");
        OnConsentResolved();
    });
    manager.FormLoadFailed.Subscribe(this, [this](const std::string& cause) {
        Log::Error("[Consent] Consent form load failed: {}", cause);
        OnConsentResolved();
    });
    // A loaded form is enough to let start-up go on. The user's answer is picked up when the
    // dismissal resolves the consent again.
    manager.FormLoadSucceeded.Subscribe(this, [this] {
        Log::Info("[Consent] OnConsentFormLoadSucceeded");
        OnConsentResolved();
    });
    manager.FormDismissed.Subscribe(this, [this] {
        Log::Info("[Consent] Consent form dismissed");
        OnConsentResolved();
    });
}

// Can run several times, for example when the form loads and again when it is dismissed. The
// status is read afresh each time, so consent given in the form reaches the attribution service at
// the dismissal. The finished flag is set whatever the status.
void PrivacyState::OnConsentResolved() {
    const ConsentStatus status = Outside<IConsentManager>().Status();
    Log::Info("[Consent] Consent Status: {}", status);
    if (status == ConsentStatus::Obtained) {
        Outside<IAttribution>().SetConsent(true, true);
        Log::Info("[Consent] Consent obtained");
    }
    _consentFinished = true;
}

REGISTER(MediatorConsent);
REGISTER(AppTrackingTransparency);
REGISTER(AdIdFetcher);

// A later instance in the same run counts as ready at once, even while the first one's form is
// still open.
void MediatorConsent::RunProcess() {
    _wasAskedBefore = !_privacy->StartConsent();
    if (_wasAskedBefore) return;

    IConsentManager& manager = Outside<IConsentManager>();
    // Subscribed before anything is requested, so that an answer that comes at once is not missed.
    _privacy->Listen(manager);
    Log::Info("[Consent] Before status: {}", manager.Status());
    if (manager.Status() != ConsentStatus::Unknown) return manager.LoadAndShowConsentFormIfRequired();

    Log::Info("[Consent] ConsentStatus.Unknown");
    // Without a key no request is sent, so no event would follow; resolving here keeps start-up
    // from waiting.
    if (_mediatorKey.empty()) {
        Log::Info("[Consent] The mediator's key is empty or missing");
        return _privacy->OnConsentResolved();
    }
    Log::Info("[Consent] Requesting consent");
    const IAdMediator& mediator = Outside<IAdMediator>();
    manager.RequestInfoUpdate(
        {.AppKey = _mediatorKey, .MediatorName = mediator.Name(), .MediatorVersion = mediator.Version()});
}

void AppTrackingTransparency::SetReady() {
    _isReady = _privacy->TrackingLoaded = true;
}

// Other answers leave TrackingAuthorized as it was; they do not clear it.
void AppTrackingTransparency::OnAnswer(TrackingAnswer answer) {
    if (answer == TrackingAnswer::Authorized) _privacy->TrackingAuthorized = true;
    SetReady();
}

void AdIdFetcher::OnStart() {
    // The flag is set as it is tested, so the fetcher of a later scene returns here.
    if (std::exchange(_privacy->AdIdFetched, true)) return;
    const AdvertisingId answer = Outside<IDevice>().GetAdvertisingId();
    Log::Info("[Ads] Advertising ID: {}", answer.Id);
    Log::Info("[Ads] Tracking Enabled: {}", answer.TrackingEnabled);
}

} // namespace greenhold
