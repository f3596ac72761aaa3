#include "game/core/ads/Consent.h"

#include "engine/base/Log.h"
#include "game/core/ads/AdServices.h"
#include "game/core/analytics/AnalyticsServices.h"
#include "game/core/utility/Device.h"

namespace greenhold {
namespace {

struct PrivacyState {
    bool ConsentStarted = false;
    bool ConsentFinished = false;
    bool TrackingLoaded = false;
    bool TrackingAuthorized = false;
    bool AdIdFetched = false;
};

// A scope of the run: the form may be dismissed long after the loading scene, and its step, have gone.
class ConsentListener : public Scope {
public:
    void Listen(IConsentManager& manager) {
        manager.InfoUpdateSucceeded.Subscribe(this, [&manager] {
            Log::Info("[Consent] Consent info update succeeded, LoadAndShowConsentFormIfRequired");
            manager.LoadAndShowConsentFormIfRequired();
        });
        manager.InfoUpdateFailed.Subscribe(this, [this](const std::string& cause) {
            Log::Info("[Consent] Consent info update failed: {}", cause);
            if (cause.find("Network") != std::string::npos || cause.find("InternalError") != std::string::npos)
                Log::Info("[Consent] Network or internal error detected, proceeding without consent");
            OnConsentResolved();
        });
        manager.FormLoadFailed.Subscribe(this, [this](const std::string& cause) {
            Log::Error("[Consent] Consent form load failed: {}", cause);
            OnConsentResolved();
        });
        manager.FormLoadSucceeded.Subscribe(this, [this] {
            Log::Info("[Consent] OnConsentFormLoadSucceeded");
            OnConsentResolved();
        });
        manager.FormDismissed.Subscribe(this, [this] {
            Log::Info("[Consent] Consent form dismissed");
            OnConsentResolved();
        });
    }

    void OnConsentResolved() {
        const ConsentStatus status = Outside<IConsentManager>().Status();
        Log::Info("[Consent] Consent Status: {}", status);
        if (status == ConsentStatus::Obtained) {
            Outside<IAttribution>().SetConsent(true, true);
            Log::Info("[Consent] Consent obtained");
        }
        Global<PrivacyState>().ConsentFinished = true;
    }
};

} // namespace

REGISTER(MediatorConsent);
REGISTER(AppTrackingTransparency);
REGISTER(AdIdFetcher);

bool MediatorConsent::IsFinished() {
    return Global<PrivacyState>().ConsentFinished;
}

void MediatorConsent::RunProcess() {
    _wasAskedBefore = std::exchange(Global<PrivacyState>().ConsentStarted, true);
    if (_wasAskedBefore) return;

    IConsentManager& manager = Outside<IConsentManager>();
    Global<ConsentListener>().Listen(manager);
    Log::Info("[Consent] Before status: {}", manager.Status());
    if (manager.Status() != ConsentStatus::Unknown) return manager.LoadAndShowConsentFormIfRequired();

    Log::Info("[Consent] ConsentStatus.Unknown");
    if (_mediatorKey.empty()) {
        Log::Info("[Consent] The mediator's key is empty or missing");
        return Global<ConsentListener>().OnConsentResolved();
    }
    Log::Info("[Consent] Requesting consent");
    const IAdMediator& mediator = Outside<IAdMediator>();
    manager.RequestInfoUpdate(
        {.AppKey = _mediatorKey, .MediatorName = mediator.Name(), .MediatorVersion = mediator.Version()});
}

bool AppTrackingTransparency::IsLoaded() {
    return Global<PrivacyState>().TrackingLoaded;
}

bool AppTrackingTransparency::IsAuthorized() {
    return Global<PrivacyState>().TrackingAuthorized;
}

void AppTrackingTransparency::SetReady() {
    _isReady = Global<PrivacyState>().TrackingLoaded = true;
}

void AppTrackingTransparency::OnAnswer(TrackingAnswer answer) {
    if (answer == TrackingAnswer::Authorized) Global<PrivacyState>().TrackingAuthorized = true;
    SetReady();
}

void AdIdFetcher::OnStart() {
    if (std::exchange(Global<PrivacyState>().AdIdFetched, true)) return;
    const AdvertisingId answer = Outside<IDevice>().GetAdvertisingId();
    Log::Info("[Ads] Advertising ID: {}", answer.Id);
    Log::Info("[Ads] Tracking Enabled: {}", answer.TrackingEnabled);
}

} // namespace greenhold
