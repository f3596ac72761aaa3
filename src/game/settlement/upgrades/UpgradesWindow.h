#pragma once

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/ads/AdsSettings.h"
#include "game/economy/supplies/SuppliesBlock.h"
#include "game/presentation/widgets/Switches.h"
#include "game/presentation/windows/Window.h"
#include "game/settlement/upgrades/PetsUpgradesTab.h"
#include "game/settlement/upgrades/SurvivorsUpgrades.h"

namespace greenhold {
class Storage;
class Storages;
class ScenesSwitcher;
} // namespace greenhold

namespace greenhold::settlement {

// What a row shows of an upgrade's next level.
struct UpgradeOffer {
    int Level = 0;
    int Price = 0;
    bool CanBuy = false;
    bool IsAtMaximum = false;
    // The number of the location whose upgrades go past this maximum.
    int NextLocation = 0;
};

// One row of the list: it sells for water while there is enough, and for an ad otherwise.
class HeroesUpgradeItem : public Component {
public:
    void Show(const HeroUpgrade& upgrade, const UpgradeOffer& offer, AdsAccessConfig* adUse);
    GreenButton& BuyButton() const { return *_greenButton; }
    void Validate() const;

    // With whether an ad was watched for it.
    Event<const HeroUpgrade&, bool> Chosen;

private:
    void OnCreate() override;
    void OnDisable() override { _titleAnimation.Complete(); }
    void OnAdsResult(bool success);
    void AnimateTitle();

    Ref<Text> _title;
    Ref<Text> _description;
    Ref<SupplyItemUIView> _price;
    Ref<Text> _lvlText;
    Ref<Image> _icon;
    Ref<GreenButton> _greenButton;
    Ref<AdsButton> _adsButton;
    Ref<Object> _maxLabel;
    Ref<Text> _maxLabelDescription;
    TextKey _maxLabelDescriptionKey;
    TextKey _levelKey;
    Colour _animationTitleColor;

    const HeroUpgrade* _upgrade = nullptr;
    Tween _titleAnimation;

    DESCRIBE(HeroesUpgradeItem, (Component), _title, _description, _price, _lvlText, _icon, _greenButton, _adsButton,
             _maxLabel, _maxLabelDescription, _maxLabelDescriptionKey, _levelKey, _animationTitleColor);
};

// Lists the survivors' upgrades, and takes the water for them.
class SurvivorsWindowTab : public Component {
public:
    void Inject(const HeroUpgradesTable& table, SurvivorsUpgrades& upgrades, Storages& storages,
                ScenesSwitcher& scenes);
    void Validate() const;

    void Show() { _scroller->Reload(static_cast<int>(_table->Upgrades.size())); }
    void Hide() { _scroller->Reload(0); }
    // Of the rows in sight; null when none can be paid for.
    HeroesUpgradeItem* GetFirstUpgradeableItem() const;
    // The row of that upgrade, while it is in sight.
    HeroesUpgradeItem* GetItem(SurvivorUpgradeType type) const;

private:
    UpgradeOffer OfferFor(const HeroUpgrade& upgrade) const;
    void Fill(Object& cell, int index);
    void OnChosen(const HeroUpgrade& upgrade, bool watchedAd);

    Ref<RecyclingList> _scroller;
    OrderedMap<SurvivorUpgradeType, AdsAccessConfig*> _adsMapping;

    const HeroUpgradesTable* _table = nullptr;
    SurvivorsUpgrades* _upgrades = nullptr;
    Storage* _water = nullptr;
    ScenesSwitcher* _scenes = nullptr;

    DESCRIBE(SurvivorsWindowTab, (Component), _scroller, _adsMapping);
};

// The survivors' upgrades and, on a tab of their own, the pets' levels.
class UpgradesWindow : public Window {
public:
    SurvivorsWindowTab& SurvivorsTab() const { return *_survivorsTab; }
    PetsWindowTab& PetsTab() const { return *_petsTab; }
    void Validate() const;
    // Shows the one tab and hides the other.
    void ShowTab(bool pets);

private:
    void OnCreate() override;
    void BeforeAnimationPlay() override { ShowTab(false); }
    void UnloadResources() override;

    Ref<SurvivorsWindowTab> _survivorsTab;
    Ref<PetsWindowTab> _petsTab;
    Ref<Button> _survivorsButton;
    Ref<Button> _petsButton;
    Ref<Object> _survivorsSelected;
    Ref<Object> _petsSelected;

    DESCRIBE(UpgradesWindow, (Window), _survivorsTab, _petsTab, _survivorsButton, _petsButton, _survivorsSelected,
             _petsSelected);
};

} // namespace greenhold::settlement
