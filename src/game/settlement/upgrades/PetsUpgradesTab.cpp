/*
 * Sells pet levels for supplies or an ad, and draws the list that offers them. A click or a
 * finished ad in a row raises Chosen, the tab passes it to the shop, and after a sale the tab
 * fills its rows again from the pets' current state. The shop tests each purchase itself, so what
 * a row shows is never the proof that a level can be paid for. Inject must come before Show, since
 * it sets the pointers and subscriptions that filling the list needs.
 */
#include "game/settlement/upgrades/PetsUpgradesTab.h"

#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/presentation/camera/CameraController.h"
#include "game/settlement/pets/Pets.h"

namespace greenhold::settlement {
namespace {

constexpr float PetsTabLookSeconds = 1;

} // namespace

REGISTER(PetUpgradeItem);
REGISTER(PetsWindowTab);

bool PetsShop::HasNextLevel(const Pet& pet) const {
    // Levels count from 0 and the data ends with null: a pet at level 2 has a next level only if
    // there is data for 3. A locked pet has none, whatever its data says.
    return _pets.IsUnlocked(pet) && _pets.GetPetLevelData(pet, _pets.GetPetLevel(pet) + 1) != nullptr;
}

Refusal PetsShop::WhyNot(const Pet& pet) const {
    if (!HasNextLevel(pet)) return Refusal::NothingToBuy;
    const PetLevel& next = *_pets.GetPetLevelData(pet, _pets.GetPetLevel(pet) + 1);
    // Having exactly the amount is enough: 50 in the storage pays a price of 50, while 49 is
    // refused.
    return _storages[next.UpgradeRequirement].Count() < next.UpgradeRequirementAmount ? Refusal::TooFewSupplies
                                                                                      : Refusal::None;
}

Refusal PetsShop::TryBuy(const Pet& pet) {
    // Past this test the next level is known to exist, so its data can be dereferenced below, and
    // a refusal leaves before anything is taken.
    if (const Refusal refusal = WhyNot(pet); refusal != Refusal::None) return refusal;
    const PetLevel& next = *_pets.GetPetLevelData(pet, _pets.GetPetLevel(pet) + 1);
    Storage& paid = _storages[next.UpgradeRequirement];
    paid.Remove(next.UpgradeRequirementAmount);
    // The price and the level go to disk together: the level is written as it rises.
    _saves.Save(EnumName(next.UpgradeRequirement), paid.CountWithIncoming(), SaveGroup::Storages);
    _pets.Upgrade(pet);
    return Refusal::None;
}

void PetsShop::GrantForAd(const Pet& pet) {
    // Tested again when the ad ends, so a pet that is locked or has no level left is not raised.
    if (HasNextLevel(pet)) _pets.Upgrade(pet);
}

void PetUpgradeItem::Validate() const {
    if (!_title || !_description || !_reward || !_price || !_lvlText || !_icon || !_rewardIcon || !_buyButton ||
        !_adsButton || !_maxLabel || !_lockedLabel || !_showButton)
        throw Error("a pet's row needs all of its texts, icons, buttons and labels");
}

// The row only reports what the player chose and changes nothing itself. Until Show has set _pet
// there is no pet to report, so clicks and ad results are dropped.
void PetUpgradeItem::OnCreate() {
    _buyButton->GetButton().Clicked.Subscribe(this, [this] {
        if (_pet) Chosen.Raise(*_pet, false);
    });
    _adsButton->AdsResult.Subscribe(this, [this](bool success) {
        if (success && _pet) Chosen.Raise(*_pet, true);
    });
    _showButton->Clicked.Subscribe(this, [this] {
        if (_pet) ShowBoxRequested.Raise(*_pet);
    });
}

void PetUpgradeItem::Show(const Pet& pet, const Pets& pets, const PetsShop& shop, AdsAccessConfig* adUse,
                          Sprite* rewardIcon) {
    // Cells are reused for other pets, so each fill replaces this pointer, and the events report
    // the pet shown last. The row doesn't own the pet, which must outlive its use here.
    _pet = &pet;
    _icon->SetSprite(pet.Icon);
    _title->SetText(Localize(pet.Name));
    _description->SetText(Localize(pet.Description));
    const bool isUnlocked = pets.IsUnlocked(pet);
    // A level below 0 is treated as 0, so that there is still data to look up; the text counts
    // from 1, so level 0 reads as 1.
    const int level = std::max(pets.GetPetLevel(pet), 0);
    _lvlText->SetText(Localize(_levelKey, level + 1));
    // What it brings now, and at the next level when there is one.
    const PetLevel* now = pets.GetPetLevelData(pet, level);
    const PetLevel* next = pets.GetPetLevelData(pet, level + 1);
    // An unlocked pet advertises the reward of the level on sale; a locked one, or one at its last
    // level, shows that of its present level.
    const PetLevel* shown = isUnlocked && next ? next : now;
    if (shown) {
        _reward->SetText(Localize(_rewardKey, shown->RewardAmount, shown->RewardCountdown));
        _rewardIcon->SetSprite(rewardIcon);
    }
    const bool hasNext = shop.HasNextLevel(pet);
    const bool canBuy = shop.CanBuy(pet);
    // With a price of 50 and 30 in the storage, an ad config brings up the ad button alone;
    // without one the buy button stays in place but inactive. At 50 or more the buy button is
    // active and no ad is offered.
    const bool offersAd = hasNext && !canBuy && adUse;
    _price->Owner().SetActive(hasNext);
    if (next) _price->Label->SetText(std::to_string(next->UpgradeRequirementAmount));
    _adsButton->SetAccessConfig(adUse);
    _buyButton->SetActive(canBuy);
    _buyButton->Owner().SetActive(hasNext && !offersAd);
    _adsButton->Owner().SetActive(offersAd);
    _maxLabel->SetActive(isUnlocked && !hasNext);
    // A locked pet is either waiting in a box, which the show button leads to, or not to be had
    // yet, which leaves just the other label.
    const bool isBoxed = !isUnlocked && pets.LockedPets().Contains(&pet);
    _lockedLabel->Owner().SetActive(!isUnlocked);
    _lockedLabel->SetText(Localize(isBoxed ? _inBoxKey : _notYetKey));
    _showButton->Owner().SetActive(isBoxed);
    _lvlText->Owner().Parent()->SetActive(isUnlocked);
}

void PetsWindowTab::Inject(Pets& pets, PetsShop& shop, CameraController& camera, const SuppliesSettings& supplies) {
    _pets = &pets;
    _supplies = &supplies;
    _shop = &shop;
    _camera = &camera;
    // Subscribed once as a cell is created, not in Fill, which runs again for the same cell and
    // would add a handler each time.
    _scroller->CellCreated.Subscribe(this, [this](Object& cell) {
        auto& item = cell.Require<PetUpgradeItem>();
        item.Chosen.Subscribe(this, &PetsWindowTab::OnChosen);
        item.ShowBoxRequested.Subscribe(this, &PetsWindowTab::OnShowBox);
    });
    _scroller->Filling.Subscribe(this, &PetsWindowTab::Fill);
}

void PetsWindowTab::Validate() const {
    if (!_scroller) throw Error("a scroller is needed");
}

void PetsWindowTab::Show() {
    _scroller->Reload(static_cast<int>(_pets->Settings().Pets.size()));
}

PetUpgradeItem* PetsWindowTab::GetItem(int index) const {
    // Null for an index past the end and for a row that has no cell at present, so callers must
    // test the result.
    const Object* cell = index < _scroller->Count() ? _scroller->CellAt(index) : nullptr;
    return cell ? cell->Get<PetUpgradeItem>() : nullptr;
}

void PetsWindowTab::Fill(Object& cell, int index) {
    const Pet& pet = *_pets->Settings().Pets.at(static_cast<std::size_t>(index));
    const PetLevel* level = _pets->GetPetLevelData(pet, std::max(_pets->GetPetLevel(pet), 0));
    cell.Require<PetUpgradeItem>().Show(pet, *_pets, *_shop, _adUse,
                                        level ? _supplies->GetIcon(level->Reward) : nullptr);
}

void PetsWindowTab::Refill() {
    for (int index = 0; index < _scroller->Count(); ++index)
        if (Object* cell = _scroller->CellAt(index)) Fill(*cell, index);
}

void PetsWindowTab::OnChosen(const Pet& pet, bool watchedAd) {
    if (watchedAd)
        _shop->GrantForAd(pet);
    else if (_shop->TryBuy(pet) != Refusal::None)
        return;
    // Every row with a cell is filled again, not just the chosen one, because pets may share a
    // supply: with 50 in stock and two pets at 40, buying one makes the other too dear.
    Refill();
}

void PetsWindowTab::OnShowBox(const Pet& pet) {
    Object* box = _pets->FocusOf(pet);
    // Without a box to look at, the camera stays and the window isn't asked to close.
    if (!box) return;
    _camera->LookAt(box->Position(), PetsTabLookSeconds);
    Left.Raise();
}

} // namespace greenhold::settlement
