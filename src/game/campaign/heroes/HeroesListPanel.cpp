/*
 * Builds and orders the shop's hero cards. FillCards turns a batch of models into card objects,
 * unlocked heroes in one container and locked ones in the other, and keeps the unlocked cards by
 * name in _unlockedCards. That map serves the later steps: RefreshCardsOrder sorts from it and
 * GetUpgradeableCards filters it, while locked cards stay as first loaded. Taps leave the panel as
 * Chosen or OfferChosen with the hero's name. An offer's card must be added after FillCards, which
 * empties both containers.
 */
#include "game/campaign/heroes/HeroesListPanel.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {

REGISTER(HeroShopCard);
REGISTER(HeroOfferCard);
REGISTER(HeroesListPanel);

std::string HeroLevelText(int level) {
    return Localize("Screen_Choice_Heroes_discription_02", level);
}

// Sets what stays fixed for the card's life and leaves grade, level and upgrade mark to Refresh,
// which can then run again alone.
void HeroShopCard::Load(const HeroShopCardModel& model, Colour background) {
    _rarity = model.Rarity;
    _card->SetColour(background);
    _icon->SetSprite(model.Icon);
    _specializationIcon->SetSprite(model.SpecializationIcon);
    _workingContainer->SetActive(model.IsWorking);
    Refresh(model.Grade, model.Level, model.Upgradeable);

    _locked->SetActive(!model.Unlocked);
    _button->Interactable = model.Unlocked;
    // Needs both texts: a hero with a level number but no description shows no requirement at all.
    _requirement->SetActive(!model.UnlockDescription.empty() && !model.UnlockLevel.empty());
    _lockedDescription->SetText(model.UnlockDescription);
    _lockedLevelText->SetText(model.UnlockLevel);
    if (model.UnlockIcon) _lockedIcon->SetSprite(model.UnlockIcon);
}

void HeroShopCard::Refresh(int grade, int level, bool upgradeable) {
    _level = level;
    _levelText->SetText(HeroLevelText(level));
    // IsUpgradeable reads this object's active state back, so the mark on screen is also the
    // card's only record of it.
    _upgradeLevelBackground->SetActive(upgradeable);
    _levelBackground->SetActive(!upgradeable);
    // Grades count from 0, so grade 0 lights one star and grade 2 lights three.
    StarFillUtility::LoadStars(StarFillUtility::StarsOf(*_stars), grade + 1);
}

void HeroShopCard::Validate() const {
    if (!_card || !_icon || !_specializationIcon || !_workingContainer || !_levelText || !_levelBackground ||
        !_upgradeLevelBackground || !_locked || !_requirement || !_lockedDescription || !_lockedLevelText ||
        !_lockedIcon || !_stars || !_button)
        throw Error("a card needs all of its parts");
}

void HeroOfferCard::Load(const HeroShopCardModel& model, Colour background) {
    _card->SetColour(background);
    _icon->SetSprite(model.Icon);
}

void HeroOfferCard::Validate() const {
    if (!_card || !_icon || !_button) throw Error("an offer's card needs its card, icon and button");
}

void HeroesListPanel::FillCards(std::vector<HeroShopCardModel> models) {
    _unlockedCards = {};
    // Walks a copy of each child list, so that destroying a card cannot disturb the loop.
    for (const Ref<Object>& container : {_unlockedCardsContainer, _lockedCardsContainer})
        for (Object* card : std::vector(container->Children())) {
            card->SetActive(false);
            Destroy(*card);
        }

    // Moves the unlocked to the front and returns the rest: A unlocked, B locked, C unlocked
    // becomes A, C, B, with B in locked.
    const auto locked = std::ranges::stable_partition(models, &HeroShopCardModel::Unlocked);
    // False sorts before true, so heroes ready to be unlocked lead; then the lower priority, then
    // the lower rarity.
    std::ranges::stable_sort(locked, {}, [](const HeroShopCardModel& model) {
        return std::tuple(!model.AvailableToUnlock, model.UnlockPriority, model.Rarity);
    });
    _lockedHeading->SetActive(!locked.empty());

    for (const HeroShopCardModel& model : models) {
        HeroShopCard& card =
            Instantiate(_cardPrefab, (model.Unlocked ? _unlockedCardsContainer : _lockedCardsContainer).Get());
        card.Owner().SetName(EnumName(model.HeroName));
        card.Load(model, _cardsBackgrounds.At(model.Rarity));
        if (!model.Unlocked) continue;
        _unlockedCards[model.HeroName] = card;
        card.GetButton().Clicked.Subscribe(&card, [this, hero = model.HeroName] { Chosen.Raise(hero); });
    }
    RefreshCardsOrder();
}

std::vector<HeroShopCard*> HeroesListPanel::GetUpgradeableCards() const {
    std::vector<HeroShopCard*> cards;
    for (const auto& [hero, card] : _unlockedCards)
        if (card->IsUpgradeable()) cards.push_back(card.Get());
    return cards;
}

void HeroesListPanel::RefreshCardsOrder() {
    std::vector<HeroShopCard*> cards;
    for (const auto& [hero, card] : _unlockedCards) cards.push_back(card.Get());
    // Highest level first, rarity deciding only between equal levels: level 7 precedes level 5
    // whatever their rarities.
    std::ranges::stable_sort(cards, std::greater(),
                             [](const HeroShopCard* card) { return std::pair(card->Level(), card->Rarity()); });
    // Sending each card to the end in turn leaves them in sorted order, and leaves an offer's
    // card, which is not in the map, ahead of them.
    for (HeroShopCard* card : cards) card->Owner().SetSiblingIndex(IntMax);
}

void HeroesListPanel::AddOfferCard(const HeroShopCardModel& model) {
    // Validate lets this prefab be absent, so a list without offers loads and the lack shows only
    // here.
    if (!_offerCardPrefab) throw Error("the list has no card for a hero's offer");
    HeroOfferCard& card = Instantiate(_offerCardPrefab, _unlockedCardsContainer.Get());
    card.Owner().SetName(fmt::format("{}Offer", EnumName(model.HeroName)));
    card.Owner().SetSiblingIndex(0);
    card.Load(model, _cardsBackgrounds.At(model.Rarity));
    card.GetButton().Clicked.Subscribe(&card, [this, hero = model.HeroName] { OfferChosen.Raise(hero); });
}

void HeroesListPanel::Validate() const {
    if (!_unlockedCardsContainer || !_lockedCardsContainer || !_lockedHeading || !_cardPrefab)
        throw Error("it needs both containers, a lockedHeading and a cardPrefab");
}

} // namespace greenhold
