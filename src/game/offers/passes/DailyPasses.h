#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storage.h"
#include "game/offers/ApplyingEffect.h"
#include "game/offers/OfferData.h"
#include "game/offers/OfferViews.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

class Ads;
class AdsSave;
class Button;
class Container;
class IPrizeSupplies;
class OfferSystem;
class Storages;
class Text;
class WindowsManager;

// One pass: its offer, for how many days it runs from the day bought, and what each of those days gives.
struct PassOffer {
    const OfferData* OfferData = nullptr;
    int DurationDays = 7;
    // Only supplies and ad tokens.
    std::vector<OfferReward> Rewards;

    DESCRIBE(PassOffer, (), OfferData, DurationDays, Rewards);
};

struct DailyPassConfig : Asset {
    std::vector<PassOffer> Data;
    std::vector<ApplyingEffectData*> EffectsDatas;
    std::vector<SupplyType> ExtraSupplyTypesFilter;
    const OfferData* MonthlyOffer = nullptr;

    const PassOffer* Find(std::string_view productId) const;

    void Validate() const;
    DESCRIBE(DailyPassConfig, (Asset), Data, EffectsDatas, ExtraSupplyTypesFilter, MonthlyOffer);
};

// A bought pass. Dates are local calendar days, at midnight.
struct PassState {
    DateTime StartDate;
    // Before any day of a pass, the epoch, until the first claim.
    DateTime LastClaimDate{};
    int DaysClaimed = 0;

    DESCRIBE(PassState, (), StartDate, LastClaimDate, DaysClaimed);
};

// The running passes, by product id: each day after the day bought, the first start of the settlement offers that day's
// reward, and the pass goes on the day that its days are over. A day on which the game is not started is lost. Owned by
// the settlement's context.
class DailyPassSystem : public Service, public IInitializable {
public:
    // The saved passes are read at once, so that the effects and views made before the saves load see them.
    DailyPassSystem(const DailyPassConfig& config, OfferSystem& offers, Container& scene, Storages& storages, Ads& ads,
                    WindowsManager& windows, ISaveLoad& saves, IPrizeSupplies* prizes, AdsSave* adsSave);

    void Initialize() override;

    const DailyPassConfig& Data() const { return _config; }
    // Grants the day's reward of a running pass once a calendar day; `source` is where its supplies fly from.
    void GetDailyReward(const std::string& productId, const ISuppliesAddSource& source);
    // Till the end of its last day: zero when it does not run or has ended.
    std::chrono::milliseconds GetRemainingTime(std::string_view productId) const;
    bool IsMonthlyPassActive() const;
    bool IsRunning(const OfferData& offer) const { return ActivePasses.Contains(offer.IAPProductId()); }

    OrderedMap<std::string, PassState> ActivePasses;
    Event<> OnPassUpdated;
    Event<const std::string&, const std::vector<OfferReward>&> OnRewardAvailable;

private:
    void OfferPurchased(const OfferData& offer, bool isRestore);
    Task<> ProvideDailyRewards();
    void Save();

    const DailyPassConfig& _config;
    Container& _scene;
    Storages& _storages;
    Ads& _ads;
    WindowsManager& _windows;
    ISaveLoad& _saves;
    IPrizeSupplies* _prizes;
    AdsSave* _adsSave;
    std::vector<std::unique_ptr<ApplyingEffect>> _effects;
};

// Writes the passes at every change and as the game pauses.
class DailyPassSaves : public Service, public ISaveBehaviour {
public:
    DailyPassSaves(DailyPassSystem& passes, ISaveLoad& saves) : _passes(passes), _saves(saves) {}

    LoadingResultType Load() override { return LoadingResultType::OK; }
    void OnAppSave() override;

private:
    DailyPassSystem& _passes;
    ISaveLoad& _saves;
};

// "{0:D2}d {1:D2}h {2:D2}m {3:D2}s" of what is left, or "00:00" once nothing is.
std::string PassCountdownText(std::chrono::milliseconds left);

struct DailyPassRewardPopupContent : WindowContent {
    std::string OfferDataIAPProductId;
    std::vector<OfferReward> OfferRewards;
};

// The day's reward of a pass, claimed by its one button; the supplies fly from it.
class DailyPassRewardPopup : public Window, public ISuppliesAddSource {
public:
    void Inject(DailyPassSystem& passes) { _passes = &passes; }
    void CheckContent() const override;

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return Owner().Position(); }

private:
    void OnCreate() override;
    void BeforeAnimationPlay() override;
    void Claim();

    const OfferData* _weeklyOffer = nullptr;
    Ref<Object> _montlyRoot;
    Ref<Object> _weeklyRoot;
    Ref<Button> _montlyButton;
    Ref<Button> _weeklyButton;
    // A row for each of the day's rewards.
    Ref<Object> _rewardsContainer;
    TemplateOf<OfferRewardCell> _rewardTemplate;

    DailyPassSystem* _passes = nullptr;

    DESCRIBE(DailyPassRewardPopup, (Window), _weeklyOffer, _montlyRoot, _weeklyRoot, _montlyButton, _weeklyButton,
             _rewardsContainer, _rewardTemplate);
};

} // namespace greenhold
