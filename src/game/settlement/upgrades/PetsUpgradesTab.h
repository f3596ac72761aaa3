#pragma once

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/supplies/Refusal.h"
#include "game/economy/supplies/SuppliesBlock.h"
#include "game/presentation/widgets/Switches.h"

namespace greenhold {
class CameraController;
class Storages;
class SuppliesSettings;
struct AdsAccessConfig;
} // namespace greenhold

namespace greenhold::settlement {

class Pets;
struct Pet;

// A pet's next level, for its water or for an ad. Owned by the settlement context.
class PetsShop : public Service {
public:
    PetsShop(Pets& pets, Storages& storages, ISaveLoad& saves) : _pets(pets), _storages(storages), _saves(saves) {}

    // The price of the next level, or 0 when there is none.
    bool HasNextLevel(const Pet& pet) const;
    bool CanBuy(const Pet& pet) const { return WhyNot(pet) == Refusal::None; }
    // Takes the water and raises the level, and writes both in this frame; otherwise changes nothing.
    Refusal TryBuy(const Pet& pet);
    // An ad has paid for the next level.
    void GrantForAd(const Pet& pet);

private:
    Refusal WhyNot(const Pet& pet) const;

    Pets& _pets;
    Storages& _storages;
    ISaveLoad& _saves;
};

// One pet's row: its level and what it brings, and the next level's price; a boxed pet's row shows its box instead.
class PetUpgradeItem : public Component {
public:
    void Validate() const;
    void Show(const Pet& pet, const Pets& pets, const PetsShop& shop, AdsAccessConfig* adUse, Sprite* rewardIcon);

    GreenButton& BuyButton() const { return *_buyButton; }

    // With whether an ad paid for it.
    Event<const Pet&, bool> Chosen;
    Event<const Pet&> ShowBoxRequested;

private:
    void OnCreate() override;

    Ref<Text> _title;
    Ref<Text> _description;
    Ref<Text> _reward;
    Ref<SupplyItemUIView> _price;
    Ref<Text> _lvlText;
    Ref<Image> _icon;
    Ref<Image> _rewardIcon;
    Ref<GreenButton> _buyButton;
    Ref<AdsButton> _adsButton;
    Ref<Object> _maxLabel;
    Ref<Text> _lockedLabel;
    Ref<Button> _showButton;
    TextKey _levelKey;
    TextKey _rewardKey;
    TextKey _inBoxKey;
    TextKey _notYetKey;

    const Pet* _pet = nullptr;

    DESCRIBE(PetUpgradeItem, (Component), _title, _description, _reward, _price, _lvlText, _icon, _rewardIcon,
             _buyButton, _adsButton, _maxLabel, _lockedLabel, _showButton, _levelKey, _rewardKey, _inBoxKey,
             _notYetKey);
};

// The upgrades window's list of pets.
class PetsWindowTab : public Component {
public:
    void Inject(Pets& pets, PetsShop& shop, CameraController& camera, const SuppliesSettings& supplies);
    void Validate() const;

    void Show();
    void Hide() { _scroller->Reload(0); }
    PetUpgradeItem* GetItem(int index) const;

    // The player asked to see a boxed pet: the window closes for it.
    Event<> Left;

private:
    void Fill(Object& cell, int index);
    void Refill();
    void OnChosen(const Pet& pet, bool watchedAd);
    void OnShowBox(const Pet& pet);

    Ref<RecyclingList> _scroller;
    AdsAccessConfig* _adUse = nullptr;

    Pets* _pets = nullptr;
    PetsShop* _shop = nullptr;
    CameraController* _camera = nullptr;
    const SuppliesSettings* _supplies = nullptr;

    DESCRIBE(PetsWindowTab, (Component), _scroller, _adUse);
};

} // namespace greenhold::settlement
