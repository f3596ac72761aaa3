/*
 * Fills the screen on which the squad is picked and keeps its cards in _cards, keyed by hero. A
 * card is made by AddCard, which copies the template into the container, loads the model into it
 * and files it under its hero, so GetHeroCard can find it later. A tap travels back through the
 * SelectAction given with the models, carrying the card itself. The setters return the panel so
 * that calls can be chained. They use their references unchecked, so a panel must satisfy Validate
 * before it is filled.
 */
#include "game/battle/lineup/SquadBuildingPanel.h"

#include "game/battle/lineup/LevelsProgressBar.h"
#include "game/battle/lineup/SquadBuildingHud.h"
#include "game/campaign/shop/ShopWidgets.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/NumberConverter.h"

namespace greenhold::battle {

REGISTER(SquadBuildPlacePoint);
REGISTER(HeroClick);
REGISTER(HeroBuildingCard);
REGISTER(SquadBuildingPanel);

namespace {

std::string LevelText(int level) {
    return Localize("Fight_Screen_Lvl") + " " + std::to_string(level);
}

} // namespace

// May be called again on the same card: what it shows is overwritten and the old click handler is
// dropped before the new one is added.
void HeroBuildingCard::Load(const HeroBuildingCardModel& model, Sprite* background,
                            std::function<void(HeroBuildingCard&)> selectAction) {
    Hero = model.Hero;
    _icon->SetSprite(model.Icon);
    _background->SetSprite(background);
    _levelText->SetText(LevelText(model.Level));
    // Without this a second Load would leave two handlers on the button, and one tap would run
    // both the old and the new action.
    _clicking.CancelWork();
    _button->Clicked.Subscribe(&_clicking, [this, selectAction = std::move(selectAction)] { selectAction(*this); });
    _selected->SetActive(model.Selected);
    Level = model.Level;
    // Grades count from 0 and stars from 1, so grade 0 shows one star and grade 2 shows three.
    StarFillUtility::LoadStars(StarFillUtility::StarsOf(*_stars), model.Grade + 1);
}

void HeroBuildingCard::Validate() const {
    if (!_icon || !_background || !_levelText || !_selected || !_button || !_stars)
        throw Error("a card needs an icon, a background, a levelText, a selected mark, a button and stars");
    if (_animationDuration < 0) throw Error("animationDuration cannot be negative");
}

// Scales the first child and leaves the card's own object at its size. A card without children has
// nothing to scale and ignores the press.
void HeroBuildingCard::Press(float scale) {
    if (Owner().ChildCount() == 0) return;
    // A quick tap releases before the shrinking has ended; the running tween is stopped so that
    // two of them do not pull at the same scale.
    _animation.Kill();
    _animation = Tween::Scale(this, &Owner().Child(0), scale, _animationDuration);
}

// Only forgets the cards known so far and leaves their objects in the container, so a panel that
// already has cards needs ClearCards first.
SquadBuildingPanel& SquadBuildingPanel::FillCards(const std::vector<HeroBuildingCardModel>& models,
                                                  const SelectAction& select) {
    _cards = {};
    for (const HeroBuildingCardModel& model : models) AddCard(model, select);
    return *this;
}

// New cards otherwise take the order in which they are added; sibling index 0 moves this one
// before the rest.
SquadBuildingPanel& SquadBuildingPanel::AddCardToTop(const HeroBuildingCardModel& model, const SelectAction& select) {
    AddCard(model, select).Owner().SetSiblingIndex(0);
    return *this;
}

SquadBuildingPanel& SquadBuildingPanel::ClearCards() {
    // A card may have been destroyed elsewhere while its entry remained, hence the test before its
    // owner is used.
    for (const auto& [hero, card] : _cards)
        if (card) Destroy(card->Owner());
    _cards = {};
    return *this;
}

// Null both for a hero without an entry and for one whose card is gone, so callers must check the
// result.
HeroBuildingCard* SquadBuildingPanel::GetHeroCard(HeroName hero) const {
    const Ref<HeroBuildingCard>* card = _cards.Find(hero);
    return card && *card ? card->Get() : nullptr;
}

Sprite* SquadBuildingPanel::GetBackground(HeroRarity rarity) const {
    switch (rarity) {
        case HeroRarity::Rare: return _rareBackground;
        case HeroRarity::Epic: return _epicBackground;
        // Any rarity other than Rare and Epic lands here, a newly added one included.
        default: return _legendaryBackground;
    }
}

SquadBuildingPanel& SquadBuildingPanel::SetLevel(int level) {
    _levelText->SetText(LevelText(level));
    return *this;
}

SquadBuildingPanel& SquadBuildingPanel::SetEnemiesBattlePower(int value) {
    _enemiesBattlePower->SetText(NumberConverter::ToAbbreviationString(value));
    return *this;
}

SquadBuildingPanel& SquadBuildingPanel::SetPlayerBattlePower(int value) {
    _playerBattlePower->SetText(NumberConverter::ToAbbreviationString(value));
    return *this;
}

// Replaces the earlier action instead of adding to it. The menu and start buttons have a scope
// each, so renewing one handler leaves the other in place.
SquadBuildingPanel& SquadBuildingPanel::SetMenuClickAction(std::function<void()> action) {
    _menuClick.CancelWork();
    _menuButton->Clicked.Subscribe(&_menuClick, std::move(action));
    return *this;
}

SquadBuildingPanel& SquadBuildingPanel::SetStartGameClickAction(std::function<void()> action) {
    _startClick.CancelWork();
    _startButton->Clicked.Subscribe(&_startClick, std::move(action));
    return *this;
}

// The panel owns just this one of the button types; the others belong to result screens and are
// ignored, so a caller may pass any type.
SquadBuildingPanel& SquadBuildingPanel::ToggleButton(BattleButtonType type, bool active) {
    if (type == BattleButtonType::SquadBuildingBack) _menuButton->Owner().SetActive(active);
    return *this;
}

SquadBuildingPanel& SquadBuildingPanel::LockStartButton() {
    _startButton->Interactable = false;
    return *this;
}

SquadBuildingPanel& SquadBuildingPanel::UnlockStartButton() {
    _startButton->Interactable = true;
    return *this;
}

void SquadBuildingPanel::Validate() const {
    if (!_levelText || !_enemiesBattlePower || !_playerBattlePower || !_progressBar || !_startButton || !_menuButton ||
        !_container || !_cardPrefab)
        throw Error("it needs its texts, progressBar, startButton, menuButton, container and cardPrefab");
}

// One card is tracked per hero: a second model for the same hero makes another object, and the
// entry then points to the newer one.
HeroBuildingCard& SquadBuildingPanel::AddCard(const HeroBuildingCardModel& model, const SelectAction& select) {
    HeroBuildingCard& card = Instantiate(_cardPrefab, _container.Get());
    card.Owner().SetName(EnumName(model.Hero));
    card.Load(model, GetBackground(model.Rarity), select);
    _cards[model.Hero] = card;
    return card;
}

} // namespace greenhold::battle
