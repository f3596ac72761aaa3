#pragma once

#include <string>
#include <vector>

#include "engine/base/Describe.h"
#include "engine/base/Event.h"

// The outside services behind ads. Both answer through their events, on later frames.
namespace greenhold {

struct AdRevenue;

enum class AdType { Interstitial, Rewarded };
DESCRIBE_ENUM(AdType, Interstitial, Rewarded);

// `Finished` is a rewarded ad that has earned its reward; it comes before `Closed`.
enum class AdNotice { Loaded, FailedToLoad, Shown, FailedToShow, Clicked, Finished, Closed, Expired };
DESCRIBE_ENUM(AdNotice, Loaded, FailedToLoad, Shown, FailedToShow, Clicked, Finished, Closed, Expired);

// Loads, caches and shows the ads of several networks. It fetches only the types that it is told to cache.
class IAdMediator {
public:
    struct Options {
        bool DebugLog = true;
        bool Testing = false;
        bool UseSafeArea = false;
        bool TrackLocation = false;
        bool MuteVideosIfCallsMuted = true;
    };

    virtual ~IAdMediator() = default;
    virtual std::string Name() const = 0;
    virtual std::string Version() const = 0;

    virtual void Initialize(const std::string& appKey, const Options& options) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetAutoCache(AdType type, bool enabled) = 0;
    virtual std::vector<std::string> Networks(AdType type) const = 0;

    // An ad is loaded and may be shown.
    virtual bool CanShow(AdType type) const = 0;
    virtual void Show(AdType type, const std::string& placement = {}) = 0;

    Event<> Initialized;
    Event<AdType, AdNotice> Notified;
    Event<const AdRevenue&> RevenueReceived;
};

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
DESCRIBE_ENUM(ConsentStatus, Unknown, Required, NotRequired, Obtained);

// Asks for the user's privacy consent where the law wants it, and remembers the answer between launches.
class IConsentManager {
public:
    struct Request {
        std::string AppKey;
        bool UnderAge = false;
        std::string MediatorName;
        std::string MediatorVersion;
    };

    virtual ~IConsentManager() = default;
    virtual ConsentStatus Status() const = 0;
    virtual void RequestInfoUpdate(const Request& request) = 0;
    // Always ends in one of the form events, also when no form is needed.
    virtual void LoadAndShowConsentFormIfRequired() = 0;

    Event<> InfoUpdateSucceeded;
    // The failures carry the name of their cause.
    Event<const std::string&> InfoUpdateFailed;
    Event<> FormLoadSucceeded;
    Event<const std::string&> FormLoadFailed;
    Event<> FormDismissed;
};

} // namespace greenhold
