/*
 * Sells the offers and gives what was bought, keeping a record so that a grant cut short can go on
 * at the next start. Initialize builds the condition watches, listens to the store and resumes the
 * grants that the constructor loaded. PurchaseOffer only asks the store; the answer comes to
 * OnPurchaseSucceeded, which adds a record to _pending, finishes the transaction and starts
 * GrantOfferRewards. That coroutine shows the card chests in turn, gives the other rewards
 * together and erases the record.
 */
#include "game/offers/OfferSystem.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/campaign/chests/OpenChestSequence.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/core/ads/Ads.h"
#include "game/core/ads/AdsSave.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/offers/OfferHosts.h"
#include "game/offers/iap/IAPService.h"
#include "game/presentation/windows/Window.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {

namespace {

constexpr const char* PendingGrantsKey = "iap_pending_grants";
// The golem's parts fly on a second after the purchase.
constexpr float GolemBuildDelay = 1;

bool SameIdIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A chest's card rarity: only the legendary and the epic keep theirs.
HeroRarity CardChestRarity(HeroRarity rarity) {
    return rarity == HeroRarity::Legendary || rarity == HeroRarity::Epic ? rarity : HeroRarity::Rare;
}

} // namespace

OfferSystem::OfferSystem(const OffersSettings& settings, IIAPService& store, Container& scene, Storages& storages,
                         Ads& ads, HeroesStorage& heroes, ChestRewardsDistributor& distributor,
                         ChestRewardsTracker& tracker, LevelEstates& estates, ISaveLoad& saves, WindowsManager& windows,
                         IPrizeSupplies* prizes, AdsSave* adsSave, IGolemOfferHost* golem)
    : _settings(settings),
      _store(store),
      _scene(scene),
      _storages(storages),
      _ads(ads),
      _heroes(heroes),
      _distributor(distributor),
      _tracker(tracker),
      _estates(estates),
      _saves(saves),
      _prizes(prizes),
      _adsSave(adsSave),
      _golem(golem) {
    if (const Window* panel = windows.FindWindow(WindowKey::MainPanel)) _startPosition = panel->Owner().Position();
    // Read before anyone initialises, as the store's purchases are: what a kill left half given goes on at the start.
    for (PendingOfferGrant& grant : _saves.Load(PendingGrantsKey, std::vector<PendingOfferGrant>{}, SaveGroup::IAP)) {
        // GrantOfferRewards dereferences what FindOffer returns, so a grant whose offer has left
        // the list can't be kept. As it never enters _pending, the next SavePending writes the
        // list without it.
        if (!FindOffer(grant.ProductId) || grant.CardsRolled < 0) {
            _saves.LeaveOut(PendingGrantsKey, "the grant of " + grant.ProductId, SaveGroup::IAP);
            continue;
        }
        _pending.push_back(std::move(grant));
    }
}

void OfferSystem::Initialize() {
    for (const OfferData* offer : _settings.Offers) {
        if (!offer->Condition) continue;
        auto watch = offer->Condition->Watch(_scene);
        // One reached already raises nothing: views read the availability as they show.
        watch->ConditionMet.Subscribe(this, [this, offer] { OnOfferUpdated.Raise(*offer); });
        _conditions.emplace(offer, std::move(watch));
    }
    if (_golem) _golem->OnOfferSystemInited(PurchasedProducts());
    _store.OnPurchaseSucceeded.Subscribe(this, &OfferSystem::OnPurchaseSucceeded);
    _store.OnPurchaseFailed.Subscribe(this, [](const std::string& productId, const std::string& reason) {
        CustomEvents::IAPPurchaseFail(productId, reason);
    });
    // Loops over a copy, because GrantOfferRewards erases its record from _pending when it is
    // done, and an erase during the loop would invalidate the iteration.
    for (const PendingOfferGrant& grant : std::vector(_pending)) {
        Log::Info("[Offers] {} goes on being given", grant.ProductId);
        GrantOfferRewards(grant);
    }
}

bool OfferSystem::IsOfferAvailable(const OfferData& offer) const {
    if (offer.IAPProductData->ProductType == StoreProductType::NonConsumable && IsOfferPurchased(offer)) return false;
    if (!offer.Condition) return true;
    const auto watch = _conditions.find(&offer);
    // An offer that has a condition but no watch, as before Initialize, counts as unavailable.
    return watch != _conditions.end() && watch->second->IsReached();
}

bool OfferSystem::IsOfferPurchased(std::string_view productId) const {
    return std::ranges::find(PurchasedProducts(), productId) != PurchasedProducts().end();
}

bool OfferSystem::IsAnyOfferPurchased() const {
    return !PurchasedProducts().empty();
}

const std::vector<std::string>& OfferSystem::PurchasedProducts() const {
    return _store.PurchasedProducts();
}

void OfferSystem::PurchaseOffer(const OfferData& offer) {
    if (!IsOfferAvailable(offer)) return;
    CustomEvents::IAPPurchaseStarted(offer.IAPProductId());
    _store.PurchaseProduct(offer.IAPProductId());
}

// Ignores case, and the first match in the list's order wins. IsOfferPurchased, by contrast,
// compares exactly, so after a look-up use the offer's own id rather than the one passed in.
const OfferData* OfferSystem::FindOffer(std::string_view productId) const {
    for (const OfferData* offer : _settings.Offers)
        if (offer->IAPProductData && SameIdIgnoringCase(offer->IAPProductId(), productId)) return offer;
    return nullptr;
}

std::string OfferSystem::PriceOf(const OfferData& offer) const {
    if (_store.SupportsProductMetadata())
        if (const auto metadata = _store.GetProductMetadata(offer.IAPProductId()))
            return metadata->LocalizedPriceString;
    return offer.DisplayPrice();
}

bool OfferSystem::IsConnected() const {
    return _store.IsConnected();
}

void OfferSystem::OnPurchaseSucceeded(const std::string& productId, bool isRestore) {
    const OfferData* offer = FindOffer(productId);
    if (!offer) return;
    // A purchase that a kill left owed and that is already being given again: once is enough.
    if (std::ranges::any_of(_pending, [&](const auto& grant) { return grant.ProductId == offer->IAPProductId(); })) {
        _store.FinishTransaction(productId);
        return;
    }
    // The store is told that it was given in the frame that the grant is first written, so that a kill in between
    // leaves one of the two, never neither nor both.
    PendingOfferGrant grant{offer->IAPProductId(), isRestore, 0};
    // The record carries the offer's own spelling of the id, which the exact comparisons on
    // _pending rely on, while FinishTransaction gets the spelling that the store sent.
    _pending.push_back(grant);
    SavePending();
    _store.FinishTransaction(productId);

    // These listeners hear of the purchase before any reward is given; OnOfferGranted tells them
    // when the rewards are in.
    SomeOfferPurchased.Raise(offer->IAPProductId());
    OnOfferPurchased.Raise(*offer, isRestore);
    OnOfferUpdated.Raise(*offer);
    Log::Info("[OnPurchaseSucceeded] productId={}, isRestore={}", productId, isRestore);
    if (!isRestore) SendPurchase(*offer);
    GrantOfferRewards(std::move(grant));
}

// The pointers lead into the offer's own Rewards, which must not change while a grant runs. Of
// three rewards with AppliesOnRestore set on one, a purchase gives three and a restore one. The
// order matters too, as CardsRolled counts chests by their position in it.
std::vector<const OfferReward*> OfferSystem::RewardsOf(const OfferData& offer, bool isRestore) const {
    std::vector<const OfferReward*> rewards;
    for (const OfferReward& reward : offer.Rewards)
        if (!isRestore || reward.AppliesOnRestore) rewards.push_back(&reward);
    return rewards;
}

// The grant is taken by value so that it lives in the coroutine's frame through every wait; a
// reference to the caller's copy could dangle.
Task<> OfferSystem::GrantOfferRewards(PendingOfferGrant grant) {
    const OfferData& offer = *FindOffer(grant.ProductId);
    const std::vector<const OfferReward*> rewards = RewardsOf(offer, grant.IsRestore);
    const auto record = [this, &grant] {
        // Searched afresh at each use: during a wait another grant may add or erase records, which
        // would invalidate a kept iterator.
        return std::ranges::find(_pending, grant.ProductId, &PendingOfferGrant::ProductId);
    };
    // At a start, what the grant adds to must have loaded first: all saves have a frame after the storages.
    if (!_storages.IsLoaded()) {
        co_await While([this] { return !_storages.IsLoaded(); });
        co_await NextFrame();
    }

    // The cards come first, each chest in turn; the tracker pays what a kill leaves of one at the next start.
    int card = 0;
    for (const OfferReward* reward : rewards) {
        if (!reward->IsRandomHeroCard()) continue;
        // Skips the chests already rolled. With three chests and CardsRolled 1, the first compares
        // 0 < 1 and is skipped; the second compares 1 < 1, is shown, and leaves both card and
        // CardsRolled at 2. A grant resumed from there shows only the third.
        if (card++ < grant.CardsRolled) continue;
        // Changed in memory only: ShowHeroCardChest saves it along with the tracker's rewards.
        // Saved before the roll, it could mark a chest as rolled whose cards were recorded
        // nowhere.
        record()->CardsRolled = grant.CardsRolled = card;
        // A chest that goes with its scene leaves the rest to the next start.
        if (!co_await ShowHeroCardChest(reward->RandomHeroCard, reward->Amount)) co_return;
    }

    // The rest, and the end of the record, in one frame.
    bool buildsGolem = false;
    // Put no wait between here and PushSaves. A kill at such a point could leave rewards written
    // while the record still stands, and the next start would give them again.
    for (const OfferReward* reward : rewards) {
        if (reward->IsRandomHeroCard()) continue;
        if (reward->Category == OfferRewardCategory::Robot)
            buildsGolem = true;
        else
            GrantSimpleReward(*reward);
    }
    if (buildsGolem && _golem) _golem->CompleteParts();
    _pending.erase(record());
    SavePending();
    if (_adsSave) _adsSave->OnAppSave();
    _saves.PushSaves();
    OnOfferGranted.Raise(offer);

    // Only the show is left. CompleteParts has counted the parts and the record is gone, so
    // nothing owed depends on this wait. A restore skips the flight.
    if (buildsGolem && _golem) {
        if (grant.IsRestore)
            _golem->BuildAllPartsInstantly();
        else
            co_await _golem->BuildAllPartsAsync(GolemBuildDelay);
    }
}

Task<bool> OfferSystem::ShowHeroCardChest(HeroRarity rarity, int count) {
    const HeroRarity chest = CardChestRarity(rarity);
    // The cards are rolled and handed to the tracker before the chest is shown, so the outcome
    // doesn't hang on the opening. FillRewards has to come before the cards are moved into
    // ChestOpening.
    std::vector<ChestReward> cards = _distributor.GetHeroCardsReward(chest, count);
    // Written with the record of the rolled chest, in this frame.
    _tracker.FillRewards(chest, cards, std::nullopt, false);
    SavePending();
    // Lives in this coroutine's frame, and the callback below refers to it, so the frame must stay
    // until the sequence has finished or is gone.
    bool finished = false;
    OpenChestSequence& sequence = Instantiate(_settings.OpenChestSequence);
    sequence.Load(ChestOpening{.Rarity = chest,
                               .Rewards = std::move(cards),
                               .Tracker = &_tracker,
                               .GecLevel = _estates.GetGroupLevel(EstateGroup::GEC),
                               .Finished = [&finished] { finished = true; }});
    const Ref<OpenChestSequence> shown = &sequence;
    // The second test ends the wait when the sequence is destroyed before it finishes; without it
    // the coroutine would wait forever for a callback that can't come.
    co_await Until([&] { return finished || !shown; });
    if (!shown) co_return false;
    Destroy(shown->Owner());
    co_return true;
}

void OfferSystem::GrantSimpleReward(const OfferReward& reward) {
    using Category = OfferRewardCategory;
    switch (reward.Category) {
        case Category::Supply:
            // Without a prize box, even the filtered types go straight into their storages.
            if (_prizes && std::ranges::find(_settings.ExtraSupplyTypesFilter, reward.SupplyType) !=
                               _settings.ExtraSupplyTypesFilter.end()) {
                SuppliesAmountSDictionary prize;
                prize[reward.SupplyType] = reward.Amount;
                _prizes->AddPrize(prize);
            } else {
                _storages[reward.SupplyType].PutFromSource(*this, reward.Amount);
                // Saved at once because the grant's record ends in this same frame. The count
                // includes what is still on its way, which the record could no longer bring back.
                _saves.Save(EnumName(reward.SupplyType), _storages[reward.SupplyType].CountWithIncoming(),
                            SaveGroup::Storages);
            }
            break;
        case Category::AdsToken: _ads.AddTokensToPlacement(reward.AdsConfig->AdPlacement, reward.Amount); break;
        case Category::AdsTokenGroup: _ads.AddTokenGroup(reward.AdsTokenGroup, reward.Amount); break;
        case Category::Effect: break;
        case Category::UnlockHero: _heroes.UnlockHero(HeroRarity::Epic, reward.UnlockHero); break;
        case Category::HeroCard:
            // As a chest gives them: the first card of a locked hero unlocks the hero.
            if (_heroes.IsUnlocked(reward.HeroCard)) {
                _heroes.AddCards(reward.HeroCard, reward.Amount);
            } else {
                // The unlock uses up one card: an Amount of 5 unlocks the hero and adds 4, and an
                // Amount of 1 adds 0.
                _heroes.UnlockHero(reward.HeroCard);
                _heroes.AddCards(reward.HeroCard, reward.Amount - 1);
            }
            break;
        // Robot and random card rewards are handled in GrantOfferRewards and don't come here, so
        // this is reached only by a category that has no case yet.
        default: Log::Warning("Unknown reward"); break;
    }
}

void OfferSystem::SendPurchase(const OfferData& offer) const {
    const auto metadata = _store.GetProductMetadata(offer.IAPProductId());
    const double price = metadata ? metadata->LocalizedPrice : 0;
    // The local store sells in dollars.
    CustomEvents::IAPPurchaseSuccess(offer.IAPProductId(), "USD", static_cast<float>(price));
    CustomEvents::SendIAPPurchase({.TransactionId = fmt::format("local-{}", Time::FrameCount()),
                                   .ProductId = offer.IAPProductId(),
                                   .LocalizedTitle = Localize(offer.IAPProductData->Title.Key),
                                   .IsoCurrencyCode = "USD",
                                   .LocalizedPrice = price});
}

void OfferSystem::SavePending() {
    _saves.Save(PendingGrantsKey, _pending, SaveGroup::IAP);
}

// Binds the offer system with its list of offers, and the count of launches.
class OfferSystemInstaller : public Installer {
public:
    void Validate() const {
        if (!_settings) throw Error("settings are needed");
    }

private:
    void Install(Container& container) override {
        // Neither may wait until something asks for it: the tracker has a launch to count, and the
        // offer system has unfinished grants to resume and the store to listen to.
        container.Bind<SessionTracker>().NonLazy();
        container.Bind<OfferSystem>(std::cref(*_settings)).NonLazy();
    }

    OffersSettings* _settings = nullptr;

    DESCRIBE(OfferSystemInstaller, (Installer), _settings);
};

REGISTER(OfferSystemInstaller);

} // namespace greenhold
