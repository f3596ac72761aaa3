#pragma once

#include <string>

#include "engine/di/Context.h"
#include "game/core/analytics/AnalyticsServices.h"

// Each of these starts its outside service once a run, however many scenes hold it.
namespace greenhold {

// Starts the attribution service, and reports where the install came from and how many days ago it was.
// The first one outlasts its scene; a later one destroys its object.
class AttributionStarter : public Component {
private:
    void OnCreate() override;
    void Initialize();
    void OnConversionData(const std::string& text) const;
    static void ProcessAttributionData(const EventParameters& data);
    static void ProcessPlayDay(const EventParameters& data);

    // A secret of the game's account: never logged.
    std::string _devKey;

    DESCRIBE(AttributionStarter, (Component), _devKey);
};

class InitGameAnalytics : public Service, public IInitializable {
public:
    void Initialize() override;
};

// The platform's analytics need no set-up of their own; events reach them through the ad mediator's log.
class AnalyticsBackendService : public Service, public IInitializable {
public:
    void Initialize() override;
    bool IsReady() const;
};

// Passes every logged error on to the crash reporter.
class CrashReportingService : public Service, public IInitializable {
public:
    void Initialize() override;
};

class AnalyticsInstaller : public Installer {
public:
    void Install(Container& container) override;

    DESCRIBE(AnalyticsInstaller, (Installer));
};

} // namespace greenhold
