/*
 * Runs the upgrades window: a tab of survivors' upgrades, a tab of pets, and the switch between
 * them. The survivors' tab works out an offer for each upgrade, and the row merely draws it and
 * reports the player's choice. On a choice the tab works the offer out afresh, takes the water
 * unless an ad was watched, raises the level and fills the rows again. Only the visible tab keeps
 * its list filled.
 */
#include "game/settlement/upgrades/UpgradesWindow.h"

#include "engine/di/Context.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold::settlement {

REGISTER(HeroesUpgradeItem);
REGISTER(SurvivorsWindowTab);
REGISTER(UpgradesWindow);

// A pet's levels, sold in the upgrades window.
class PetsShopInstaller : public Installer {
    void Install(Container& container) override { container.Bind<PetsShop>(); }

    DESCRIBE(PetsShopInstaller, (Installer));
};
REGISTER(PetsShopInstaller);

void HeroesUpgradeItem::Show(const HeroUpgrade& upgrade, const UpgradeOffer& offer, AdsAccessConfig* adUse) {
    _upgrade = &upgrade;
    if (upgrade.Icon) _icon->SetSprite(upgrade.Icon);
    _title->SetText(Localize(upgrade.Name));
    _description->SetText(Localize(upgrade.Description));
    // Levels start at 0 but are shown from 1, so a stored level of 4 reads as 5.
    _lvlText->SetText(Localize(_levelKey, offer.Level + 1));
    _price->Label->SetText(std::to_string(offer.Price));
    _greenButton->SetActive(offer.CanBuy);
    _adsButton->SetAccessConfig(adUse);
    // Set on every fill, though it can be read only when the label is switched on below.
    _maxLabelDescription->SetText(Localize(_maxLabelDescriptionKey, offer.NextLocation));

    // One button at a time: water while it can pay, an ad otherwise, and the greyed one where no ad is offered.
    const bool offersAd = !offer.IsAtMaximum && !offer.CanBuy && adUse;
    _price->Owner().SetActive(!offer.IsAtMaximum);
    _greenButton->Owner().SetActive(!offer.IsAtMaximum && !offersAd);
    _adsButton->Owner().SetActive(offersAd);
    _maxLabel->SetActive(offer.IsAtMaximum);
}

void HeroesUpgradeItem::Validate() const {
    if (!_title || !_description || !_price || !_lvlText || !_icon || !_greenButton || !_adsButton || !_maxLabel ||
        !_maxLabelDescription)
        throw Error("a row needs all of its texts, its icon, its price, both buttons and its maxLabel");
}

// Both handlers dereference _upgrade, so Show must have filled the row before either button can be
// used.
void HeroesUpgradeItem::OnCreate() {
    _greenButton->GetButton().Clicked.Subscribe(this, [this] { Chosen.Raise(*_upgrade, false); });
    _adsButton->AdsResult.Subscribe(this, &HeroesUpgradeItem::OnAdsResult);
}

void HeroesUpgradeItem::OnAdsResult(bool success) {
    if (!success) return;
    // Raised before the animation, so the level is bought and the rows are refilled by the time
    // the title moves.
    Chosen.Raise(*_upgrade, true);
    AnimateTitle();
}

void HeroesUpgradeItem::AnimateTitle() {
    constexpr float Seconds = 0.2f;
    // Finishes a running animation before the colour is read below. Otherwise a second ad soon
    // after the first would take a half-tinted colour for the usual one, and the title would keep
    // it.
    _titleAnimation.Complete();
    const Ref<Object> title = _title->Owner();
    const Colour usual = _title->GetColour();
    const auto tint = [this](Colour from, Colour to) {
        return Tween::Between(this, from, to, Seconds, [this](Colour colour) { _title->SetColour(colour); });
    };
    // Grows and tints the title, then shakes it while size and colour go back; it has to end at
    // scale 1 and the usual colour, since nothing else here restores them.
    _titleAnimation = Tween::Sequence(this)
                          .Append(Tween::Scale(this, title, 1.2f, Seconds).Ease(Ease::InOutBounce))
                          .Join(tint(usual, _animationTitleColor))
                          .Append(Tween::ShakePosition(this, title, {.Strength{5, 5, 0}}, 0.4f).Ease(Ease::InOutBounce))
                          .Join(Tween::Scale(this, title, 1.f, Seconds))
                          .Join(tint(_animationTitleColor, usual));
}

void SurvivorsWindowTab::Inject(const HeroUpgradesTable& table, SurvivorsUpgrades& upgrades, Storages& storages,
                                ScenesSwitcher& scenes) {
    _table = &table;
    _scenes = &scenes;
    _upgrades = &upgrades;
    _water = &storages[SupplyType::Water];
    // Subscribed as a cell is created, because Fill runs many times for one cell and would stack
    // up handlers.
    _scroller->CellCreated.Subscribe(this, [this](Object& cell) {
        cell.Require<HeroesUpgradeItem>().Chosen.Subscribe(this, &SurvivorsWindowTab::OnChosen);
    });
    _scroller->Filling.Subscribe(this, &SurvivorsWindowTab::Fill);
}

void SurvivorsWindowTab::Validate() const {
    if (!_scroller) throw Error("a scroller is needed");
}

HeroesUpgradeItem* SurvivorsWindowTab::GetFirstUpgradeableItem() const {
    // Show gives the scroller as many rows as the table has upgrades, so one index serves for
    // both. The offer is worked out anew here and doesn't depend on what the row last drew.
    for (int index = 0; index < _scroller->Count(); ++index)
        if (const Object* cell = _scroller->CellAt(index); cell && OfferFor(_table->Upgrades[index]).CanBuy)
            return cell->Get<HeroesUpgradeItem>();
    return nullptr;
}

HeroesUpgradeItem* SurvivorsWindowTab::GetItem(SurvivorUpgradeType type) const {
    for (int index = 0; index < _scroller->Count(); ++index)
        if (const Object* cell = _scroller->CellAt(index); cell && _table->Upgrades[index].Type == type)
            return cell->Get<HeroesUpgradeItem>();
    return nullptr;
}

UpgradeOffer SurvivorsWindowTab::OfferFor(const HeroUpgrade& upgrade) const {
    // The main scene stops at a lower level than the table: there, level 19 can still be raised
    // for Prices[20], while level 20 is at its maximum however much water there is. Elsewhere the
    // limit is the table's last level.
    constexpr int LastLevelInMain = 20;
    const bool isInMain = Global<World>().ActiveScene().Name() == SceneNames::Main;
    const int level = _upgrades->GetLevel(upgrade);
    // The price is that of the level to be reached. The index is held to the last entry: with 40
    // prices, level 39 would ask for entry 40 and gets 39, which the row hides at the maximum.
    const int price = _table->Prices[std::min<std::size_t>(level + 1, _table->Prices.size() - 1)];
    const bool isAtMaximum = level >= (isInMain ? LastLevelInMain : HeroUpgradesTable::LastLevel);
    // The maximum is tested along with the water, so CanBuy alone is enough for callers to decide
    // on a sale. With no levels completed, the location named is number 2.
    return {level, price, !isAtMaximum && _water->Count() >= price, isAtMaximum, _scenes->CompletedLevels() + 2};
}

void SurvivorsWindowTab::Fill(Object& cell, int index) {
    const HeroUpgrade& upgrade = _table->Upgrades[index];
    // Find gives a pointer to the mapped pointer, or null for a type without an entry. Either way
    // a missing config means that the row offers no ad.
    AdsAccessConfig* const* adUse = _adsMapping.Find(upgrade.Type);
    cell.Require<HeroesUpgradeItem>().Show(upgrade, OfferFor(upgrade), adUse ? *adUse : nullptr);
}

void SurvivorsWindowTab::OnChosen(const HeroUpgrade& upgrade, bool watchedAd) {
    if (!watchedAd) {
        // Worked out at the click, since the water may have changed after the row was drawn, and
        // before the level rises, since afterwards the price would be that of the following level.
        const UpgradeOffer offer = OfferFor(upgrade);
        if (!offer.CanBuy) return;
        _water->Remove(offer.Price);
    }
    _upgrades->Upgrade(upgrade);
    // All rows draw on the same water, so one purchase can make the others too dear: with 100 left
    // and two upgrades at 60, buying one leaves 40.
    for (int index = 0; index < _scroller->Count(); ++index)
        if (Object* cell = _scroller->CellAt(index)) Fill(*cell, index);
}

void UpgradesWindow::Validate() const {
    if (!_survivorsTab || !_petsTab || !_survivorsButton || !_petsButton || !_survivorsSelected || !_petsSelected)
        throw Error("it needs both tabs, their buttons and their selected looks");
}

void UpgradesWindow::OnCreate() {
    _survivorsButton->Clicked.Subscribe(this, [this] { ShowTab(false); });
    _petsButton->Clicked.Subscribe(this, [this] { ShowTab(true); });
    // The pets' tab raises this after turning the camera to a box, which the window would
    // otherwise cover.
    _petsTab->Left.Subscribe(this, [this] { TryClose(); });
}

void UpgradesWindow::ShowTab(bool pets) {
    // The chosen tab is made active before its list is filled below, and the other one's list is
    // emptied, so a return to it builds the rows from current levels and supplies.
    _survivorsTab->Owner().SetActive(!pets);
    _petsTab->Owner().SetActive(pets);
    _survivorsSelected->SetActive(!pets);
    _petsSelected->SetActive(pets);
    if (pets) {
        _survivorsTab->Hide();
        _petsTab->Show();
    } else {
        _petsTab->Hide();
        _survivorsTab->Show();
    }
}

void UpgradesWindow::UnloadResources() {
    // Empties both lists whichever tab was open, before the base class does its own unloading.
    _survivorsTab->Hide();
    _petsTab->Hide();
    Window::UnloadResources();
}

} // namespace greenhold::settlement
