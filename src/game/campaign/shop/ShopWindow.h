#pragma once

#include <functional>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widget.h"
#include "game/campaign/chests/ChestsShopPanels.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/triggers/GameObserver.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

struct ChestRewardConfigs;
class ShopChestPresentationPopup;
class Storages;
class TreasureShop;
class WindowsManager;

enum class ShopTabType { General = 0, DailyPasses = 1 };
DESCRIBE_ENUM(ShopTabType, General, DailyPasses);

// The tab that the shop opens on.
struct ShopWindowContent : WindowContent {
    ShopTabType TabType = ShopTabType::General;

    explicit ShopWindowContent(ShopTabType tab = ShopTabType::General) : TabType(tab) {}
};

// A page of the shop, shown and hidden as its tab is chosen.
class IWindowTab {
public:
    virtual ~IWindowTab() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// A page of the shop that another layer makes.
class ShopTab : public Component, public IWindowTab {
    DESCRIBE(ShopTab, (Component));
};

// The shop's chests and supplies. Its chest cards are the front of the treasure shop, which prices and opens the
// chests; a card hands its chest to the shop's chest popup, and the popup to the opening.
class GeneralShopTab : public Component, public IWindowTab {
public:
    void Inject(TreasureShop& shop, WindowsManager& windows, const ChestRewardConfigs& configs);

    void Show() override;
    void Hide() override;

    // Null for a rarity that the shop does not sell.
    ChestCard* GetChestCard(HeroRarity rarity) const;
    // Opens the chest's popup, or shows that the gems are missing; nothing while a chest is being opened.
    void PressChest(HeroRarity rarity);
    void PressChestInfo(HeroRarity rarity);

private:
    void OnDisable() override { _freeChestTimer.CancelWork(); }
    void SetupRareCard();
    Task<> RunFreeChestTimer();
    void OpenChestPopup(HeroRarity rarity, bool isInfoState);

    Ref<Object> _container;
    OrderedMap<HeroRarity, Ref<ChestCard>> _chestsCards;

    TreasureShop* _shop = nullptr;
    WindowsManager* _windows = nullptr;
    const ChestRewardConfigs* _chestsRewardConfigs = nullptr;
    Scope _freeChestTimer{this};

    DESCRIBE(GeneralShopTab, (Component), _container, _chestsCards);
};

// The settlement's full-screen shop. While it shows, the settlement's camera draws nothing behind it, and sound
// effects and haptics are off; both come back as they were when it has gone. It remembers the tab it showed last.
class ShopWindow : public Window {
public:
    void Inject(Storages& storages, Feedbacks& feedbacks, IObserversState* triggers);
    void CheckContent() const override;

    ResourcesView& Resources() const { return *_resourcesView; }
    GeneralShopTab& GeneralTab() const { return *_generalShopTab; }
    ShopTabType CurrentTab() const { return _currentTab.value_or(ShopTabType::General); }
    // Does nothing when the tab is the current one, or for the passes' tab while it is locked.
    void SwitchTab(ShopTabType tab);
    bool IsPassesTabOpen() const;

private:
    void OnCreate() override;
    void RefreshPassesLock();
    void ShowTabButton(ShopTabType tab, bool active);
    void BeforeAnimationPlay() override;
    void AfterAnimationPlay() override;
    void BeforeClosing() override;
    void UnloadResources() override;
    IWindowTab* TabOf(ShopTabType tab) const;

    Ref<ResourcesView> _resourcesView;
    Ref<GeneralShopTab> _generalShopTab;
    Ref<ShopTab> _dailyPassesTab;
    Ref<Toggle> _generalTabButton;
    Ref<Toggle> _dailyPassesTabButton;
    // Until it has fired the passes' tab is grey, locked and cannot be chosen.
    GameObserver* _passesObserver = nullptr;
    Ref<CanvasGroup> _passesTabLook;
    Ref<Object> _lockGO;

    Feedbacks* _feedbacks = nullptr;
    IObserversState* _triggers = nullptr;
    std::optional<ShopTabType> _currentTab;
    bool _isHushed = false;
    // What the settlement's camera drew before the shop covered it.
    Ref<Camera> _mainCamera;
    LayerMask _cullingMask;
    Backdrop _clearFlags = Backdrop::Sky;
    bool _isCameraBlanked = false;

    DESCRIBE(ShopWindow, (Window), _resourcesView, _generalShopTab, _dailyPassesTab, _generalTabButton,
             _dailyPassesTabButton, _passesObserver, _passesTabLook, _lockGO);
};

// The shop's chest popup: the chest's title and picture by rarity, what it holds with the chance of its extra reward,
// and its buy, ad or free button, or no button when it only informs.
struct ShopChestPresentationPopupContent : WindowContent {
    HeroRarity Rarity = HeroRarity::Rare;
    bool IsInfoState = false;
    bool IsAds = false;
    bool IsFree = false;
    std::string OpenPrice;
    bool CanOpen = false;
    std::function<void()> OpenChestAction;
    std::function<void()> CloseAction;
    // After the ad has paid for the chest.
    std::function<void()> AdWatchedAction;
    ChestReward PossibleReward;
    std::vector<ChestReward> Rewards;
};

class ShopChestPresentationPopup : public Window {
public:
    struct ChestRarityMap {
        TextKey TitleLocalizationKey;
        Ref<Object> ChestGO;

        DESCRIBE(ChestRarityMap, (), TitleLocalizationKey, ChestGO);
    };

    void CheckContent() const override;

    Button& BuyButton() const { return _offer->BuyButton(); }
    const ShopChestPresentationPopupContent* PopupContent() const {
        return Content<ShopChestPresentationPopupContent>();
    }

private:
    Task<> LoadResources(Scope* operation) override;
    void UnloadResources() override;

    Ref<ChestOffer> _offer;
    Ref<Text> _titleNameText;
    OrderedMap<HeroRarity, ChestRarityMap> _rarityMaps;

    DESCRIBE(ShopChestPresentationPopup, (Window), _offer, _titleNameText, _rarityMaps);
};

} // namespace greenhold
