#pragma once

#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "game/campaign/chests/ChestsShopPanels.h"
#include "game/campaign/chests/OpenChestSequence.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/GameState.h"
#include "game/presentation/windows/WindowKey.h"

namespace greenhold {
class FullScreenPanel;
class WindowsManager;
} // namespace greenhold

namespace greenhold {

class ChestRewardsDistributor;
class LevelEstates;

// When the Rare chest is next given away, by the local clock.
class FreeChestTimer {
public:
    explicit FreeChestTimer(ISaveLoad& saves);

    bool IsFree() const { return _freeChestTime < Time::LocalNow(); }
    // "02h 5m 09s"; days are not shown.
    std::string TimeToUnlock() const;
    void SaveOpenedTime();

private:
    ISaveLoad& _saves;
    DateTime _freeChestTime;
};

// Sells chests for gems, and gives the Rare one away: every eight hours, and for an ad in between. Its shelf is a
// full-screen panel on a canvas of its own, which it adds to the windows manager and opens and closes by its key.
// Owned by the settlement's context.
class TreasureShop : public Service,
                     public IInitializable,
                     public ITickable,
                     public IDisposable,
                     public IFullScreenPanels {
public:
    TreasureShop(TemplateOf<OpenChestSequence> sequenceTemplate, ChestsShopPanels& panels,
                 const ChestRewardConfigs& configs, ChestRewardsDistributor& distributor, ChestRewardsTracker& tracker,
                 ChestRewardsGranter& granter, ChestEvents& events, const LevelEstates& estates, ISaveLoad& saves,
                 WindowsManager& windows);

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    void Open();
    void Close();
    void OpenPresentationPopup(HeroRarity rarity);
    ChestPresentationPopupModel CreateChestPresentationPopupModel(HeroRarity rarity);
    // What a chest holds, over another window, without the way to buy it.
    void ShowChestInfo(HeroRarity rarity, Object& over);
    // None is being opened, and the chest's gems suffice, or it is the Rare one and free.
    bool CanOpenChest(HeroRarity rarity) const;
    // Opens it for its gems, or as the free Rare one, when it can; otherwise false, with nothing changed. The Rare
    // chest between two free ones is earned only by the ad of its popup.
    bool TryOpenChest(HeroRarity rarity);

    int GetPrice(HeroRarity rarity) const;
    int GecLevel() const;
    bool HasFreeItem() const { return _freeChestTimer.IsFree(); }
    const FreeChestTimer& Timer() const { return _freeChestTimer; }
    // The shelf or an opening is on screen.
    bool IsShowing() const { return _panels.Owner().IsActive() || _sequence; }
    bool ShowsAnyPanel() const override { return IsShowing(); }
    // Null unless a chest is being opened.
    OpenChestSequence* Sequence() const { return _sequence.Get(); }
    // The chest's popup that is on screen, or null.
    ChestPresentationPopup* ShownPopup() const;

    Event<> Opened;
    Event<WindowKey> Closed;

private:
    ChestCard& RareCard() const { return *_panels.TreasureShop->Cards.At(HeroRarity::Rare); }
    bool CanAfford(HeroRarity rarity) const;
    void ShowShelf(bool shown);
    void SetupRareCard();
    void SendPurchaseEvent(HeroRarity rarity) const;
    void OnRareChestAdWatched();
    void OpenChest(HeroRarity rarity);
    void FinishChestOpening();

    TemplateOf<OpenChestSequence> _sequenceTemplate;
    ChestsShopPanels& _panels;
    const ChestRewardConfigs& _configs;
    ChestRewardsDistributor& _distributor;
    ChestRewardsTracker& _tracker;
    ChestRewardsGranter& _granter;
    ChestEvents& _events;
    const LevelEstates& _estates;
    ISaveLoad& _saves;
    WindowsManager& _windows;
    FullScreenPanel* _window = nullptr;

    FreeChestTimer _freeChestTimer;
    OrderedMap<HeroRarity, Ref<ChestPresentationPopup>> _presentationPopups;
    Ref<ChestPresentationPopup> _infoPopup;
    Ref<OpenChestSequence> _sequence;
    bool _isOpening = false;
    bool _isCountingDown = false;
};

} // namespace greenhold
