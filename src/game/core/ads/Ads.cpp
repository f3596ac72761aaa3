/*
 * Stands between the game and the ad mediator, deciding whether a request may go through and what
 * follows when the ad closes. A rewarded request is looked up by its config, refused or passed on
 * under its placement, and its result lifts the silence, starts the cooldown and only then reaches
 * the caller. An interstitial skips the accessors and their cooldowns. The mediator is started
 * from here only once the privacy consent is finished.
 */
#include "game/core/ads/Ads.h"

#include "engine/assets/Content.h"
#include "engine/async/Waits.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/storage/Json.h"
#include "game/core/ads/Consent.h"
#include "game/core/ads/MediatorAds.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/utility/Device.h"

namespace greenhold {
namespace {

void SetMuted(bool muted) {
    Global<Audio>().GlobalVolume = muted ? 0 : 1;
}

} // namespace

Ads::Ads(const AdsSettings& settings, AdsTokenGroupService& tokenGroups, IObserversState* triggers,
         LastShowTimes& times, PrivacyState& privacy)
    : _mediator(Outside<IAdMediator>()), _tokenGroups(tokenGroups), _privacy(privacy) {
    // The config's address is the key by which GetAccessor finds its accessor, so the configs must
    // outlive this object.
    for (const AdsAccessConfig* config : AdsSettings::AdsAccessConfigs())
        _adsAccessors.push_back(
            std::make_unique<AdsAccessor>(this, config, settings.DelayOf(*config), tokenGroups, triggers));

    const bool testMode = !IsInit() && Global<Content>().Exists("balance/ads/AdsTestMode");
    _interstitial = std::make_unique<MediatorInterstitial>(this, _mediator, times, settings, triggers, testMode);
    _rewarded = std::make_unique<MediatorRewarded>(this, _mediator, times, testMode);
    _mediator.RevenueReceived.Subscribe(this, &Ads::OnRevenueReceived);
    // The mediator may already be running when a new scene's context makes this object; it is then
    // used as it stands, without another wait for consent.
    if (!IsInit()) StartMediator(settings.AppId);
}

Ads::~Ads() = default;

void Ads::Dispose() {
    // The close that would have ended the silence will find nobody listening.
    if (IsAdOnScreen()) SetMuted(false);
}

bool Ads::IsInit() const {
    return _mediator.IsInitialized();
}

bool Ads::IsRewardReady() const {
    return _rewarded->IsReady();
}

bool Ads::IsInterstitialReady() const {
    return _interstitial->IsReady();
}

void Ads::TryShowRewardAd(Scope* owner, const AdsAccessConfig* config, std::function<void(bool)> callback) {
    AdsAccessor* accessor = GetAccessor(config);
    if (IsAdOnScreen() || !accessor || !accessor->IsAdAvailable()) return callback(false);

    // Muted before Show, because the callback is what brings the sound back: a result that arrived
    // during the call would otherwise be followed by lasting silence.
    SetMuted(true);
    RewardAdStarted.Raise();
    // Sound, AdsWatched and the cooldown are settled even when the caller has gone; only its
    // callback depends on the stamp taken here.
    _rewarded->Show(accessor->ID(), [this, accessor, caller = owner->WorkStamp(), callback](ShowAdsResult result) {
        SetMuted(false);
        if (result.Success) {
            AdsWatched.Raise();
            accessor->StartCooldown();
        }
        if (caller.IsCurrent()) callback(result.Success);
    });
}

bool Ads::TryShowInterstitial(Scope* owner, const std::string& placement, std::function<void()> closed) {
    if (IsAdOnScreen()) return false;
    if (_rewarded->IsShownLately()) return false;

    const bool shown = _interstitial->Show(placement, [this, caller = owner->WorkStamp(), closed](bool seen) {
        SetMuted(false);
        if (seen) AdsWatched.Raise();
        if (closed && caller.IsCurrent()) closed();
    });
    // Asks after Show whether an ad is really up, so that a show that came to nothing does not
    // mute the game.
    if (IsAdOnScreen()) SetMuted(true);
    return shown;
}

AdsAccessor* Ads::GetAccessor(const AdsAccessConfig* config) const {
    const auto found = std::ranges::find(_adsAccessors, config, &AdsAccessor::Config);
    return found == _adsAccessors.end() ? nullptr : found->get();
}

AdsAccessor* Ads::GetAccessorByID(std::string_view placement) const {
    const auto found = std::ranges::find(_adsAccessors, placement, &AdsAccessor::ID);
    return found == _adsAccessors.end() ? nullptr : found->get();
}

std::vector<AdsAccessor*> Ads::GetAvailableAccessor() const {
    std::vector<AdsAccessor*> available;
    // Looks only at unlocks and cooldowns; tokens, and whether an ad is loaded, play no part.
    for (const auto& accessor : _adsAccessors)
        if (accessor->IsAdAvailable()) available.push_back(accessor.get());
    return available;
}

void Ads::AddTokensToPlacement(std::string_view placement, int amount) {
    // Goes to the use's own count, not to its group's pool; an unknown placement is ignored.
    if (AdsAccessor* accessor = GetAccessorByID(placement)) accessor->AddTokens(amount);
}

Task<> Ads::StartMediator(std::string appId) {
    // Subscribed ahead of Initialize, so that even an immediate answer is heard.
    _mediator.Initialized.Subscribe(this, &Ads::OnInitializationFinished);
    co_await Until([this] { return _privacy.IsConsentFinished(); });
    Log::Info("[Ads] Initialising the mediator");
    _mediator.Initialize(appId, {});
    SetMuted(false);
}

void Ads::OnInitializationFinished() const {
    for (const AdType type : {AdType::Rewarded, AdType::Interstitial})
        Log::Info("[Ads] {} networks: {}", type, fmt::join(_mediator.Networks(type), ", "));
}

void Ads::OnRevenueReceived(const AdRevenue& revenue) const {
    Log::Info("[Ads] Revenue received: {}", ToJson(ToValue(revenue)));
    CustomEvents::SendAdRevenueReceived(revenue);
}

bool Ads::IsAdOnScreen() const {
    return _rewarded->IsOnScreen() || _interstitial->IsOnScreen();
}

} // namespace greenhold
