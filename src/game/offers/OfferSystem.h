#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storage.h"
#include "game/offers/IOfferSystem.h"
#include "game/offers/OfferData.h"

namespace greenhold {

class Ads;
class AdsSave;
class ChestRewardsDistributor;
class ChestRewardsTracker;
class Container;
class HeroesStorage;
class IGolemOfferHost;
class IIAPService;
class IPrizeSupplies;
class LevelEstates;
class Storages;
class WindowsManager;

// An offer bought and not yet wholly given: the store is told that it was given once this record is written, and the
// record goes in the frame that gives the last of it. Kept in `IAP`.
struct PendingOfferGrant {
    std::string ProductId;
    bool IsRestore = false;
    // The card chests of the offer already rolled and handed to the chests' tracker, which pays what a kill left.
    int CardsRolled = 0;

    DESCRIBE(PendingOfferGrant, (), ProductId, IsRestore, CardsRolled);
};

// Every paid offer: whether it may be bought, its purchase through the store, and what it gives once bought. Owned by
// the settlement's context.
class OfferSystem : public Service, public IOfferSystem, public IInitializable, public ISuppliesAddSource {
public:
    OfferSystem(const OffersSettings& settings, IIAPService& store, Container& scene, Storages& storages, Ads& ads,
                HeroesStorage& heroes, ChestRewardsDistributor& distributor, ChestRewardsTracker& tracker,
                LevelEstates& estates, ISaveLoad& saves, WindowsManager& windows, IPrizeSupplies* prizes,
                AdsSave* adsSave, IGolemOfferHost* golem);

    void Initialize() override;

    const OffersSettings& Settings() const { return _settings; }
    // Not a non-consumable already bought, and its condition reached.
    bool IsOfferAvailable(const OfferData& offer) const;
    // Its product id is among those bought, letter for letter.
    bool IsOfferPurchased(const OfferData& offer) const { return IsOfferPurchased(offer.IAPProductId()); }
    bool IsOfferPurchased(std::string_view productId) const override;
    bool IsAnyOfferPurchased() const;
    const std::vector<std::string>& PurchasedProducts() const;
    // Asks the store, if the offer is available; the answer comes later.
    void PurchaseOffer(const OfferData& offer);
    const OfferData* FindOffer(std::string_view productId) const;
    // The store's price, or the one written in the catalogue.
    std::string PriceOf(const OfferData& offer) const;
    bool IsConnected() const;
    // A grant under way or left by a kill.
    const std::vector<PendingOfferGrant>& PendingGrants() const { return _pending; }

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return _startPosition; }

    // In this order, for one purchase: `SomeOfferPurchased` (of the interface), then these two.
    Event<const OfferData&, bool> OnOfferPurchased;
    // Also when its condition is reached.
    Event<const OfferData&> OnOfferUpdated;
    // Once all that a purchase gives has been given and written.
    Event<const OfferData&> OnOfferGranted;

private:
    void OnPurchaseSucceeded(const std::string& productId, bool isRestore);
    Task<> GrantOfferRewards(PendingOfferGrant grant);
    std::vector<const OfferReward*> RewardsOf(const OfferData& offer, bool isRestore) const;
    // False when it went before it finished.
    Task<bool> ShowHeroCardChest(HeroRarity rarity, int count);
    void GrantSimpleReward(const OfferReward& reward);
    void SendPurchase(const OfferData& offer) const;
    void SavePending();

    const OffersSettings& _settings;
    IIAPService& _store;
    Container& _scene;
    Storages& _storages;
    Ads& _ads;
    HeroesStorage& _heroes;
    ChestRewardsDistributor& _distributor;
    ChestRewardsTracker& _tracker;
    LevelEstates& _estates;
    ISaveLoad& _saves;
    IPrizeSupplies* _prizes;
    AdsSave* _adsSave;
    IGolemOfferHost* _golem;
    Vec3 _startPosition;
    std::map<const OfferData*, std::unique_ptr<OfferConditionWatch>> _conditions;
    std::vector<PendingOfferGrant> _pending;
};

} // namespace greenhold
