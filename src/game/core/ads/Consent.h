#pragma once

#include <string>
#include <utility>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "game/core/startup/ILoadingModificator.h"

namespace greenhold {

class IConsentManager;

// What this run has settled of the user's privacy: the consent, asked once, and what the tracking prompt answered. It
// hears the consent form, which may be dismissed long after the loading scene that asked has gone. Owned by the project
// context.
class PrivacyState : public Service {
public:
    // The ad mediator and the first scene both wait for this.
    bool IsConsentFinished() const { return _consentFinished; }
    // True for the first asker only.
    bool StartConsent() { return !std::exchange(_consentStarted, true); }
    void Listen(IConsentManager& manager);
    void OnConsentResolved();

    bool TrackingLoaded = false;
    bool TrackingAuthorized = false;
    bool AdIdFetched = false;

private:
    bool _consentStarted = false;
    bool _consentFinished = false;
};

// The start-up step that settles the user's privacy consent. Every outcome, a failure too, lets the game go on.
// Only the first one of a run asks.
class MediatorConsent : public Component, public ILoadingModificator {
public:
    void Inject(PrivacyState& privacy) { _privacy = &privacy; }

    void RunProcess() override;
    bool IsReady() const override { return _wasAskedBefore || _privacy->IsConsentFinished(); }
    bool IsError() const override { return false; }

private:
    PrivacyState* _privacy = nullptr;
    // Never logged.
    std::string _mediatorKey;
    bool _wasAskedBefore = false;

    DESCRIBE(MediatorConsent, (Component), _mediatorKey);
};

enum class TrackingAnswer { NotDetermined, Restricted, Denied, Authorized };

// The start-up step for the system's tracking prompt. The game asks nothing itself, so the step is ready as soon as it
// runs, and only records what the mediator reports.
class AppTrackingTransparency : public Component, public ILoadingModificator {
public:
    void Inject(PrivacyState& privacy) { _privacy = &privacy; }

    void RunProcess() override { SetReady(); }
    bool IsReady() const override { return _isReady; }
    bool IsError() const override { return false; }

    void SetReady();
    void OnAnswer(TrackingAnswer answer);

private:
    PrivacyState* _privacy = nullptr;
    bool _isReady = false;

    DESCRIBE(AppTrackingTransparency, (Component));
};

// Logs the device's advertising identifier, once a run.
class AdIdFetcher : public Component {
public:
    void Inject(PrivacyState& privacy) { _privacy = &privacy; }

protected:
    void OnStart() override;

private:
    PrivacyState* _privacy = nullptr;

    DESCRIBE(AdIdFetcher, (Component));
};

} // namespace greenhold
