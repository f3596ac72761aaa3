/*
 * Checks the content of the offer assets and answers simple look-ups in it. A check throws on the
 * first thing it finds wrong, so that the code which sells and gives offers can follow product and
 * config pointers without testing them. A product or an offer is checked by itself, while the two
 * lists look for missing entries and repeated ids.
 */
#include "game/offers/OfferData.h"

#include <algorithm>
#include <set>

#include "engine/base/Error.h"

namespace greenhold {

REGISTER(IAPProductData);
REGISTER(IAPProductsContainer);
REGISTER(OfferCondition);
REGISTER(OfferData);
REGISTER(OffersSettings);

void IAPProductData::Validate() const {
    if (AndroidId.empty()) throw Error("a product needs its androidId");
    if (Price.empty()) throw Error("a product needs a price to show");
    if (DiscountPercent < 0 || DiscountPercent >= 100) throw Error("discountPercent must be in [0, 100)");
}

// The match is exact, case included. An unknown id gives null, and null entries are passed over.
const IAPProductData* IAPProductsContainer::Find(std::string_view productId) const {
    for (const IAPProductData* product : ProductDatas)
        if (product && product->AndroidId == productId) return product;
    return nullptr;
}

void IAPProductsContainer::CheckContent() const {
    std::set<std::string> ids;
    for (const IAPProductData* product : ProductDatas) {
        if (!product) throw Error("a product of the catalogue is missing");
        if (!ids.insert(product->AndroidId).second) throw Error("the product {} is listed twice", product->AndroidId);
    }
}

void OfferReward::Check() const {
    using Kind = OfferRewardCategory;
    // These three kinds don't use Amount, so it may stay 0. For a hero card the check also keeps
    // Amount - 1, which is what remains after a card unlocks its hero, from going below 0.
    const bool counted = Category != Kind::Effect && Category != Kind::Robot && Category != Kind::UnlockHero;
    if (counted && Amount <= 0) throw Error("a reward of {} needs an amount above 0", EnumName(Category));
    switch (Category) {
        case Kind::Supply:
            // Before :: a name is looked up as a type or namespace, so the second SupplyType is
            // the enum, although the field has the same name.
            if (SupplyType == SupplyType::Undefined) throw Error("a supply reward needs its supplyType");
            break;
        case Kind::AdsToken:
            if (!AdsConfig) throw Error("an ad token reward needs its adsConfig");
            break;
        case Kind::AdsTokenGroup:
            if (AdsTokenGroup == AdsTokenGroup::None) throw Error("an ad token group reward needs its group");
            break;
        case Kind::UnlockHero:
            if (UnlockHero == HeroName::Default) throw Error("a hero reward needs its hero");
            break;
        case Kind::HeroCard:
            if (HeroCard == HeroName::Default) throw Error("a hero card reward needs its hero");
            break;
        default: break;
    }
}

const std::string& OfferData::IAPProductId() const {
    return IAPProductData->AndroidId;
}

const std::string& OfferData::DisplayPrice() const {
    return IAPProductData->Price;
}

void OfferData::Validate() const {
    if (!IAPProductData) throw Error("an offer needs its product");
    for (const OfferReward& reward : Rewards) reward.Check();
}

void OffersSettings::CheckContent() const {
    std::set<std::string> ids;
    for (const OfferData* offer : Offers) {
        if (!offer) throw Error("an offer of the list is missing");
        if (!ids.insert(offer->IAPProductId()).second)
            throw Error("two offers sell the product {}", offer->IAPProductId());
    }
}

} // namespace greenhold
