/*
 * Declares the calls that report to analytics and the plain records they take. A caller either
 * uses a function made for its event or builds an `AnalyticsEventData` and passes it to
 * `SendEvent`. The sending functions return nothing, so a caller cannot learn whether a service
 * was there to take the event.
 */
#pragma once

#include <string>

#include "engine/base/Describe.h"
#include "game/core/analytics/AnalyticsServices.h"

namespace greenhold {

// An event ready for `SendEvent`. The parameters may be empty, as they are for "start_comics".
struct AnalyticsEventData {
    std::string Name;
    EventParameters Parameters;
};

// The names are the texts that are sent.
enum class AdActionResultType { success, not_available, start, fail, watched, clicked, canceled };
// Keep this list in step with the enumerators: `EnumName` supplies the "result" text of the ad
// steps, so renaming one changes what is reported.
DESCRIBE_ENUM(AdActionResultType, success, not_available, start, fail, watched, clicked, canceled);

// What one shown ad earned.
struct AdRevenue {
    std::string AdType;
    std::string NetworkName;
    // When empty, the ad type is sent in its place.
    std::string AdUnitName;
    // Not sent with the "ad_impression" event, and neither is `RevenuePrecision`.
    std::string DemandSource;
    std::string Placement;
    double Revenue = 0;
    // Empty is reported as "USD".
    std::string Currency;
    std::string RevenuePrecision;

    DESCRIBE(AdRevenue, (), AdType, NetworkName, AdUnitName, DemandSource, Placement, Revenue, Currency,
             RevenuePrecision);
};

struct PurchaseRecord {
    std::string TransactionId;
    std::string ProductId;
    std::string LocalizedTitle;
    std::string IsoCurrencyCode;
    // Sent as text with two decimals, so 4.5 becomes "4.50".
    double LocalizedPrice = 0;
};

// The game's one door to analytics. Nothing is queued or retried here, and a run without the services drops its events.
namespace CustomEvents {

void SendEvent(const AnalyticsEventData& data);

void ConstructionStart(const std::string& name);
void ConstructionFinished(const std::string& key, int time);
void FinishFTUE(const std::string& key);
void TasksChestCollected(int id);
void TaskActivated(const std::string& key);
void CollectTask(const std::string& key);

void SendVideoAdsAvailable(const std::string& adType, const std::string& placement, AdActionResultType result);
void SendVideoAdsStarted(const std::string& adType, const std::string& placement, AdActionResultType result);
void SendVideoAdsWatched(const std::string& adType, const std::string& placement, AdActionResultType result);
void SendAdRevenueReceived(const AdRevenue& revenue);
void SendRewardedAdWatched(const std::string& provider, const std::string& placement, double revenue);

void IAPPurchaseStarted(const std::string& productId);
void IAPPurchaseSuccess(const std::string& productId, const std::string& currency, float price);
void IAPPurchaseFail(const std::string& productId, const std::string& reason);
void SendIAPPurchase(const PurchaseRecord& purchase);

void SendThirdPartyAttributionEvent(const std::string& network, const std::string& campaign, const std::string& adset,
                                    const std::string& adgroup);
void SendPlayDayEvent(const std::string& value);

// For events that the mediator alone should get; `services` chooses whether attribution hears of
// them too.
void LogMediatorEvent(const std::string& name, const EventParameters& parameters, IMediatorEventLog::Services services);
// "name=A, time=95"
std::string EventToString(const EventParameters& parameters);

} // namespace CustomEvents
} // namespace greenhold
