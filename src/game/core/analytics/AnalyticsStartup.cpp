/*
 * Starts attribution, game analytics and crash reporting once a run; the flags in the run-wide
 * `Started` turn later attempts away. Attribution runs from a component that stays across scenes:
 * arriving conversion data is parsed and becomes an attribution event and a play-day event, both
 * sent through `CustomEvents`. Crash reporting first asks for a dependency check, and
 * `ErrorForwarder` starts listening to the engine's log when the answer is good.
 */
#include "game/core/analytics/AnalyticsStartup.h"

#include <iomanip>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/World.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/utility/Device.h"

namespace greenhold {
namespace {

// Reached through `Global`, so the flags outlive the scene contexts whose services set them.
// Nothing here sets one back to false.
struct Started {
    bool Attribution = false;
    bool GameAnalytics = false;
    bool Backend = false;
    bool CrashReporting = false;
};

// A scope of the run, so that errors are still reported once the context that started it has gone.
class ErrorForwarder : public Scope {
public:
    void OnDependenciesChecked(const std::string& status) {
        if (status != ICrashReporter::Available)
            return Log::Error("[CrashReporting] Could not resolve the dependencies: {}", status);
        ICrashReporter& reporter = Outside<ICrashReporter>();
        reporter.ReportUncaughtExceptionsAsFatal();
        // Dropping the old subscription first keeps a repeated good answer from recording each
        // error twice.
        Global<Log>().Written.Unsubscribe(this);
        Global<Log>().Written.Subscribe(this, &ErrorForwarder::HandleEngineLog);
        reporter.SetCustomKey("BuildVersion", Outside<IDevice>().AppVersion());
        reporter.Log("Crash reporting initialised");
        Log::Info("[CrashReporting] Initialisation complete");
    }

private:
    void HandleEngineLog(LogLevel level, const std::string& text) const {
        if (level != LogLevel::Error) return;
        // The trace is taken while the log call is still being handled, so it belongs to the place
        // that logged the error.
        Outside<ICrashReporter>().RecordException(text + "\n" + Global<Log>().Trace().ToString());
    }
};

// "2024-05-17 13:05:00", with or without the time or a 'T' before it, taken as UTC.
std::optional<DateTime> ParseInstallTime(const std::string& text) {
    std::istringstream stream(text);
    // Zeroed, so a text with a date alone means midnight.
    std::tm parts{};
    if (!(stream >> std::get_time(&parts, "%Y-%m-%d"))) return std::nullopt;
    // `get` takes the one character between date and time. At the end of the text it gives EOF,
    // and the time is not read. Whatever follows the seconds is ignored.
    if (stream.get() != EOF && !(stream >> std::get_time(&parts, "%H:%M:%S"))) return std::nullopt;

    using namespace std::chrono;
    // `tm_year` counts from 1900 and `tm_mon` from 0: 2024-05-17 is held as 124, 4 and 17.
    const year_month_day date = year(parts.tm_year + 1900) / (parts.tm_mon + 1) / parts.tm_mday;
    // `get_time` checks the day without regard to the month, so 2024-02-30 gets this far and is
    // turned down here.
    if (!date.ok()) return std::nullopt;
    return sys_days(date) + hours(parts.tm_hour) + minutes(parts.tm_min) + seconds(parts.tm_sec);
}

} // namespace

REGISTER(AttributionStarter);
REGISTER(AnalyticsInstaller);

void AttributionStarter::OnCreate() {
    // `exchange` sets the flag and returns its old value: the first component sees false and goes
    // on, a later one sees true and removes its object before it has subscribed to anything.
    if (std::exchange(Global<Started>().Attribution, true)) return Destroy(Owner());
    Global<World>().KeepAcrossScenes(Owner());
    Initialize();
}

void AttributionStarter::Initialize() {
    Log::Info("[Attribution] Starting");
    // All four handlers are in place before `Start`, so an answer that comes during that call is
    // not missed.
    IAttribution& attribution = Outside<IAttribution>();
    attribution.ConversionDataReceived.Subscribe(this, &AttributionStarter::OnConversionData);
    attribution.ConversionDataFailed.Subscribe(
        this, [](const std::string& error) { Log::Info("[Attribution] Conversion data failed: {}", error); });
    attribution.AppOpenAttribution.Subscribe(
        this, [](const std::string& data) { Log::Info("[Attribution] App-open attribution: {}", data); });
    attribution.AppOpenAttributionFailed.Subscribe(
        this, [](const std::string& error) { Log::Warning("[Attribution] App-open attribution failed: {}", error); });
    attribution.Start({.DeveloperKey = _devKey, .Debug = false, .CollectConsentData = true});
}

void AttributionStarter::OnConversionData(const std::string& text) const {
    Log::Info("[Attribution] Conversion data arrived");
    if (text.empty()) return Log::Warning("[Attribution] The conversion data is empty");
    const auto data = Outside<IAttribution>().Parse(text);
    if (!data) return Log::Warning("[Attribution] The conversion data parsed to no map");
    ProcessAttributionData(*data);
    ProcessPlayDay(*data);
}

void AttributionStarter::ProcessAttributionData(const EventParameters& data) {
    Log::Info("[Attribution] Processing the attribution data");
    // A missing key still yields a value, so the event has its four parameters even when the data
    // names only a media source.
    const auto valueOf = [&](const std::string& key) { return data.Contains(key) ? data.At(key) : "unknown"; };
    CustomEvents::SendThirdPartyAttributionEvent(valueOf("media_source"), valueOf("campaign"), valueOf("adset"),
                                                 valueOf("adgroup"));
}

void AttributionStarter::ProcessPlayDay(const EventParameters& data) {
    Log::Info("[Attribution] Processing the play day");
    const std::string* text = data.Find("install_time");
    // Logged as an error, so it also reaches the crash reporter once `ErrorForwarder` is
    // listening. The attribution event has already gone out by then.
    if (!text) return Log::Error("[Attribution] The install time was not found");
    const auto installed = ParseInstallTime(*text);
    if (!installed) return Log::Error("[Attribution] The install time has an invalid format");
    // Counts full 24-hour spans, not calendar dates: an install at 13:05 is still day 0 at 13:00
    // the next day and becomes day 1 at 13:05. The cast rounds towards zero, so an install time
    // less than a day ahead of the clock also gives 0.
    const auto playDay = std::chrono::duration_cast<std::chrono::days>(Time::UtcNow() - *installed);
    CustomEvents::SendPlayDayEvent(std::to_string(playDay.count()));
}

void InitGameAnalytics::Initialize() {
    // The flag is set before the call, so a start that throws is not tried again in this run.
    if (!std::exchange(Global<Started>().GameAnalytics, true)) Outside<IGameAnalytics>().Initialize();
}

void AnalyticsBackendService::Initialize() {
    Global<Started>().Backend = true;
}

bool AnalyticsBackendService::IsReady() const {
    return Global<Started>().Backend;
}

void CrashReportingService::Initialize() {
    if (std::exchange(Global<Started>().CrashReporting, true)) return;
    ICrashReporter& reporter = Outside<ICrashReporter>();
    // The subscriber is the run-wide forwarder, not this service, which may go with its context.
    // It subscribes before the check because the answer comes through this event.
    reporter.DependenciesChecked.Subscribe(&Global<ErrorForwarder>(), &ErrorForwarder::OnDependenciesChecked);
    reporter.CheckDependencies();
}

void AnalyticsInstaller::Install(Container& container) {
    container.Bind<InitGameAnalytics>().WithOrder(-1000);
    container.Bind<AnalyticsBackendService>().WithOrder(-1000);
    container.Bind<CrashReportingService>().WithOrder(-900);
}

} // namespace greenhold
