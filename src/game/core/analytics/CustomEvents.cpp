/*
 * Turns happenings in the game into named events and hands them to game analytics, the ad
 * mediator's log or both. The services are looked up again at each call, and one that is absent is
 * skipped without a word. General events pass through `SendEvent` and `SendToAll` to both; the
 * `iap_` events go to game analytics alone, while ad impressions and the `purchase` event go to
 * the mediator alone. `LogMediatorEvent` converts text parameters into the mediator's own map.
 */
#include "game/core/analytics/CustomEvents.h"

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "game/core/utility/Device.h"

namespace greenhold {

namespace CustomEvents {
namespace {

using Services = IMediatorEventLog::Services;

// `Payload` picks the overload of `CustomEvent`: a parameter map or a single text. It cannot be
// deduced from a bare braced list, so callers spell out `EventParameters`.
template <class Payload>
void SendToGameAnalytics(const std::string& name, const Payload& payload) {
    if (auto* analytics = Globals::Find<IGameAnalytics>()) analytics->CustomEvent(name, payload);
}

void SendToMediator(const std::string& name, const IMediatorEventLog::Parameters& parameters, Services services) {
    if (auto* log = Globals::Find<IMediatorEventLog>()) log->LogEvent(name, parameters, services);
}

// Each service is looked up on its own, so the absence of one does not keep the event from the
// other.
void SendToAll(const std::string& name, const EventParameters& parameters) {
    SendToGameAnalytics(name, parameters);
    LogMediatorEvent(name, parameters, Services::AttributionAndPlatform);
}

// The ad steps share this payload and differ in their event name, so they can be compared
// parameter by parameter. They skip the log line that `SendEvent` writes.
void SendAdStep(const std::string& name, const std::string& adType, const std::string& placement,
                AdActionResultType result) {
    const IDevice* device = Globals::Find<IDevice>();
    // Lower case and underscores make spellings of one placement count together: "Shop Chest" and
    // "shop chest" both become "shop_chest". Without a device service the connection is reported
    // as "0", the same as being offline.
    SendToAll(name, {{"ad_type", adType},
                     {"placement", ReplaceAll(ToLower(placement), " ", "_")},
                     {"result", EnumName(result)},
                     {"connection", device && device->HasInternet() ? "1" : "0"}});
}

std::string PriceText(double price) {
    return fmt::format("{:.2f}", price);
}

} // namespace

void SendEvent(const AnalyticsEventData& data) {
    Log::Info("Send: {}; {}", data.Name, EventToString(data.Parameters));
    SendToAll(data.Name, data.Parameters);
}

void ConstructionStart(const std::string& name) {
    SendEvent({"craft_start", {{"name", name}}});
}

void ConstructionFinished(const std::string& key, int time) {
    SendEvent({"craft_finish", {{"name", key}, {"time", std::to_string(time)}}});
}

void FinishFTUE(const std::string& key) {
    SendEvent({"ftue", {{"name", key}}});
}

void TasksChestCollected(int id) {
    SendEvent({"task_chest_collected", {{"id", std::to_string(id)}}});
}

void TaskActivated(const std::string& key) {
    SendEvent({"task_activate", {{"name", key}}});
}

void CollectTask(const std::string& key) {
    SendEvent({"task_collect", {{"name", key}}});
}

void SendVideoAdsAvailable(const std::string& adType, const std::string& placement, AdActionResultType result) {
    SendAdStep("video_ads_available", adType, placement, result);
}

void SendVideoAdsStarted(const std::string& adType, const std::string& placement, AdActionResultType result) {
    SendAdStep("video_ads_started", adType, placement, result);
}

// The name that is sent ends in "watch", unlike the function's.
void SendVideoAdsWatched(const std::string& adType, const std::string& placement, AdActionResultType result) {
    SendAdStep("video_ads_watch", adType, placement, result);
}

void SendAdRevenueReceived(const AdRevenue& revenue) {
    Log::Info("Sending ad revenue");
    // An ad without a unit name is reported under its type, so the identifier is empty only if
    // both are.
    const std::string unit = revenue.AdUnitName.empty() ? revenue.AdType : revenue.AdUnitName;
    const std::string currency = revenue.Currency.empty() ? "USD" : revenue.Currency;
    // Goes straight to `SendToMediator`, because `LogMediatorEvent` would turn the revenue into
    // text; here "value" stays a double. It is addressed to the platform alone, without
    // attribution.
    SendToMediator("ad_impression",
                   {{"adUnitIdentifier", unit},
                    {"currency", currency},
                    {"networkName", revenue.NetworkName},
                    {"value", revenue.Revenue},
                    {"location", revenue.Placement}},
                   Services::Platform);
    Log::Info("ad_impression: {}, {}, {}, {}, {}", unit, currency, revenue.NetworkName, revenue.Revenue,
              revenue.Placement);
}

void SendRewardedAdWatched(const std::string& provider, const std::string& placement, double revenue) {
    if (auto* analytics = Globals::Find<IGameAnalytics>()) analytics->RewardedAdEvent(provider, placement, revenue);
}

void IAPPurchaseStarted(const std::string& productId) {
    SendToGameAnalytics("iap_purchase_start", EventParameters{{"product_id", productId}});
}

void IAPPurchaseSuccess(const std::string& productId, const std::string& currency, float price) {
    Log::Info("IAPPurchaseSuccess {}", productId);
    SendToGameAnalytics(
        "iap_purchase_success",
        EventParameters{{"product_id", productId}, {"currency", currency}, {"price", PriceText(price)}});
}

// The reason travels in the event; the log line has just the product.
void IAPPurchaseFail(const std::string& productId, const std::string& reason) {
    Log::Info("IAPPurchaseFail -> {}", productId);
    SendToGameAnalytics("iap_purchase_fail", EventParameters{{"product_id", productId}, {"reason", reason}});
}

// `IAPPurchaseSuccess` tells game analytics and this tells the mediator. Neither calls the other,
// so a purchase that both should hear of needs both calls. The price goes out as text here, unlike
// the revenue of an ad impression.
void SendIAPPurchase(const PurchaseRecord& purchase) {
    LogMediatorEvent("purchase",
                     {{"transaction_id", purchase.TransactionId},
                      {"item_id", purchase.ProductId},
                      {"item_name", purchase.LocalizedTitle},
                      {"currency", purchase.IsoCurrencyCode},
                      {"value", PriceText(purchase.LocalizedPrice)},
                      {"affiliation", "app_store"}},
                     Services::AttributionAndPlatform);
}

void SendThirdPartyAttributionEvent(const std::string& network, const std::string& campaign, const std::string& adset,
                                    const std::string& adgroup) {
    SendToAll("third_party_attribution",
              {{"network", network}, {"campaign", campaign}, {"adset", adset}, {"adgroup", adgroup}});
}

// A plain string, so this uses the single-text overload. The mediator does not get this event.
void SendPlayDayEvent(const std::string& value) {
    SendToGameAnalytics("play_day", value);
}

// Every value is stored as the variant's string, so a number given as "95" stays text for the
// mediator.
void LogMediatorEvent(const std::string& name, const EventParameters& parameters, Services services) {
    IMediatorEventLog::Parameters values;
    for (const auto& [key, text] : parameters) values[key] = text;
    SendToMediator(name, values, services);
}

std::string EventToString(const EventParameters& parameters) {
    std::string text;
    // The separator depends on the text so far: the first pair gets none and later ones get ", ".
    // An empty map gives an empty string.
    for (const auto& [key, value] : parameters) text += fmt::format("{}{}={}", text.empty() ? "" : ", ", key, value);
    return text;
}

} // namespace CustomEvents
} // namespace greenhold
