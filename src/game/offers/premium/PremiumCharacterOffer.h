#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/campaign/heroes/UpgradeHeroPanel.h"

namespace greenhold {

class Button;
class CounterView;
class GameObserver;
class HeroesInfoCollection;
class IIAPService;
struct OfferData;
class OfferSystem;
class Text;

// A paid offer shown in two looks: a card in the shop and a whole screen of its own.
struct InAppOffer : Asset {
    GameObserver* ActivateCondition = nullptr;
    Template* ShopOffer = nullptr;
    Template* MainScreenOffer = nullptr;

    DESCRIBE(InAppOffer, (Asset), ActivateCondition, ShopOffer, MainScreenOffer);
};

enum class InAppRewardType { Caps = 0, DevoCrystal = 1, Gems = 2, HeroCard = 3 };
DESCRIBE_ENUM(InAppRewardType, Caps, DevoCrystal, Gems, HeroCard);

// One of the gifts that come with the hero, as its cell shows it.
struct InAppRewardInfo {
    InAppRewardType Type = InAppRewardType::Caps;
    int Value = 0;

    DESCRIBE(InAppRewardInfo, (), Type, Value);
};

// One hero sold for money, with gifts beside: what the two looks show, and the offer that the purchase buys.
struct PremiumCharacterInAppOffer : InAppOffer {
    greenhold::HeroName HeroName = greenhold::HeroName::Default;
    float PurchasePrice = 0;
    bool HasDiscount = false;
    // In percent.
    int DiscountValue = 0;
    float OldPurchasePrice = 0;
    std::vector<InAppRewardInfo> Rewards;
    // What a tap on the buy button buys through the store; it gives the hero and the gifts shown.
    OfferData* Offer = nullptr;

    void Validate() const;
    // What the looks show is what the offer sells: its price, the hero and each gift.
    void CheckContent() const override;
    DESCRIBE(PremiumCharacterInAppOffer, (InAppOffer), HeroName, PurchasePrice, HasDiscount, DiscountValue,
             OldPurchasePrice, Rewards, Offer);
};

struct InAppOffersCollection : Asset {
    std::vector<InAppOffer*> Offers;

    DESCRIBE(InAppOffersCollection, (Asset), Offers);
};

struct InAppButtonViewModel {
    std::string PurchasePrice;
    std::string PurchaseOldPrice;
    bool HasDiscount = false;
    std::string DiscountValue;
    std::function<void()> PurchaseAction;
};

struct PremiumCharacterOfferViewModel {
    SkillDescriptionModel SkillDescription;
    InAppButtonViewModel PurchaseButtonModel;
    std::vector<InAppRewardInfo> Rewards;
};

struct PremiumCharacterShopOfferViewModel {
    bool HasDiscount = false;
    std::string DiscountValue;
    InAppButtonViewModel PurchaseButtonModel;
    SkillDescriptionModel SkillDescription;
    std::vector<InAppRewardInfo> Rewards;
};

// "$4.99": the price after the currency sign, in the shortest form that reads back the same.
std::string InAppPriceText(float price);
// The percent over "off", on two lines.
std::string InAppDiscountText(int percent);
// The main screen's look carries the discount on its button; the shop's card carries it on its own mark.
PremiumCharacterOfferViewModel CreateOfferModel(const PremiumCharacterInAppOffer& offer, const HeroInfo& hero,
                                                std::function<void()> purchase);
PremiumCharacterShopOfferViewModel CreateShopOfferModel(const PremiumCharacterInAppOffer& offer, const HeroInfo& hero,
                                                        std::function<void()> purchase);

// The buy button of a premium offer: its price, the old one crossed out, and the discount while there is one.
class InAppButtonView : public Component {
public:
    void Load(InAppButtonViewModel model);
    void Validate() const;

private:
    Ref<Object> _discountContainer;
    Ref<Text> _discountText;
    Ref<Text> _priceText;
    Ref<Text> _oldPriceText;
    // Left as the layout has it.
    Ref<Object> _oldPriceContainer;
    Ref<Button> _button;

    InAppButtonViewModel _model;

    DESCRIBE(InAppButtonView, (Component), _discountContainer, _discountText, _priceText, _oldPriceText,
             _oldPriceContainer, _button);
};

// The gifts of an offer, one cell each in the offer's order, from the cell of its kind.
class InAppRewardsView : public Component {
public:
    void Fill(const std::vector<InAppRewardInfo>& rewards);
    void Validate() const;

private:
    Ref<Object> _rewardsContainer;
    OrderedMap<InAppRewardType, TemplateOf<CounterView>> _rewardCells;

    DESCRIBE(InAppRewardsView, (Component), _rewardsContainer, _rewardCells);
};

// The offer over the whole screen: the hero, its skill on a tap, the gifts and the buy button.
class PremiumCharacterOfferView : public Component {
public:
    void Load(const PremiumCharacterOfferViewModel& model);
    void Validate() const;

    // The close button was tapped and the view has gone.
    Event<> Closed;

private:
    void OnCreate() override;

    Ref<Button> _skillButton;
    Ref<HeroSkillDescriptionView> _skillDescriptionView;
    Ref<Button> _backgroundClickTrigger;
    Ref<InAppButtonView> _purchaseButtonView;
    Ref<Button> _closeButton;
    Ref<InAppRewardsView> _rewards;

    DESCRIBE(PremiumCharacterOfferView, (Component), _skillButton, _skillDescriptionView, _backgroundClickTrigger,
             _purchaseButtonView, _closeButton, _rewards);
};

// The offer as a card of the shop, with its discount on a mark of its own.
class PremiumCharacterShopOfferView : public Component {
public:
    void Load(const PremiumCharacterShopOfferViewModel& model);
    void Validate() const;

private:
    void OnCreate() override;

    Ref<InAppButtonView> _purchaseButtonView;
    Ref<CounterView> _discountMark;
    Ref<Button> _skillButton;
    Ref<HeroSkillDescriptionView> _skillDescriptionView;
    Ref<Button> _backgroundClickTrigger;
    Ref<InAppRewardsView> _rewards;

    DESCRIBE(PremiumCharacterShopOfferView, (Component), _purchaseButtonView, _discountMark, _skillButton,
             _skillDescriptionView, _backgroundClickTrigger, _rewards);
};

// Shows one look of the offer and hides the other. The shop's card shows as the tab opens and opens the whole screen
// on a tap; closing it brings the card back. Both go once the hero is bought.
class PremiumCharacterOfferCreator : public Component {
public:
    void Inject(const HeroesInfoCollection& heroes, OfferSystem& offers, IIAPService& store);
    void Validate() const;

    void ShowOffer();
    void ShowShopOffer();

private:
    void OnCreate() override;
    void OnEnable() override;
    bool IsOnSale() const;
    void HideBoth();
    void Purchase();

    const PremiumCharacterInAppOffer* _offer = nullptr;
    Ref<PremiumCharacterOfferView> _offerView;
    Ref<PremiumCharacterShopOfferView> _shopOfferView;
    // Opens the whole screen from the card.
    Ref<Button> _openButton;

    const HeroesInfoCollection* _heroes = nullptr;
    OfferSystem* _offers = nullptr;
    IIAPService* _store = nullptr;

    DESCRIBE(PremiumCharacterOfferCreator, (Component), _offer, _offerView, _shopOfferView, _openButton);
};

} // namespace greenhold
