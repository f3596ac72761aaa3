#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/core/startup/ILoadingModificator.h"

namespace greenhold {

// The start-up step that settles the user's privacy consent. Every outcome, a failure too, lets the game go on.
// Only the first one of a run asks.
class MediatorConsent : public Component, public ILoadingModificator {
public:
    // The ad mediator and the first scene both wait for this.
    static bool IsFinished();

    void RunProcess() override;
    bool IsReady() const override { return _wasAskedBefore || IsFinished(); }
    bool IsError() const override { return false; }

private:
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
    static bool IsLoaded();
    static bool IsAuthorized();

    void RunProcess() override { SetReady(); }
    bool IsReady() const override { return _isReady; }
    bool IsError() const override { return false; }

    void SetReady();
    void OnAnswer(TrackingAnswer answer);

private:
    bool _isReady = false;

    DESCRIBE(AppTrackingTransparency, (Component));
};

// Logs the device's advertising identifier, once a run.
class AdIdFetcher : public Component {
protected:
    void OnStart() override;

    DESCRIBE(AdIdFetcher, (Component));
};

} // namespace greenhold
