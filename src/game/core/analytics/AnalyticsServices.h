#pragma once

#include <optional>
#include <string>
#include <variant>

#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"

// The outside services that hear of the game's events and errors. How they queue and deliver is their business.
namespace greenhold {

using EventParameters = OrderedMap<std::string, std::string>;

class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void CustomEvent(const std::string& name, const EventParameters& parameters) = 0;
    virtual void CustomEvent(const std::string& name, const std::string& value) = 0;
    virtual void RewardedAdEvent(const std::string& provider, const std::string& placement, double revenue) = 0;
};

// The ad mediator's log, which forwards each event to the services it is addressed to.
class IMediatorEventLog {
public:
    enum class Services { Platform, AttributionAndPlatform };
    using Parameters = OrderedMap<std::string, std::variant<std::string, double>>;

    virtual ~IMediatorEventLog() = default;
    virtual void LogEvent(const std::string& name, const Parameters& parameters, Services services) = 0;
};

// Knows where an install came from.
class IAttribution {
public:
    struct Options {
        std::string DeveloperKey;
        bool Debug = false;
        bool CollectConsentData = false;
    };

    virtual ~IAttribution() = default;
    virtual void Start(const Options& options) = 0;
    // For a user under the European data-protection rules.
    virtual void SetConsent(bool dataUsage, bool adsPersonalization) = 0;
    // Reads the text that the events below carry. Keys without a value are left out.
    virtual std::optional<EventParameters> Parse(const std::string& data) const = 0;

    Event<const std::string&> ConversionDataReceived;
    Event<const std::string&> ConversionDataFailed;
    Event<const std::string&> AppOpenAttribution;
    Event<const std::string&> AppOpenAttributionFailed;
};

class ICrashReporter {
public:
    static constexpr std::string_view Available = "Available";

    virtual ~ICrashReporter() = default;
    // Answers through `DependenciesChecked`, with `Available` or the name of what is wrong.
    virtual void CheckDependencies() = 0;
    virtual void ReportUncaughtExceptionsAsFatal() = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void Log(const std::string& text) = 0;
    virtual void RecordException(const std::string& message) = 0;

    Event<const std::string&> DependenciesChecked;
};

} // namespace greenhold
