#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/core/ads/AdsAccessor.h"

namespace greenhold {

class MediatorInterstitial;
class LastShowTimes;
class PrivacyState;
class MediatorRewarded;

namespace InterstitialAdsPlacement {
inline constexpr const char* MainIdle = "main_idle";
inline constexpr const char* BattleFinish = "battle_finished";
} // namespace InterstitialAdsPlacement

// The one way to show an ad. It adds the game's rules to the mediator's: unlocks and cooldowns, five minutes' peace
// after any ad, silence while one is on screen, and one ad at a time. Owned by the scene's context.
// A callback is dropped when its `owner` has gone by the time the ad closes.
class Ads : public Service, public IDisposable {
public:
    Ads(const AdsSettings& settings, AdsTokenGroupService& tokenGroups, IObserversState* triggers, LastShowTimes& times,
        PrivacyState& privacy);
    ~Ads() override;
    void Dispose() override;

    bool IsInit() const;
    bool IsRewardReady() const;
    bool IsInterstitialReady() const;

    // The callback always gets the outcome, and true only when the reward was earned. Tokens and the free first time
    // are for the caller to look at.
    void TryShowRewardAd(Scope* owner, const AdsAccessConfig* config, std::function<void(bool)> callback);
    // True when one is now on screen; `closed` runs after it.
    bool TryShowInterstitial(Scope* owner, const std::string& placement, std::function<void()> closed = {});

    // Null when there is no such use.
    AdsAccessor* GetAccessor(const AdsAccessConfig* config) const;
    AdsAccessor* GetAccessorByID(std::string_view placement) const;
    std::vector<AdsAccessor*> GetAvailableAccessor() const;
    const std::vector<std::unique_ptr<AdsAccessor>>& GetAllAccessors() const { return _adsAccessors; }

    void AddTokensToPlacement(std::string_view placement, int amount);
    void AddTokenGroup(AdsTokenGroup group, int amount) { _tokenGroups.AddTokens(group, amount); }

    // A rewarded ad earned its reward, or an interstitial was seen.
    Event<> AdsWatched;
    // Raised before it is known whether an ad is loaded.
    Event<> RewardAdStarted;

private:
    Task<> StartMediator(std::string appId);
    void OnInitializationFinished() const;
    void OnRevenueReceived(const AdRevenue& revenue) const;
    bool IsAdOnScreen() const;

    IAdMediator& _mediator;
    AdsTokenGroupService& _tokenGroups;
    PrivacyState& _privacy;
    std::vector<std::unique_ptr<AdsAccessor>> _adsAccessors;
    std::unique_ptr<MediatorInterstitial> _interstitial;
    std::unique_ptr<MediatorRewarded> _rewarded;
};

} // namespace greenhold
