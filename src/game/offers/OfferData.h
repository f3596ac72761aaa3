#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Event.h"
#include "engine/base/Scope.h"
#include "engine/scene/Template.h"
#include "game/campaign/chests/OpenChestSequence.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/core/ads/AdsSettings.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class Container;

// How the store treats a product: only a non-consumable one can be bought once and no more.
enum class StoreProductType { Consumable, NonConsumable, Subscription };
DESCRIBE_ENUM(StoreProductType, Consumable, NonConsumable, Subscription);

// One product of the store, in "balance/offers/products".
struct IAPProductData : Asset {
    // The id that every lookup and purchase uses.
    std::string AndroidId;
    // The id on the other store; kept for it, read by nothing here.
    std::string IOSId;
    StoreProductType ProductType = StoreProductType::Consumable;
    // Its name in the player's language, as a store tells it.
    TextKey Title;
    std::string Description = "Test description";
    // Shown until the store tells its own price.
    std::string Price = "$0.99";
    float DiscountPercent = 0;

    const std::string& ProductId() const { return AndroidId; }
    bool HasDiscount() const { return DiscountPercent > 0; }

    void Validate() const;
    DESCRIBE(IAPProductData, (Asset), AndroidId, IOSId, ProductType, Title, Description, Price, DiscountPercent);
};

// Every product of the store: the catalogue that the store service is given.
struct IAPProductsContainer : Asset {
    std::vector<IAPProductData*> ProductDatas;

    const IAPProductData* Find(std::string_view productId) const;

    void CheckContent() const override;
    DESCRIBE(IAPProductsContainer, (Asset), ProductDatas);
};

enum class OfferRewardCategory { Supply, AdsToken, AdsTokenGroup, Effect, UnlockHero, HeroCard, RandomHeroCard, Robot };
DESCRIBE_ENUM(OfferRewardCategory, Supply, AdsToken, AdsTokenGroup, Effect, UnlockHero, HeroCard, RandomHeroCard,
              Robot);

// One thing that an offer or a pass gives. Each category reads its own fields.
struct OfferReward {
    OfferRewardCategory Category = OfferRewardCategory::Supply;
    greenhold::SupplyType SupplyType = greenhold::SupplyType::Undefined;
    AdsAccessConfig* AdsConfig = nullptr;
    greenhold::AdsTokenGroup AdsTokenGroup = greenhold::AdsTokenGroup::None;
    HeroName UnlockHero = HeroName::Default;
    HeroName HeroCard = HeroName::Default;
    HeroRarity RandomHeroCard = HeroRarity::Rare;
    int Amount = 0;
    // Whether a restored purchase gives it again.
    bool AppliesOnRestore = false;

    bool IsSupplyReward() const { return Category == OfferRewardCategory::Supply; }
    bool IsAdsTokenReward() const { return Category == OfferRewardCategory::AdsToken; }
    bool IsAdsTokenGroupReward() const { return Category == OfferRewardCategory::AdsTokenGroup; }
    bool IsUnlockHero() const { return Category == OfferRewardCategory::UnlockHero; }
    bool IsHeroCard() const { return Category == OfferRewardCategory::HeroCard; }
    bool IsRandomHeroCard() const { return Category == OfferRewardCategory::RandomHeroCard; }

    // Throws for a reward that names too little to be given.
    void Check() const;
    DESCRIBE(OfferReward, (), Category, SupplyType, AdsConfig, AdsTokenGroup, UnlockHero, HeroCard, RandomHeroCard,
             Amount, AppliesOnRestore);
};

// What a scene makes of an offer's condition: reached once, then for good.
class OfferConditionWatch : public Scope {
public:
    bool IsReached() const { return _isReached; }
    // Raised once, as it becomes reached.
    Event<> ConditionMet;

protected:
    void NotifyReached() {
        if (std::exchange(_isReached, true)) return;
        ConditionMet.Raise();
    }

private:
    bool _isReached = false;
};

// When an offer may be bought. An asset that describes the condition; the scene's offer system owns its watch.
class OfferCondition : public Asset {
public:
    // Its watch over the scene's services, already checked once: it may be reached from the start.
    virtual std::unique_ptr<OfferConditionWatch> Watch(Container& scene) const = 0;

    DESCRIBE(OfferCondition, (Asset));
};

// A paid offer: its product, what it gives, and when it may be bought.
struct OfferData : Asset {
    greenhold::IAPProductData* IAPProductData = nullptr;
    std::vector<OfferReward> Rewards;
    OfferCondition* Condition = nullptr;

    const std::string& IAPProductId() const;
    const std::string& DisplayPrice() const;

    void Validate() const;
    DESCRIBE(OfferData, (Asset), IAPProductData, Rewards, Condition);
};

// Every offer that the offer system knows, in the order it looks them up.
struct OffersSettings : Asset {
    std::vector<OfferData*> Offers;
    // Supplies of these types go into the extra-supplies box, not straight into their storages.
    std::vector<SupplyType> ExtraSupplyTypesFilter;
    TemplateOf<OpenChestSequence> OpenChestSequence;

    void CheckContent() const override;
    DESCRIBE(OffersSettings, (Asset), Offers, ExtraSupplyTypesFilter, OpenChestSequence);
};

} // namespace greenhold
