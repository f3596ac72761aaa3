/*
 * Runs the heroes shop as two alternating views in one window, the card list and the upgrade panel
 * of a single hero, with popups over them. Initialize registers the window and ties the panels'
 * events to the methods here. Showing the window rebuilds the list; choosing a card sets _shown,
 * which the level, grade and purchase steps then work on. Those steps leave the decision to _rules
 * and afterwards reload the panel and the cards from the hero's record.
 */
#include "game/campaign/heroes/HeroesShop.h"

#include "engine/async/Waits.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/heroes/BattlePower.h"
#include "game/campaign/heroes/HeroesListPanel.h"
#include "game/campaign/heroes/IRirudedSpecialSystem.h"
#include "game/campaign/heroes/UpgradeHeroPanel.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {

REGISTER(HeroesShopPanels);

void HeroesShopPanels::Validate() const {
    if (!List || !Upgrade || !Resources || !AddStar || !NotEnoughResources || !NotEnoughGems)
        throw Error("it needs all six panels");
}

// Only keeps the references; the window is looked up and the events are subscribed in Initialize.
HeroesShop::HeroesShop(HeroesShopPanels& panels, HeroesStorage& heroes, const HeroesInfoCollection& definitions,
                       HeroUpgradeRules& rules, Storages& storages, const IconsStorage& icons,
                       const LocalizationKeysStorage& textKeys, BattlePower& battlePower,
                       BattleLevelsProgression& progression, ISaveLoad& saveLoad, WindowsManager& windows)
    : _panels(panels),
      _heroes(heroes),
      _definitions(definitions),
      _rules(rules),
      _storages(storages),
      _icons(icons),
      _textKeys(textKeys),
      _battlePower(battlePower),
      _progression(progression),
      _saveLoad(saveLoad),
      _windows(windows) {}

// Has to run before Open or Close: the window is not registered under its key until then, and
// _window is null.
void HeroesShop::Initialize() {
    _window = &_panels.Owner().Require<FullScreenPanel>();
    _windows.Add(WindowKey::HeroesShop, *_window);
    _window->Shown.Subscribe(this, &HeroesShop::OnShown);
    // The popups go as soon as hiding begins, so none is left up for the next opening.
    _window->Hiding.Subscribe(this, [this] {
        _panels.AddStar->HideAtOnce();
        _panels.NotEnoughResources->HideAtOnce();
        _panels.NotEnoughGems->HideAtOnce();
    });
    _window->Hidden.Subscribe(this, &HeroesShop::OnHidden);
    _panels.Resources->Load(_storages);
    _panels.List->Chosen.Subscribe(this, &HeroesShop::ShowHero);
    _panels.List->OfferChosen.Subscribe(this, [this](HeroName) {
        if (_riruded) _riruded->RedirectShopCard();
    });
    _panels.Upgrade->NeighbourRequested.Subscribe(this, &HeroesShop::ShowNeighbour);
    _panels.Upgrade->LevelRequested.Subscribe(this, &HeroesShop::RaiseLevel);
    _panels.Upgrade->GradeRequested.Subscribe(this, &HeroesShop::ShowGradePopup);
    _panels.AddStar->Confirmed.Subscribe(this, &HeroesShop::TryRaiseGrade);
    _panels.NotEnoughResources->Confirmed.Subscribe(this, &HeroesShop::BuyShortfall);
}

void HeroesShop::Open() {
    _windows.Open(WindowKey::HeroesShop);
}

void HeroesShop::Close() {
    _windows.Close(*_window);
}

// Rebuilds the cards at each opening, so heroes unlocked since the last one get theirs here.
void HeroesShop::OnShown() {
    ShowList();

    std::vector<HeroShopCardModel> cards;
    // A hero sold only by offer is left out of the list until owned; before that, the offer's card
    // below may stand for him.
    for (int i = 0; i < _definitions.Count(); ++i)
        if (const HeroInfo& hero = *_definitions[i]; !hero.OnlyFromOffer || _heroes.IsUnlocked(hero.Name))
            cards.push_back(CardOf(hero));
    _panels.List->FillCards(std::move(cards));
    // Comes after FillCards, which would destroy the offer's card along with the others. Without
    // an injected _riruded there is no offer.
    if (_riruded && _riruded->CanShowCard() && !_heroes.IsUnlocked(HeroName::Riruded))
        _panels.List->AddOfferCard(CardOf(_definitions[HeroName::Riruded]));
    RefreshCardsOnceLoaded();

    // Opening the shop counts as having seen the new hero, and the cleared flag is saved at once.
    _heroes.ClearHasNewHero();
    Opened.Raise();
}

void HeroesShop::OnHidden() {
    for (const SupplyType type : {SupplyType::Caps, SupplyType::DevoCrystal})
        _saveLoad.Save(EnumName(type), _storages[type].CountWithIncoming(), SaveGroup::Storages);
    Closed.Raise(WindowKey::HeroesShop);
}

void HeroesShop::ShowNotEnoughGems() {
    _panels.NotEnoughGems->Show();
}

// Serves both as the first view of an opening and as the way back from a hero. The close button
// follows the view: here it closes the shop, while in ShowHero it returns to this list.
void HeroesShop::ShowList() {
    _panels.Upgrade->Owner().SetActive(false);
    _panels.List->Owner().SetActive(true);
    _panels.Resources->HideCards();
    _panels.Resources->UpdateCloseButtonColors(HeroRarity::Rare);
    _panels.Resources->SetCloseHandler([this] { Close(); });
}

// An unlocked hero's card is filled from his record. A locked one keeps the model's default level
// and grade, and gets a requirement only if he cannot be unlocked yet.
HeroShopCardModel HeroesShop::CardOf(const HeroInfo& hero) const {
    HeroShopCardModel card;
    card.HeroName = hero.Name;
    card.Rarity = hero.Rarity;
    card.Icon = hero.Icons.Full;
    card.SpecializationIcon = _icons[hero.Specialization];
    if (_heroes.IsUnlocked(hero.Name)) {
        const HeroStorageInfo& record = *_heroes.AllHeroes().At(hero.Name);
        card.Unlocked = true;
        card.IsWorking = record.IsWorking;
        card.Level = record.Level;
        card.Grade = record.Grade;
        card.Upgradeable = IsUpgradeable(record);
        return card;
    }

    using namespace UnlockHeroesConditions;
    card.AvailableToUnlock = AvailableToUnlock(hero, _progression, _triggers);
    if (card.AvailableToUnlock) return card;
    const int completed = _progression.CompletedLocations();
    const bool lockedByLocation = IsLockedByLocation(hero.Name, completed);
    // The number under a location's lock is the location's, not a level.
    if (const int level = GetLevel(hero.Name, completed); level >= 0)
        card.UnlockLevel = lockedByLocation ? Localize("Heroes_unlock_valley", level) : HeroLevelText(level);
    card.UnlockDescription = GetDescription(hero.Name, completed);
    // Sets the order among heroes not yet available: one waiting on a condition of his own keeps
    // priority 0 and shows its icon, while one held back by location, or without conditions, gets
    // 1 and comes after.
    if (hero.UnlockConditions.empty() || lockedByLocation)
        card.UnlockPriority = 1;
    else
        card.UnlockIcon = hero.UnlockConditions.front().Icon;
    return card;
}

bool HeroesShop::IsUpgradeable(const HeroStorageInfo& hero) const {
    return _rules.CanRaiseLevel(hero) || _rules.CanRaiseGrade(hero);
}

// Updates the existing cards in place, then sorts them again, since a raised level can move a
// card. It creates none: a hero unlocked while the list stands waits for the next FillCards.
void HeroesShop::RefreshCards() {
    for (const auto& [name, card] : _panels.List->UnlockedCards()) {
        const HeroStorageInfo& hero = *_heroes.AllHeroes().At(name);
        card->Refresh(hero.Grade, hero.Level, IsUpgradeable(hero));
    }
    _panels.List->RefreshCardsOrder();
}

// Coming back from a battle, the shop may open before the caps are known.
Task<> HeroesShop::RefreshCardsOnceLoaded() {
    // OnShown has already filled the cards by now, so the list is visible meanwhile; this second
    // pass corrects upgrade marks worked out from counts that were not loaded.
    co_await Until([this] { return _storages.IsLoaded(); });
    RefreshCards();
}

void HeroesShop::ShowHero(HeroName name) {
    // Points at the storage's own record, not a copy, so a raised level or grade can be read
    // through it at once.
    _shown = _heroes.AllUnlockedHeroes().At(name);
    _panels.List->Owner().SetActive(false);
    _panels.Upgrade->Owner().SetActive(true);
    _panels.Resources->ShowCards();
    _panels.Resources->UpdateCloseButtonColors(ShownInfo().Rarity);
    _panels.Resources->SetCloseHandler([this] { ShowList(); });
    LoadUpgradePanel();
}

// Steps through the unlocked heroes in the order of AllHeroes, not in the list's order by level,
// and wraps at both ends.
void HeroesShop::ShowNeighbour(int step) {
    std::vector<HeroName> unlocked;
    for (const auto& [name, hero] : _heroes.AllHeroes())
        if (_heroes.IsUnlocked(name)) unlocked.push_back(name);
    const auto index = std::ranges::find(unlocked, _shown->Name) - unlocked.begin();
    // Adding the size keeps a step back from going negative: with three heroes, index 0 and step
    // -1 give (0 - 1 + 3) % 3 = 2, and index 2 with step 1 gives 6 % 3 = 0.
    ShowHero(unlocked[(index + step + std::ssize(unlocked)) % std::ssize(unlocked)]);
}

// Rebuilds the whole panel from _shown, so it has to be called again after any change to the hero
// or his cards.
void HeroesShop::LoadUpgradePanel() {
    const HeroInfo& hero = ShownInfo();
    _panels.Resources->SetHeroCardsCount(hero.Icons.Card, _shown->CardsCount, false);
    _panels.Upgrade->Load({
        .Hero = hero,
        .SpecializationIcon = _icons[hero.Specialization],
        .SpecializationName = Localize(_textKeys[hero.Specialization], ""),
        .Level = _shown->Level,
        .LevelCap = HeroUpgradeRules::LevelCap(_shown->Grade),
        .Grade = _shown->Grade,
        .BuildingsBattlePower = _battlePower.GetCurrentBattlePowerFromEstates(),
        .Price = {_storages[SupplyType::Caps].Count(), _rules.LevelPrice(_shown->Level)},
        .CanUpgradeGrade = _rules.CanRaiseGrade(*_shown),
        .UpgradeGradeAvailable = _rules.NextGrade(*_shown) != nullptr,
        .HasNeighbours = _heroes.AllUnlockedHeroes().size() > 1,
    });
}

void HeroesShop::RaiseLevel() {
    // A refusal ends here, with no effect played and no event raised.
    if (!_rules.TryRaiseLevel(*_shown)) return;
    LoadUpgradePanel();
    _panels.Upgrade->PlayUpgradeEffect();
    // The list is hidden now but its cards live on, and must be right when the player goes back.
    RefreshCards();
    HeroUpgraded.Raise();
}

void HeroesShop::ShowGradePopup() {
    _panels.AddStar->Show();
    LoadGradePopup();
}

// Also closes the popup when no grade is left, which is how it disappears after the last one has
// been raised.
void HeroesShop::LoadGradePopup() {
    const HeroGradeInfo* next = _rules.NextGrade(*_shown);
    if (!next) return _panels.AddStar->Hide();
    _panels.AddStar->Load({
        .Hero = ShownInfo(),
        .Level = _shown->Level,
        .Grade = _shown->Grade,
        .Cards = {_shown->CardsCount, next->CardsForUpgrade},
        .Crystals = {_storages[SupplyType::DevoCrystal].Count(), next->FlameOpalToUpgrade},
    });
}

// Having no next grade is told apart from being short of resources: the first does nothing, the
// second leads to the offer to buy what is missing.
void HeroesShop::TryRaiseGrade() {
    if (!_rules.NextGrade(*_shown)) return;
    if (!_rules.TryRaiseGrade(*_shown)) return OfferShortfall();
    // The popup stays open for the following grade, if there is one.
    LoadGradePopup();
    LoadUpgradePanel();
    RefreshCards();
    HeroGradeUpgraded.Raise();
}

void HeroesShop::OfferShortfall() {
    const GradeShortfall missing = _rules.Shortfall(*_shown);
    _panels.AddStar->HideAtOnce();
    _panels.NotEnoughResources->Show();
    _panels.NotEnoughResources->Load({
        .CardIcon = ShownInfo().Icons.Card,
        .CardsCount = missing.Cards,
        .FlamesCount = missing.Crystals,
        .Gems = {_storages[SupplyType::Gems].Count(), missing.Gems},
    });
}

// Buys what is missing and returns to the grade popup, where the player confirms the grade again.
// The panels are reloaded whatever the purchase brought.
void HeroesShop::BuyShortfall() {
    _panels.NotEnoughResources->HideAtOnce();
    // Taken before the purchase, which may change the record behind _shown; the counter is updated
    // only if the number of cards differs.
    const int cardsBefore = _shown->CardsCount;
    _rules.BuyShortfall(*_shown);
    if (_shown->CardsCount != cardsBefore) _panels.Resources->SetHeroCardsCount(_shown->CardsCount);
    LoadUpgradePanel();
    RefreshCards();
    ShowGradePopup();
}

// Needs a hero to have been shown: _shown is null until the first ShowHero, and keeps the last
// hero after a return to the list.
const HeroInfo& HeroesShop::ShownInfo() const {
    return _definitions[_shown->Name];
}

} // namespace greenhold
