#pragma once

#include "engine/di/Context.h"
#include "engine/scene/Object.h"
#include "game/campaign/heroes/HeroUpgrades.h"
#include "game/core/startup/GameState.h"
#include "game/core/triggers/GameObserver.h"
#include "game/presentation/windows/WindowKey.h"

namespace greenhold {
class FullScreenPanel;
class WindowsManager;
} // namespace greenhold

namespace greenhold {

class AddStarPopUp;
class BattlePower;
class HeroesListPanel;
class HeroesShopPopup;
class IconsStorage;
class IRirudedSpecialSystem;
class ISaveLoad;
class LocalizationKeysStorage;
class NotEnoughResourcesPopup;
class ResourcesView;
class UpgradeHeroPanel;
struct HeroShopCardModel;

// The parts of the heroes shop. Its object is the shop's root.
class HeroesShopPanels : public Component {
public:
    void Validate() const;

    Ref<HeroesListPanel> List;
    Ref<UpgradeHeroPanel> Upgrade;
    Ref<ResourcesView> Resources;
    Ref<AddStarPopUp> AddStar;
    Ref<NotEnoughResourcesPopup> NotEnoughResources;
    Ref<HeroesShopPopup> NotEnoughGems;

    DESCRIBE(HeroesShopPanels, (Component), List, Upgrade, Resources, AddStar, NotEnoughResources, NotEnoughGems);
};

// The screen on which heroes are looked at and raised: a full-screen panel on a canvas of its own, which it adds to the
// windows manager and opens and closes by its key. Owned by the settlement's context.
class HeroesShop : public Service, public IInitializable, public IFullScreenPanels {
public:
    HeroesShop(HeroesShopPanels& panels, HeroesStorage& heroes, const HeroesInfoCollection& definitions,
               HeroUpgradeRules& rules, Storages& storages, const IconsStorage& icons,
               const LocalizationKeysStorage& textKeys, BattlePower& battlePower, BattleLevelsProgression& progression,
               ISaveLoad& saveLoad, WindowsManager& windows);

    // Riruded's offer is there only where the settlement sells it.
    void Inject(IObserversState* triggers, IRirudedSpecialSystem* riruded) {
        _triggers = triggers;
        _riruded = riruded;
    }
    void Initialize() override;
    void Open();
    void Close();
    void ShowNotEnoughGems();
    bool IsEnabled() const { return _panels.Owner().IsActiveInHierarchy(); }
    bool ShowsAnyPanel() const override { return IsEnabled(); }
    bool HasNewHero() const { return _heroes.HasNewHero(); }
    bool HasAvailableAction() const { return _rules.HasAvailableAction(); }

    Event<> Opened;
    Event<WindowKey> Closed;
    Event<> HeroUpgraded;
    Event<> HeroGradeUpgraded;

private:
    void OnShown();
    void OnHidden();
    void ShowList();
    HeroShopCardModel CardOf(const HeroInfo& hero) const;
    bool IsUpgradeable(const HeroStorageInfo& hero) const;
    void RefreshCards();
    Task<> RefreshCardsOnceLoaded();

    void ShowHero(HeroName name);
    void ShowNeighbour(int step);
    void LoadUpgradePanel();
    void RaiseLevel();

    void ShowGradePopup();
    void LoadGradePopup();
    void TryRaiseGrade();
    void OfferShortfall();
    void BuyShortfall();

    const HeroInfo& ShownInfo() const;

    HeroesShopPanels& _panels;
    HeroesStorage& _heroes;
    const HeroesInfoCollection& _definitions;
    HeroUpgradeRules& _rules;
    Storages& _storages;
    const IconsStorage& _icons;
    const LocalizationKeysStorage& _textKeys;
    BattlePower& _battlePower;
    BattleLevelsProgression& _progression;
    IObserversState* _triggers = nullptr;
    IRirudedSpecialSystem* _riruded = nullptr;
    ISaveLoad& _saveLoad;
    WindowsManager& _windows;
    FullScreenPanel* _window = nullptr;
    // The hero of the upgrade panel.
    const HeroStorageInfo* _shown = nullptr;
};

} // namespace greenhold
