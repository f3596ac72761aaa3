/*
 * Sells one hero for money, through either a full-screen offer or a shop card.
 * PremiumCharacterOfferCreator decides which look is visible: it asks the offer system whether the
 * offer is on sale, builds a view model from the asset and the hero's info, and loads it into the
 * chosen view. The views hold no rules of their own; a tap on the buy button travels back through
 * the callback in the model to Purchase. Inject has to run before OnCreate and OnEnable, because
 * both reach through the pointers it stores. The asset's own checks make sure that what is shown
 * matches what the purchase gives.
 */
#include "game/offers/premium/PremiumCharacterOffer.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/core/utility/Device.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/iap/IAPService.h"
#include "game/presentation/widgets/MapWidgets.h"

namespace greenhold {

REGISTER(InAppOffer);
REGISTER(PremiumCharacterInAppOffer);
REGISTER(InAppOffersCollection);
REGISTER(InAppButtonView);
REGISTER(InAppRewardsView);
REGISTER(PremiumCharacterOfferView);
REGISTER(PremiumCharacterShopOfferView);
REGISTER(PremiumCharacterOfferCreator);

// Checks the fields on their own, without looking into the offer. Offer has to be set here because
// CheckContent and IsOnSale dereference it unguarded.
void PremiumCharacterInAppOffer::Validate() const {
    // Before :: the name means the enum, while alone it means the member of the same name.
    if (HeroName == HeroName::Default) throw Error("a premium offer needs its hero");
    if (PurchasePrice <= 0) throw Error("a premium offer needs its price");
    // Both ends are excluded: 1 to 99 pass, 0 and 100 throw. Without HasDiscount the value is not
    // looked at, so it may stay 0.
    if (HasDiscount && (DiscountValue <= 0 || DiscountValue >= 100))
        throw Error("a discount of {}% is no discount", DiscountValue);
    if (!Offer) throw Error("a premium offer needs the offer that its purchase buys");
    for (const InAppRewardInfo& reward : Rewards)
        if (reward.Value <= 0) throw Error("a gift of {} is nothing", reward.Value);
}

namespace {

// Tells whether one single reward of the offer matches the gift in kind and in exact amount.
// Amounts are not summed: a gift of 100 caps is not met by two rewards of 50.
bool Gives(const OfferData& offer, const InAppRewardInfo& gift, HeroName hero) {
    auto supply = [&] {
        switch (gift.Type) {
            case InAppRewardType::Caps: return SupplyType::Caps;
            case InAppRewardType::DevoCrystal: return SupplyType::DevoCrystal;
            case InAppRewardType::Gems: return SupplyType::Gems;
            // A card has no supply type, so it falls out to Undefined; the search below handles
            // cards before it compares supplies. A new gift type needs a case here, or it is
            // looked up as Undefined.
            case InAppRewardType::HeroCard: break;
        }
        return SupplyType::Undefined;
    }();
    return std::ranges::any_of(offer.Rewards, [&](const OfferReward& reward) {
        if (reward.Amount != gift.Value) return false;
        // The card must be of the hero on sale; a card of another hero with the same amount does
        // not count.
        if (gift.Type == InAppRewardType::HeroCard) return reward.IsHeroCard() && reward.HeroCard == hero;
        return reward.IsSupplyReward() && reward.SupplyType == supply;
    });
}

} // namespace

void PremiumCharacterInAppOffer::CheckContent() const {
    // Prices are compared as text, so the format counts too: a PurchasePrice of 4.5 gives "$4.5",
    // which does not equal "$4.50".
    if (Offer->DisplayPrice() != InAppPriceText(PurchasePrice))
        throw Error("it shows {} for an offer sold at {}", InAppPriceText(PurchasePrice), Offer->DisplayPrice());
    const bool unlocks = std::ranges::any_of(Offer->Rewards, [&](const OfferReward& reward) {
        return reward.IsUnlockHero() && reward.UnlockHero == HeroName;
    });
    if (!unlocks) throw Error("its offer does not give {}", EnumName(HeroName));
    // The check runs one way: each gift shown must be in the offer, while rewards that the offer
    // gives beyond them raise no error.
    for (const InAppRewardInfo& gift : Rewards)
        if (!Gives(*Offer, gift, HeroName))
            throw Error("it shows {} of {} that its offer does not give", gift.Value, EnumName(gift.Type));
}

std::string InAppPriceText(float price) {
    return fmt::format("${}", price);
}

std::string InAppDiscountText(int percent) {
    return fmt::format("{}%\noff", percent);
}

namespace {

// Leaves the discount off and its text empty. The shop card uses the button like this, since it
// has a mark for the discount; CreateOfferModel fills both in afterwards.
InAppButtonViewModel ButtonModel(const PremiumCharacterInAppOffer& offer, std::function<void()> purchase) {
    return {
        InAppPriceText(offer.PurchasePrice), InAppPriceText(offer.OldPurchasePrice), false, {}, std::move(purchase)};
}

} // namespace

PremiumCharacterOfferViewModel CreateOfferModel(const PremiumCharacterInAppOffer& offer, const HeroInfo& hero,
                                                std::function<void()> purchase) {
    PremiumCharacterOfferViewModel model{SkillDescriptionModel::Of(hero), ButtonModel(offer, std::move(purchase)),
                                         offer.Rewards};
    model.PurchaseButtonModel.HasDiscount = offer.HasDiscount;
    // The text is made even without a discount, for example "0%\noff"; HasDiscount keeps its
    // container hidden then.
    model.PurchaseButtonModel.DiscountValue = InAppDiscountText(offer.DiscountValue);
    return model;
}

PremiumCharacterShopOfferViewModel CreateShopOfferModel(const PremiumCharacterInAppOffer& offer, const HeroInfo& hero,
                                                        std::function<void()> purchase) {
    return {offer.HasDiscount, InAppDiscountText(offer.DiscountValue), ButtonModel(offer, std::move(purchase)),
            SkillDescriptionModel::Of(hero), offer.Rewards};
}

// Can be called again on the same button, as happens each time a look is shown. The model is kept
// in the member because the click handler reads it later, long after the caller's copy is gone.
void InAppButtonView::Load(InAppButtonViewModel model) {
    _model = std::move(model);
    _discountContainer->SetActive(_model.HasDiscount);
    _discountText->SetText(_model.DiscountValue);
    _priceText->SetText(_model.PurchasePrice);
    _oldPriceText->SetText(_model.PurchaseOldPrice);
    // The former handler goes first, so that repeated loads leave one subscription and one tap
    // starts one purchase.
    _button->Clicked.Unsubscribe(this);
    _button->Clicked.Subscribe(this, [this] {
        // Calling an empty std::function would throw, so a model without an action makes the tap
        // do nothing.
        if (_model.PurchaseAction) _model.PurchaseAction();
    });
}

void InAppButtonView::Validate() const {
    if (!_discountContainer || !_discountText || !_priceText || !_oldPriceText || !_button)
        throw Error("it needs its discount, its prices and its button");
}

void InAppRewardsView::Fill(const std::vector<InAppRewardInfo>& rewards) {
    // Cells of the previous fill are removed first; otherwise a second Load would add the gifts
    // again beside the old ones.
    for (Object* cell : _rewardsContainer->Children()) Destroy(*cell);
    for (const InAppRewardInfo& reward : rewards)
        Instantiate(_rewardCells.At(reward.Type), _rewardsContainer.Get()).SetValue(std::to_string(reward.Value));
}

void InAppRewardsView::Validate() const {
    if (!_rewardsContainer) throw Error("it needs the container of its cells");
    // Fill takes the cell of a gift's type without checking, so each type needs one, even a type
    // that no current offer uses. A type added to InAppRewardType has to be added to this list as
    // well.
    for (InAppRewardType type :
         {InAppRewardType::Caps, InAppRewardType::DevoCrystal, InAppRewardType::Gems, InAppRewardType::HeroCard})
        if (!_rewardCells.Contains(type) || !_rewardCells.At(type))
            throw Error("it has no cell for the gifts of {}", EnumName(type));
}

// Wires the buttons once, apart from Load, which runs on each showing. The buy button is the
// exception: InAppButtonView renews its own handler.
void PremiumCharacterOfferView::OnCreate() {
    _closeButton->Clicked.Subscribe(this, [this] {
        // The view hides before it raises Closed, so a listener that puts another look in its
        // place, as the creator does, finds this one already gone.
        Owner().SetActive(false);
        Closed.Raise();
    });
    _skillButton->Clicked.Subscribe(this, [this] { _skillDescriptionView->Owner().SetActive(true); });
    _backgroundClickTrigger->Clicked.Subscribe(this, [this] { _skillDescriptionView->Owner().SetActive(false); });
}

void PremiumCharacterOfferView::Load(const PremiumCharacterOfferViewModel& model) {
    // Closes a description left open from the last showing, so the look starts with the skill
    // hidden.
    _skillDescriptionView->Owner().SetActive(false);
    _skillDescriptionView->Load(model.SkillDescription);
    _purchaseButtonView->Load(model.PurchaseButtonModel);
    _rewards->Fill(model.Rewards);
}

void PremiumCharacterOfferView::Validate() const {
    if (!_skillButton || !_skillDescriptionView || !_backgroundClickTrigger || !_purchaseButtonView || !_closeButton ||
        !_rewards)
        throw Error("it needs its skill, its background, its buy and close buttons and its gifts");
}

void PremiumCharacterShopOfferView::OnCreate() {
    _skillButton->Clicked.Subscribe(this, [this] { _skillDescriptionView->Owner().SetActive(true); });
    _backgroundClickTrigger->Clicked.Subscribe(this, [this] { _skillDescriptionView->Owner().SetActive(false); });
}

void PremiumCharacterShopOfferView::Load(const PremiumCharacterShopOfferViewModel& model) {
    // The discount goes on this mark, and the button's model arrives with HasDiscount false, so it
    // is not shown twice.
    _discountMark->Owner().SetActive(model.HasDiscount);
    _discountMark->SetValue(model.DiscountValue);
    _skillDescriptionView->Owner().SetActive(false);
    _skillDescriptionView->Load(model.SkillDescription);
    _purchaseButtonView->Load(model.PurchaseButtonModel);
    _rewards->Fill(model.Rewards);
}

void PremiumCharacterShopOfferView::Validate() const {
    if (!_purchaseButtonView || !_discountMark || !_skillButton || !_skillDescriptionView || !_backgroundClickTrigger ||
        !_rewards)
        throw Error("it needs its buy button, its discount mark, its skill, its background and its gifts");
}

// Keeps only addresses, so all three objects must outlive this component.
void PremiumCharacterOfferCreator::Inject(const HeroesInfoCollection& heroes, OfferSystem& offers, IIAPService& store) {
    _heroes = &heroes;
    _offers = &offers;
    _store = &store;
}

// _openButton is not required: OnCreate tests it before subscribing, and without it the card has
// no tap that opens the whole screen.
void PremiumCharacterOfferCreator::Validate() const {
    if (!_offer || !_offerView || !_shopOfferView) throw Error("it needs its offer and both of its looks");
}

void PremiumCharacterOfferCreator::OnCreate() {
    _offerView->Closed.Subscribe(this, [this] { ShowShopOffer(); });
    if (_openButton) _openButton->Clicked.Subscribe(this, [this] { ShowOffer(); });
    _offers->OnOfferUpdated.Subscribe(this, [this](const OfferData& offer) {
        // Offers are told apart by address, not by content. An update can only hide the looks; an
        // offer that comes back on sale shows again with the next OnEnable or ShowShopOffer.
        if (&offer == _offer->Offer && !IsOnSale()) HideBoth();
    });
    _offers->OnOfferPurchased.Subscribe(this, [this](const OfferData& offer, bool) {
        // A purchase hides both looks without asking IsOnSale, whatever the second argument says.
        if (&offer == _offer->Offer) HideBoth();
    });
}

void PremiumCharacterOfferCreator::OnEnable() {
    ShowShopOffer();
}

bool PremiumCharacterOfferCreator::IsOnSale() const {
    return _offers->IsOfferAvailable(*_offer->Offer);
}

void PremiumCharacterOfferCreator::HideBoth() {
    _offerView->Owner().SetActive(false);
    _shopOfferView->Owner().SetActive(false);
}

void PremiumCharacterOfferCreator::Purchase() {
    Log::Info("PURCHASED");
    // The sale is checked again at the tap, because it may have ended since the look was loaded.
    // This and a lost connection both end the tap quietly, with the look left as it is.
    if (!IsOnSale()) return;
    if (Outside<IDevice>().HasInternet() && _store->IsConnected()) _offers->PurchaseOffer(*_offer->Offer);
}

// Once the offer is off sale this hides both looks instead of showing one, so callers need no
// check of their own.
void PremiumCharacterOfferCreator::ShowOffer() {
    if (!IsOnSale()) return HideBoth();
    PremiumCharacterOfferViewModel model =
        CreateOfferModel(*_offer, (*_heroes)[_offer->HeroName], [this] { Purchase(); });
    _shopOfferView->Owner().SetActive(false);
    _offerView->Owner().SetActive(true);
    _offerView->Load(model);
}

// Runs when the component is enabled and again when the whole screen closes. The model is built
// anew each time, so the card shows the asset's current values.
void PremiumCharacterOfferCreator::ShowShopOffer() {
    if (!IsOnSale()) return HideBoth();
    PremiumCharacterShopOfferViewModel model =
        CreateShopOfferModel(*_offer, (*_heroes)[_offer->HeroName], [this] { Purchase(); });
    _offerView->Owner().SetActive(false);
    _shopOfferView->Owner().SetActive(true);
    _shopOfferView->Load(model);
}

} // namespace greenhold
