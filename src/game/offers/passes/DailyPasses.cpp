/*
 * Keeps the bought passes, hands out one reward a calendar day for each, and shows the popup that
 * claims it. A purchase starts a pass in `ActivePasses`; at the settlement's start
 * `ProvideDailyRewards` removes passes that are over and schedules a popup for each reward due.
 * The popup's button leads to `GetDailyReward`, which pays and marks the day. Each of these
 * changes raises `OnPassUpdated`, which writes the save, so code that changes a pass must raise it
 * too. Days are compared as local midnights, not as spans of 24 hours.
 */
#include "game/offers/passes/DailyPasses.h"

#include <fmt/format.h>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/ui/Button.h"
#include "game/core/ads/Ads.h"
#include "game/core/ads/AdsSave.h"
#include "game/economy/supplies/Storages.h"
#include "game/offers/OfferHosts.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/OfferViews.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {

REGISTER(ApplyingEffectData);
REGISTER(DailyPassConfig);
REGISTER(DailyPassRewardPopup);

namespace {

constexpr const char* DailyPassesKey = "daily_passes";
constexpr int RewardPopupPriority = 100;

// Cut to midnight, so that a claim at 23:00 and a start at 01:00 fall on different days.
DateTime LocalToday() {
    return std::chrono::floor<std::chrono::days>(Time::LocalNow());
}

} // namespace

// The first match wins. The pointer leads into `Data`, so it lasts only as long as that vector is
// unchanged.
const PassOffer* DailyPassConfig::Find(std::string_view productId) const {
    for (const PassOffer& pass : Data)
        if (pass.OfferData && pass.OfferData->IAPProductId() == productId) return &pass;
    return nullptr;
}

void DailyPassConfig::Validate() const {
    for (const PassOffer& pass : Data) {
        if (!pass.OfferData) throw Error("a pass needs its offerData");
        if (pass.DurationDays < 1) throw Error("a pass's durationDays must be above 0");
        // These are the kinds that `GetDailyReward` pays out.
        for (const OfferReward& reward : pass.Rewards) {
            reward.Check();
            if (!reward.IsSupplyReward() && !reward.IsAdsTokenReward() && !reward.IsAdsTokenGroupReward())
                throw Error("a pass's day gives only supplies and ad tokens, not {}", EnumName(reward.Category));
        }
    }
    if (!MonthlyOffer) throw Error("monthlyOffer is needed");
}

DailyPassSystem::DailyPassSystem(const DailyPassConfig& config, OfferSystem& offers, Container& scene,
                                 Storages& storages, Ads& ads, WindowsManager& windows, ISaveLoad& saves,
                                 IPrizeSupplies* prizes, AdsSave* adsSave)
    : _config(config),
      _scene(scene),
      _storages(storages),
      _ads(ads),
      _windows(windows),
      _saves(saves),
      _prizes(prizes),
      _adsSave(adsSave) {
    if (auto saved = _saves.TryLoad<OrderedMap<std::string, PassState>>(DailyPassesKey, SaveGroup::DailyPasses)) {
        // An entry with a negative count of claimed days is dropped and reported, while the other
        // passes are kept.
        saved->RemoveIf([this](const auto& entry) {
            if (entry.second.DaysClaimed >= 0) return false;
            _saves.LeaveOut(DailyPassesKey, fmt::format("the pass {}", entry.first), SaveGroup::DailyPasses);
            return true;
        });
        ActivePasses = std::move(*saved);
    }
    offers.OnOfferPurchased.Subscribe(this, &DailyPassSystem::OfferPurchased);
    OnPassUpdated.Subscribe(this, &DailyPassSystem::Save);
}

void DailyPassSystem::Initialize() {
    // This waits a frame before it looks at the passes, so the effects below are made first and
    // then hear of a pass that is removed.
    ProvideDailyRewards();
    // They follow the passes from here on, as they were saved.
    for (const ApplyingEffectData* effect : _config.EffectsDatas) _effects.push_back(effect->Make(_scene));
}

void DailyPassSystem::OfferPurchased(const OfferData& offer, bool) {
    if (!_config.Find(offer.IAPProductId())) return;
    // A restored pass starts again from today.
    ActivePasses[offer.IAPProductId()] = PassState{.StartDate = LocalToday()};
    OnPassUpdated.Raise();
}

// With 7 days and a start on the 1st, the 2nd to the 7th each offer a reward, and a start on the
// 8th or later removes the pass. On the day bought the difference is 0, so nothing is offered; a
// clock set back before the start gives a negative number and also does nothing.
Task<> DailyPassSystem::ProvideDailyRewards() {
    co_await NextFrame();
    const DateTime today = LocalToday();
    for (const PassOffer& pass : _config.Data) {
        const std::string& id = pass.OfferData->IAPProductId();
        const PassState* state = ActivePasses.Find(id);
        if (!state) continue;
        const auto days = std::chrono::floor<std::chrono::days>(today - state->StartDate).count();
        if (days >= pass.DurationDays) {
            // `state` points into `ActivePasses` and must not be used after this. The loop runs
            // over the config and `id` belongs to it, so both stay valid.
            ActivePasses.Remove(id);
            OnPassUpdated.Raise();
        } else if (days >= 1 && state->LastClaimDate < today) {
            OnRewardAvailable.Raise(id, pass.Rewards);
            // The content holds its own copy of the id and the rewards, as the popup may open much
            // later.
            auto content = std::make_shared<DailyPassRewardPopupContent>();
            content->OfferDataIAPProductId = id;
            content->OfferRewards = pass.Rewards;
            _windows.ScheduleOpen(WindowKey::DailyPassRewardPopup, std::move(content), RewardPopupPriority);
        }
    }
}

void DailyPassSystem::GetDailyReward(const std::string& productId, const ISuppliesAddSource& source) {
    PassState* state = ActivePasses.Find(productId);
    if (!state) return;
    const DateTime today = LocalToday();
    // Later dates count as well: after a claim on the 10th, a clock set back to the 9th gets
    // nothing.
    if (state->LastClaimDate >= today) return;
    const PassOffer* pass = _config.Find(productId);
    if (!pass) return;
    for (const OfferReward& reward : pass->Rewards) {
        switch (reward.Category) {
            case OfferRewardCategory::Supply:
                if (_prizes && std::ranges::find(_config.ExtraSupplyTypesFilter, reward.SupplyType) !=
                                   _config.ExtraSupplyTypesFilter.end()) {
                    SuppliesAmountSDictionary prize;
                    prize[reward.SupplyType] = reward.Amount;
                    _prizes->AddPrize(prize);
                } else {
                    _storages[reward.SupplyType].PutFromSource(source, reward.Amount);
                    // The saved count includes supplies still on their way, so closing the game
                    // during their flight does not lose them.
                    _saves.Save(EnumName(reward.SupplyType), _storages[reward.SupplyType].CountWithIncoming(),
                                SaveGroup::Storages);
                }
                break;
            case OfferRewardCategory::AdsToken:
                _ads.AddTokensToPlacement(reward.AdsConfig->AdPlacement, reward.Amount);
                break;
            case OfferRewardCategory::AdsTokenGroup: _ads.AddTokenGroup(reward.AdsTokenGroup, reward.Amount); break;
            case OfferRewardCategory::Effect: break;
            default: Log::Warning("Unknown reward"); break;
        }
    }
    // Ad tokens are written here, next to the claimed day, instead of waiting for the next pause.
    if (_adsSave) _adsSave->OnAppSave();
    // The day claimed is written with what it gave, in this frame.
    state->LastClaimDate = today;
    ++state->DaysClaimed;
    // Saves through the subscription made in the constructor, so it must follow both changes
    // above.
    OnPassUpdated.Raise();
}

// The end is a midnight: a 7-day pass started on the 1st ends as the 8th begins, so at 18:00 on
// the 7th six hours are left.
std::chrono::milliseconds DailyPassSystem::GetRemainingTime(std::string_view productId) const {
    const PassState* state = ActivePasses.Find(std::string(productId));
    const PassOffer* pass = _config.Find(productId);
    if (!state || !pass) return {};
    const DateTime end = state->StartDate + std::chrono::days(pass->DurationDays);
    return std::max(std::chrono::milliseconds{}, end - Time::LocalNow());
}

// Goes by the entry alone, not by the time left. Entries are removed only at the settlement's
// start, so a pass whose time runs out during play still counts until then.
bool DailyPassSystem::IsMonthlyPassActive() const {
    return _config.MonthlyOffer && ActivePasses.Contains(_config.MonthlyOffer->IAPProductId());
}

void DailyPassSystem::Save() {
    _saves.Save(DailyPassesKey, ActivePasses, SaveGroup::DailyPasses);
}

void DailyPassSaves::OnAppSave() {
    _saves.Save(DailyPassesKey, _passes.ActivePasses, SaveGroup::DailyPasses);
}

// Each unit is cut down to a whole number and taken off before the next: 93,784 seconds give "01d
// 02h 03m 04s". Less than a second still uses the long form, with zeros.
std::string PassCountdownText(std::chrono::milliseconds left) {
    using namespace std::chrono;
    if (left <= milliseconds{}) return "00:00";
    const auto days = duration_cast<std::chrono::days>(left);
    const auto hours = duration_cast<std::chrono::hours>(left - days);
    const auto minutes = duration_cast<std::chrono::minutes>(left - days - hours);
    const auto seconds = duration_cast<std::chrono::seconds>(left - days - hours - minutes);
    return fmt::format("{:02}d {:02}h {:02}m {:02}s", days.count(), hours.count(), minutes.count(), seconds.count());
}

void DailyPassRewardPopup::CheckContent() const {
    Window::CheckContent();
    if (!_weeklyOffer || !_montlyRoot || !_weeklyRoot || !_montlyButton || !_weeklyButton || !_rewardsContainer ||
        !_rewardTemplate)
        throw Error("it needs the weekly offer, both looks and both buttons, and where and how its rewards show");
}

void DailyPassRewardPopup::OnCreate() {
    _montlyButton->Clicked.Subscribe(this, &DailyPassRewardPopup::Claim);
    _weeklyButton->Clicked.Subscribe(this, &DailyPassRewardPopup::Claim);
}

// Any product but the weekly one gets the monthly look, and so does missing content. Old rows are
// destroyed first, since the window may be shown for one pass after another.
void DailyPassRewardPopup::BeforeAnimationPlay() {
    const auto* content = Content<DailyPassRewardPopupContent>();
    const bool weekly = content && content->OfferDataIAPProductId == _weeklyOffer->IAPProductId();
    _weeklyRoot->SetActive(weekly);
    _montlyRoot->SetActive(!weekly);
    if (!content) return;
    for (Object* row : _rewardsContainer->Children()) Destroy(*row);
    for (const OfferReward& reward : content->OfferRewards)
        Instantiate(_rewardTemplate, _rewardsContainer.Get()).Load(reward);
}

// Closes even when `GetDailyReward` refuses, for instance because the day is already claimed.
void DailyPassRewardPopup::Claim() {
    if (const auto* content = Content<DailyPassRewardPopupContent>())
        _passes->GetDailyReward(content->OfferDataIAPProductId, *this);
    TryClose();
}

// Binds the passes and their saves.
class DailyPassInstaller : public Installer {
public:
    void Validate() const {
        if (!_config) throw Error("config is needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_config);
        // Made without waiting for someone to ask for it, because it has to hear purchases and
        // offer the day's rewards even if no view uses it.
        container.Bind<DailyPassSystem>().NonLazy();
        container.Bind<DailyPassSaves>();
    }

    DailyPassConfig* _config = nullptr;

    DESCRIBE(DailyPassInstaller, (Installer), _config);
};

REGISTER(DailyPassInstaller);

} // namespace greenhold
