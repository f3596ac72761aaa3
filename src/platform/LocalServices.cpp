/*
 * Implements the game's device, consent, analytics, attribution and crash interfaces locally, and
 * registers them with the ad mediator and the HTTP client as globals. What the analytics,
 * attribution and crash services are told ends as a line of text in one bounded record. Answers
 * that callers await as events are raised through a timer of zero delay. The system's locale is
 * also worked out here, from environment variables.
 */
#include "platform/LocalServices.h"

#include <cstdlib>

#include <fmt/chrono.h>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "game/core/ads/AdServices.h"
#include "game/core/analytics/CustomEvents.h"
#include "platform/LocalAdMediator.h"
#include "platform/LocalHttpClient.h"

namespace greenhold {
namespace {

void Record(std::string_view service, std::string_view what) {
    Global<AnalyticsRecord>().Add(service, what);
}

class LocalDevice : public IDevice {
public:
    explicit LocalDevice(DeviceLocale locale) : _locale(std::move(locale)) {}

    DeviceLocale Locale() const override { return _locale; }
    bool HasInternet() const override { return true; }
    std::string AppVersion() const override { return "1.0"; }
    // The flag is false beside an identifier of zeros, so callers must not expect an identifier
    // that tells one machine from another.
    AdvertisingId GetAdvertisingId() const override { return {"00000000-0000-0000-0000-000000000000", false}; }

private:
    DeviceLocale _locale;
};

// No data leaves the machine, so there is nothing to consent to.
class LocalConsentManager : public IConsentManager, public Scope {
public:
    ConsentStatus Status() const override { return ConsentStatus::NotRequired; }
    void RequestInfoUpdate(const Request&) override {
        // The consent status is fixed, but a caller that waits for this event before going on
        // still needs it to be raised.
        AfterReal(this, 0, [this] { InfoUpdateSucceeded.Raise(); });
    }
    void LoadAndShowConsentFormIfRequired() override {
        AfterReal(this, 0, [this] { FormDismissed.Raise(); });
    }
};

// Also writes each event to the log, where a player or a script can see it.
class LocalGameAnalytics : public IGameAnalytics {
public:
    void Initialize() override { Record("analytics", "initialised"); }
    void CustomEvent(const std::string& name, const EventParameters& parameters) override {
        // Flattens the parameters to text and passes them to the overload below, so that logging
        // and recording happen in one place.
        CustomEvent(name, CustomEvents::EventToString(parameters));
    }
    void CustomEvent(const std::string& name, const std::string& value) override {
        Log::Info("[Analytics] {}: {}", name, value);
        Record("analytics", fmt::format("{}: {}", name, value));
    }
    void RewardedAdEvent(const std::string& provider, const std::string& placement, double revenue) override {
        // Goes out as an ordinary event, so it reaches both the log and the record, with the
        // revenue last in its text.
        CustomEvent("rewarded_ad", fmt::format("{}, {}, {}", provider, placement, revenue));
    }
};

class LocalEventLog : public IMediatorEventLog {
public:
    void LogEvent(const std::string& name, const Parameters& parameters, Services services) override {
        EventParameters texts;
        // A parameter's value is a variant; the visitor turns whichever type it holds into text,
        // since the formatter takes only texts.
        for (const auto& [key, value] : parameters)
            texts[key] = std::visit([](const auto& each) { return fmt::to_string(each); }, value);
        const std::string event = fmt::format("{}: {}", name, CustomEvents::EventToString(texts));
        // An event for both services is recorded twice, first under "attribution" and then under
        // "platform". For any other value of `services` only the "platform" line is written.
        if (services == Services::AttributionAndPlatform) Record("attribution", event);
        Record("platform", event);
    }
};

// Every install is organic, and dates from the first start with these preferences.
class LocalAttribution : public IAttribution, public Scope {
public:
    void Start(const Options&) override {
        Preferences& preferences = Global<Preferences>();
        // A date that cannot be read, which the preferences have logged, counts as no install yet.
        std::string installed = preferences.GetString(InstallTimeKey);
        // Written only when nothing is stored, so that later starts report the same install time.
        // The time is in UTC, which keeps it independent of the machine's time zone.
        if (installed.empty()) {
            installed = fmt::format("{:%F %T}", fmt::gmtime(std::chrono::system_clock::to_time_t(Time::UtcNow())));
            preferences.SetString(InstallTimeKey, installed);
        }
        const EventParameters data{{"media_source", "organic"}, {"install_time", installed}};
        // The data goes out as JSON text, the form that `Parse` reads back. The lambda owns its
        // copy of the text, because `data` is gone by the time a delayed call runs.
        AfterReal(this, 0, [this, text = ToJson(ToValue(data))] { ConversionDataReceived.Raise(text); });
    }
    void SetConsent(bool dataUsage, bool adsPersonalization) override {
        Record("attribution", fmt::format("consent: {}, {}", dataUsage, adsPersonalization));
    }
    // Turns a JSON object into flat texts: {"a":"x","b":3,"c":null} gives "x" for a and "3" for b,
    // and leaves c out. Text is taken without its quotes, and other values keep their JSON form. A
    // `DataError` gives nullopt, which differs from an empty result.
    std::optional<EventParameters> Parse(const std::string& data) const override {
        try {
            const Value parsed = ParseJson(data);
            EventParameters texts;
            for (const auto& [key, item] : parsed.Entries())
                if (!item.IsNull()) texts[key] = item.IsText() ? item.AsText() : ToJson(item);
            return texts;
        } catch (const DataError&) {
            return std::nullopt;
        }
    }

private:
    static constexpr std::string_view InstallTimeKey = "InstallTime";
};

class LocalCrashReporter : public ICrashReporter, public Scope {
public:
    void CheckDependencies() override {
        AfterReal(this, 0, [this] { DependenciesChecked.Raise(std::string(Available)); });
    }
    void ReportUncaughtExceptionsAsFatal() override { Log("uncaught exceptions are fatal"); }
    // Keys, exceptions and plain texts share `Log`, so the record keeps them in the order of the
    // calls: a key "level" of "3" reads "crashes: level=3".
    void SetCustomKey(const std::string& key, const std::string& value) override { Log(key + "=" + value); }
    void Log(const std::string& text) override { Record("crashes", text); }
    void RecordException(const std::string& message) override { Log("exception: " + message); }
};

} // namespace

void ProvideLocalServices(DeviceLocale locale) {
    // First, so that it outlasts everything that writes to it.
    Global<AnalyticsRecord>();
    Globals::Make<IDevice, LocalDevice>(std::move(locale));
    Globals::Make<IAdMediator, LocalAdMediator>();
    Globals::Make<IConsentManager, LocalConsentManager>();
    Globals::Make<IGameAnalytics, LocalGameAnalytics>();
    Globals::Make<IMediatorEventLog, LocalEventLog>();
    Globals::Make<IAttribution, LocalAttribution>();
    Globals::Make<ICrashReporter, LocalCrashReporter>();
    Globals::Make<IHttpClient, LocalHttpClient>();
}

// Takes the first variable that is set and not empty, and cuts it at the encoding, the next wish
// or the modifier. "es_MX.UTF-8" gives the language "es" and the identifier "es_MX"; "pt", without
// a country, gives "pt" for both.
DeviceLocale SystemLocale() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // Such as "es_MX.UTF-8", or a list of wishes, "pt_BR:pt".
        const std::string setting = value;
        const std::string identifier = setting.substr(0, setting.find_first_of(".:@"));
        // Ends the search instead of trying the next variable: "C" is a choice of no language,
        // which a variable of lower rank must not override. "C.UTF-8" counts too, as its encoding
        // is already cut off.
        if (identifier == "C" || identifier == "POSIX") break;
        return {identifier.substr(0, identifier.find('_')), identifier};
    }
    return {};
}

void AnalyticsRecord::Add(std::string_view service, std::string_view what) {
    // Makes room before adding, so the record never holds more than `MostLines` lines and loses
    // the oldest first.
    if (_lines.size() == MostLines) _lines.pop_front();
    _lines.push_back(fmt::format("{}: {}", service, what));
}

} // namespace greenhold
