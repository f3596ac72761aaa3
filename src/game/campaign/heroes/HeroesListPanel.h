#pragma once

#include "engine/scene/Template.h"
#include "game/campaign/shop/ShopWidgets.h"

namespace greenhold {

struct HeroShopCardModel {
    greenhold::HeroName HeroName{};
    HeroRarity Rarity{};
    Sprite* Icon = nullptr;
    Sprite* SpecializationIcon = nullptr;
    int Grade = 0;
    int Level = 1;
    bool Upgradeable = false;
    bool Unlocked = false;
    bool IsWorking = false;
    bool AvailableToUnlock = true;
    // The requirement of a hero that cannot be unlocked yet.
    std::string UnlockDescription;
    std::string UnlockLevel;
    Sprite* UnlockIcon = nullptr;
    // The lower comes first.
    int UnlockPriority = 0;
};

// "Lv. 5".
std::string HeroLevelText(int level);

// One hero in the shop's list.
class HeroShopCard : public Component {
public:
    void Load(const HeroShopCardModel& model, Colour background);
    void Refresh(int grade, int level, bool upgradeable);
    bool IsUpgradeable() const { return _upgradeLevelBackground->IsActive(); }
    int Level() const { return _level; }
    HeroRarity Rarity() const { return _rarity; }
    Button& GetButton() const { return *_button; }
    void Validate() const;

private:
    Ref<Graphic> _card;
    Ref<Image> _icon;
    Ref<Image> _specializationIcon;
    Ref<Object> _workingContainer;
    Ref<Text> _levelText;
    Ref<Object> _levelBackground;
    Ref<Object> _upgradeLevelBackground;
    Ref<Object> _locked;
    // Holds the two texts that follow.
    Ref<Object> _requirement;
    Ref<Text> _lockedDescription;
    Ref<Text> _lockedLevelText;
    Ref<Image> _lockedIcon;
    Ref<Object> _stars;
    Ref<Button> _button;

    int _level = 1;
    HeroRarity _rarity{};

    DESCRIBE(HeroShopCard, (Component), _card, _icon, _specializationIcon, _workingContainer, _levelText,
             _levelBackground, _upgradeLevelBackground, _locked, _requirement, _lockedDescription, _lockedLevelText,
             _lockedIcon, _stars, _button);
};

// A hero who joins only through a paid offer, shown among the player's heroes while the offer is on sale.
class HeroOfferCard : public Component {
public:
    void Load(const HeroShopCardModel& model, Colour background);
    Button& GetButton() const { return *_button; }
    void Validate() const;

private:
    Ref<Graphic> _card;
    Ref<Image> _icon;
    Ref<Button> _button;

    DESCRIBE(HeroOfferCard, (Component), _card, _icon, _button);
};

// The cards of all heroes: those of the player above those still to be found.
class HeroesListPanel : public Component {
public:
    // Replaces all cards; heroes that rank alike stay in the order given.
    void FillCards(std::vector<HeroShopCardModel> models);
    const OrderedMap<HeroName, Ref<HeroShopCard>>& UnlockedCards() const { return _unlockedCards; }
    // Of an unlocked hero.
    HeroShopCard& GetCard(HeroName hero) const { return *_unlockedCards.At(hero); }
    std::vector<HeroShopCard*> GetUpgradeableCards() const;
    void RefreshCardsOrder();
    // Ahead of the player's heroes until the cards are filled again.
    void AddOfferCard(const HeroShopCardModel& model);
    void Validate() const;

    // A tap on an unlocked hero.
    Event<HeroName> Chosen;
    // A tap on the card of a hero's offer.
    Event<HeroName> OfferChosen;

private:
    Ref<Object> _unlockedCardsContainer;
    Ref<Object> _lockedCardsContainer;
    // Hidden once every hero is found.
    Ref<Object> _lockedHeading;
    TemplateOf<HeroShopCard> _cardPrefab;
    TemplateOf<HeroOfferCard> _offerCardPrefab;
    OrderedMap<HeroRarity, Colour> _cardsBackgrounds;

    OrderedMap<HeroName, Ref<HeroShopCard>> _unlockedCards;

    DESCRIBE(HeroesListPanel, (Component), _unlockedCardsContainer, _lockedCardsContainer, _lockedHeading, _cardPrefab,
             _offerCardPrefab, _cardsBackgrounds);
};

} // namespace greenhold
